/*
 * Lays out the detailed crew profiles and writes them as a PDF. write() sets up an in-memory PDF
 * and hands a canvas to draw(), which walks the members and their sections with a y position that
 * falls from the top of the page towards its bottom limit. Pages starts the pages, with footer and
 * name, and counts them; draw() decides when a new one is due. The layout measures and draws
 * through the Canvas interface alone, so it does not depend on QPainter. The bytes reach the
 * target path only after the PDF is finished.
 */
#include "features/reports/CrewProfileDocument.h"

#include "app/export/ExportFile.h"
#include "app/export/PdfGlyphs.h"
#include "app/ui/Typography.h"
#include "features/reports/CrewOutputs.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBoundaryFinder>

#include <array>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {

using Document = CrewProfileDocument;
using Font = Document::Font;

const QString ellipsis = u"…"_s;

void printLine(const QString &line)
{
    // Flushed at once, since stdout is buffered when it goes to a pipe or a file and the line
    // could otherwise appear much later.
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// A field value as one line: line breaks become blanks, "—" stands for nothing.
QString oneLine(QString value)
{
    for (QChar &c : value) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == u'\t')
            c = u' ';
    }
    // Trimming is only for the test: a value of nothing but blanks becomes the dash, any other
    // keeps its outer blanks.
    return value.trimmed().isEmpty() ? u"—"_s : value;
}

// Draws one document: the page cursor, the member's header and the sections.
class Pages {
public:
    // Keeps a reference to the canvas, which must outlive this object. The footer text is made
    // once and drawn on every page.
    Pages(Document::Canvas &canvas, const ReportRequest &request) : m_canvas(canvas), m_footer(Document::footer(request))
    {
    }

    int count = 0;

    // Every page has to start here, or it would lack its footer and be missing from the count.
    void begin()
    {
        m_canvas.beginPage();
        ++count;
        m_canvas.text(fit(m_footer, Font::footer), Font::footer, Document::grey(), {Document::left, 42});
    }

    void firstPage(const QString &name, const QString &subtitle)
    {
        begin();
        m_canvas.text(fit(name, Font::name), Font::name, Document::navy(), {Document::left, 722});
        m_canvas.text(fit(subtitle, Font::subtitle), Font::subtitle, Document::grey(), {Document::left, 704});
        m_canvas.rule({Document::left, 696}, {Document::right, 696}, 0.8, Document::navy());
    }

    // A further page of the same member: the name again, marked as continued.
    double continuation(const QString &name)
    {
        begin();
        // The mark is part of the text that gets cut, so a very long name can push it out.
        m_canvas.text(fit(name + u" — continued"_s, Font::heading), Font::heading, Document::navy(),
            {Document::left, 740});
        m_canvas.rule({Document::left, 732}, {Document::right, 732}, 0.5, Document::navy());
        // The caller must go on from this height; its old y belongs to the page before.
        return Document::continuationSectionTop;
    }

private:
    // One line between the margins, cut with "…" when longer.
    QString fit(const QString &text, Font font)
    {
        return Document::shorten(text, Document::right - Document::left,
            [this, font](const QString &t) { return m_canvas.width(t, font); });
    }

    Document::Canvas &m_canvas;
    QString m_footer;
};

} // namespace

QColor CrewProfileDocument::navy()
{
    return QColor::fromRgbF(0.1f, 0.23f, 0.36f);
}

QColor CrewProfileDocument::grey()
{
    return QColor::fromRgbF(0.35f, 0.35f, 0.35f);
}

QColor CrewProfileDocument::ink()
{
    return Qt::black;
}

QString CrewProfileDocument::shorten(
    const QString &text, double limit, const std::function<double(const QString &)> &width)
{
    if (width(text) <= limit)
        return text;
    // The ends of the user-perceived characters: a prefix never splits one.
    QList<qsizetype> ends {0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        ends.append(at);
    // Room for the prefix once the ellipsis has its share. The search finds the longest prefix
    // that fits: ends[lo] always fits or is the empty prefix, and everything beyond ends[hi] is
    // too wide. With characters and ellipsis 10 wide and a limit of 50, the room is 40; "ABCDEFGH"
    // tries 4, 6 and 5 characters and gives "ABCD…". When even the ellipsis is too wide, it is
    // returned alone.
    const double room = limit - width(ellipsis);
    qsizetype lo = 0;
    qsizetype hi = ends.size() - 1;
    while (lo < hi) {
        // Rounded up so that lo = mid always advances; rounded down, lo = 3 and hi = 4 would
        // repeat forever.
        const qsizetype mid = (lo + hi + 1) / 2;
        if (width(text.left(ends[mid])) <= room)
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.left(ends[lo]) + ellipsis;
}

QString CrewProfileDocument::footer(const ReportRequest &request)
{
    return u"Generated "_s + request.formatDate(request.exportDate) + u"  ·  Corvanta  ·  "_s
        + request.vesselName;
}

int CrewProfileDocument::draw(
    Canvas &canvas, const QList<CrewMember> &crew, const QList<CrewProfileSection> &sections, const ReportRequest &request)
{
    Pages pages(canvas, request);
    // An empty crew still gets one page, with a message in place of the sections.
    if (crew.isEmpty()) {
        pages.firstPage(u"Crew Profiles"_s, request.vesselName);
        canvas.text(u"No crew members match the chosen filters."_s, Font::value, grey(), {left, firstSectionTop - 24});
        return pages.count;
    }

    // Must measure in the font the values are drawn in, or the cut would not match the width on
    // the page.
    const auto measure = [&canvas](const QString &text) { return canvas.width(text, Font::value); };
    for (const CrewMember &member : crew) {
        const QString name = member.fullName();
        pages.firstPage(name,
            rawValue(member.role) + u"  ·  "_s + request.vesselName + u"  ·  "_s + crew::statusText(member));
        double y = firstSectionTop;
        for (CrewProfileSection section : sections) {
            const QList<std::pair<QString, QString>> fields = crew::profileFields(member, section, request);
            if (fields.isEmpty())
                continue;
            // Two fields share a row, rounded up: five fields take three rows.
            const qsizetype rows = (fields.size() + 1) / 2;
            const double height = headingDrop + double(rows) * rowHeight;
            // A section that does not fit in the room left starts on a further page; one taller
            // than a page starts here when its heading and first row fit, and is split between rows.
            const bool fitsHere = y - height >= contentBottom;
            const bool fitsFreshPage = continuationSectionTop - height >= contentBottom;
            if (!fitsHere && (fitsFreshPage || y - headingDrop - rowHeight < contentBottom))
                y = pages.continuation(name);
            const QString heading = title(section);
            canvas.text(heading, Font::heading, navy(), {left, y - 12});
            y -= headingDrop;
            for (qsizetype row = 0; row < rows; ++row) {
                // Only a section taller than a page can get here with too little room; one that
                // fits was placed whole by the test above.
                if (y - rowHeight < contentBottom) {
                    y = pages.continuation(name);
                    canvas.text(heading + u" (continued)"_s, Font::heading, navy(), {left, y - 12});
                    y -= headingDrop;
                }
                // The upper bound stops at the last field, so an odd count leaves the right half
                // of the final row empty.
                for (qsizetype k = row * 2; k < std::min(row * 2 + 2, fields.size()); ++k) {
                    const double x = k % 2 == 0 ? left : secondColumn;
                    canvas.text(fields[k].first.toUpper(), Font::label, grey(), {x, y - 10});
                    canvas.text(shorten(oneLine(fields[k].second), maxValueWidth, measure), Font::value, ink(),
                        {x, y - 24});
                }
                y -= rowHeight;
            }
            // The gap is not part of the height tested above. It may carry y below the limit, and
            // the next section then starts a new page; after the last section it adds none.
            y -= sectionGap;
        }
    }
    return pages.count;
}

namespace {

// Draws on PDF pages through QPainter, turning the document's y-up points into the page's y-down.
class PdfCanvas : public Document::Canvas {
public:
    PdfCanvas(QPdfWriter &writer, QPainter &painter) : m_writer(writer), m_painter(painter), m_glyphs(painter)
    {
        const auto make = [](double size, QFont::Weight weight) {
            QFont font = ui::font(ui::TextStyle {10, weight});
            font.setPointSizeF(size);
            return font;
        };
        // Indexed by the number of the Font value, so the order here must follow that enum.
        m_fonts = {make(18, QFont::Bold), make(11, QFont::Normal), make(11, QFont::Bold), make(9, QFont::Normal),
            make(10, QFont::Normal), make(8, QFont::Normal)};
        for (const QFont &font : m_fonts)
            m_metrics.append(QFontMetricsF(font, &m_writer));
    }

    double width(const QString &text, Font font) override { return m_metrics[int(font)].horizontalAdvance(text); }

    void text(const QString &text, Font font, const QColor &color, QPointF at) override
    {
        if (m_current != int(font)) {
            m_painter.setFont(m_fonts[int(font)]);
            m_current = int(font);
        }
        m_painter.setPen(color);
        // QPainter takes the baseline, while the document's y marks the bottom of the descenders.
        // The descent therefore comes off after the flip.
        m_glyphs.drawText(QPointF(at.x(), Document::pageHeight - at.y() - m_metrics[int(font)].descent()), text);
    }

    void rule(QPointF from, QPointF to, double width, const QColor &color) override
    {
        m_painter.setPen(QPen(color, width));
        m_painter.drawLine(QPointF(from.x(), Document::pageHeight - from.y()),
            QPointF(to.x(), Document::pageHeight - to.y()));
    }

    void beginPage() override
    {
        // The writer already has its first page once painting begins; asking for another here
        // would leave a blank one in front.
        if (m_started)
            m_writer.newPage();
        m_started = true;
    }

private:
    QPdfWriter &m_writer;
    QPainter &m_painter;
    PdfGlyphs m_glyphs; // emoji in the crew's texts as pictures
    std::array<QFont, 6> m_fonts;
    QList<QFontMetricsF> m_metrics;
    // Matches no font, so the first text drawn always sets one.
    int m_current = -1;
    bool m_started = false;
};

} // namespace

std::optional<QString> CrewProfileDocument::write(const QList<CrewMember> &crew,
    const QList<CrewProfileSection> &sections, const ReportRequest &request, const QString &path)
{
    QByteArray bytes;
    int pageCount = 0;
    {
        // The inner block closes the writer and the buffer before the bytes are used.
        QBuffer buffer(&bytes);
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one painter unit is one point, the unit of the layout's coordinates.
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(
            QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        writer.setCreator(QString());
        QPainter painter;
        if (!buffer.open(QIODevice::WriteOnly) || !painter.begin(&writer)) {
            printLine(u"❌ exportCrewProfilesDetailed: failed to open PDF context for "_s + path);
            return u"The crew profiles PDF could not be made."_s;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        PdfCanvas canvas(writer, painter);
        pageCount = draw(canvas, crew, sections, request);
        // Ending the painter completes the PDF; before this the bytes are not a full document.
        painter.end();
    }
    // Returns the error text on failure; an empty optional means the file was written.
    if (std::optional<QString> error = ExportFile::writeAtomically(path, bytes))
        return error;
    printLine(u"📄 Crew profiles (detailed) PDF written: "_s + QFileInfo(path).fileName() + u" — "_s
        + QString::number(pageCount) + u" pages"_s);
    return std::nullopt;
}

} // namespace reports
