/*
 * Renders a contact to PDF bytes in memory and, on export, writes them to the path the user picks.
 * pdf() lays out the card with a Writer, whose y is the shared cursor: text() draws at y and
 * returns a height, and the caller adds that height plus a gap before the next piece. exportCard()
 * asks for the destination first and runs pdf() in the callback, so the card carries the time at
 * which the path was chosen.
 */
#include "features/contacts/ContactCard.h"

#include "app/export/ExportFile.h"
#include "app/export/PdfGlyphs.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QTextLayout>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace ContactCard {

QString fileName(const ShipContact &contact)
{
    QString name = contact.displayName();
    name.replace(u'/', u'-');
    return u"Contact — "_s + name + u".pdf"_s;
}

QString subtitle(const QString &vesselName, const QDateTime &now)
{
    // The time of day is taken in the same zone as the date beside it, so the two cannot disagree
    // near midnight.
    const QDateTime local = now.toTimeZone(Clock::timeZone());
    const QString exported = u"Exported "_s + Formatting::mediumDate(now, QLocale(), Clock::timeZone()) + u", "_s
        + LocaleFormat::timeText(local.time());
    return vesselName.isEmpty() ? exported : vesselName + u" · "_s + exported;
}

namespace {

// Print colours: the same on paper whatever the screen's appearance.
const QColor ink(0x1d, 0x1d, 0x1f);
const QColor secondaryInk(0x6e, 0x6e, 0x73);
const QColor ruleInk(0xc6, 0xc6, 0xc8);
const QColor redInk(0xc4, 0x1e, 0x1e);
const QColor accentInk(0x0a, 0x5c, 0xc2);

// US Letter in points. With the margins, text runs from 50 to 562 across and may reach down to
// 742.
constexpr double pageWidth = 612;
constexpr double pageHeight = 792;
constexpr double margin = 50;
constexpr double valueX = 170;

QFont cardFont(double points, QFont::Weight weight = QFont::Normal)
{
    QFont font(u"Inter"_s);
    // pdf() sets 72 dots per inch, where a pixel is a point. int() drops a fraction, so 12.5 would
    // give 12.
    font.setPixelSize(int(points));
    font.setWeight(weight);
    return font;
}

// Draws top to bottom and starts a new page when the next piece would pass the bottom margin.
class Writer {
public:
    Writer(QPdfWriter &writer, QPainter &painter) : m_writer(writer), m_painter(painter), m_glyphs(painter) { }

    double y = margin;

    // Measures against the bottom limit of 742: at y 710 a height of 40 would end at 750, so a new
    // page starts and y returns to 50.
    void ensure(double height)
    {
        if (y + height <= pageHeight - margin)
            return;
        m_writer.newPage();
        y = margin;
    }

    // Wrapped text in a column; returns the height it took.
    double text(double x, double width, const QString &value, const QFont &font, const QColor &color)
    {
        QTextLayout layout(value, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QList<QTextLine> lines;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width has to be set before the next createLine(), because it decides how much
            // text this line takes.
            line.setLineWidth(width);
            lines.append(line);
        }
        layout.endLayout();
        double top = y;
        double offset = 0;
        m_painter.setPen(color);
        for (QTextLine &line : lines) {
            const double height = line.height() + 2;
            // Pages break between lines, and the offset restarts on the new page. With the block's
            // top at 730, a first line of 20 would end at 750, so it is drawn at 50 and the offset
            // becomes 20.
            if (top + offset + height > pageHeight - margin) {
                m_writer.newPage();
                top = margin;
                offset = 0;
            }
            m_glyphs.drawLine(layout, line, QPointF(x, top + offset - line.y()));
            offset += height;
        }
        // y is left at the block's top on the page where it ended, and the returned height counts
        // from there. Callers write card.y += card.text(...), which works because the right side
        // runs before y is read.
        y = top;
        return offset;
    }

private:
    QPdfWriter &m_writer;
    QPainter &m_painter;
    PdfGlyphs m_glyphs; // emoji as pictures
};

} // namespace

QByteArray pdf(const ShipContact &contact, const QString &vesselName, const QDateTime &now)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(u"Contact Card"_s);
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing);
    Writer card(writer, painter);
    const double width = pageWidth - 2 * margin;

    card.y += card.text(margin, width, u"Contact Card"_s, cardFont(22, QFont::DemiBold), ink) + 4;
    card.y += card.text(margin, width, subtitle(vesselName, now), cardFont(12), secondaryInk) + 8;
    painter.setPen(QPen(ruleInk, 0.5));
    painter.drawLine(QPointF(margin, card.y), QPointF(margin + width, card.y));
    card.y += 20;
    const QString name = contact.displayName();
    card.y += card.text(margin, width, name, cardFont(28, QFont::DemiBold), ink) + 4;
    // A company that already stands as the name is not printed twice.
    if (!contact.company.isEmpty() && contact.company != name)
        card.y += card.text(margin, width, contact.company, cardFont(14), secondaryInk) + 6;
    card.y += card.text(margin, width, rawValue(contact.role), cardFont(13, QFont::Medium),
                  isEmergency(contact.role) ? redInk : accentInk)
        + 12;

    const auto heading = [&](const QString &title) {
        // Asks for more than the heading's own line, so that some room is left under it for what
        // it introduces.
        card.ensure(40);
        card.y += card.text(margin, width, title.toUpper(), cardFont(10, QFont::DemiBold), ink) + 6;
    };
    const auto row = [&](const QString &label, const QString &value) {
        if (value.isEmpty())
            return;
        // Runs before start is read, since it may move y to a new page.
        card.ensure(18);
        const double start = card.y;
        const double labelHeight = card.text(margin, valueX - margin - 8, label, cardFont(10, QFont::Medium), secondaryInk);
        // Back to the row's top, so that the value stands beside its label and not below it. The
        // taller of the two then sets where the next row begins.
        card.y = start;
        const double valueHeight = card.text(valueX, margin + width - valueX, value, cardFont(13), ink);
        card.y += std::max(labelHeight, valueHeight) + 4;
    };
    if (contact.hasPhone() || !contact.email.isEmpty() || !contact.vhfChannel.isEmpty()) {
        heading(u"Communications"_s);
        row(u"Phone"_s, contact.phone);
        row(u"Mobile"_s, contact.mobile);
        row(u"Email"_s, contact.email);
        row(u"VHF"_s, contact.vhfChannel.isEmpty() ? QString() : u"Ch. "_s + contact.vhfChannel);
        card.y += 6;
    }
    if (!contact.port.isEmpty() || !contact.country.isEmpty()) {
        heading(u"Location"_s);
        row(u"Port"_s, contact.port);
        row(u"Country"_s, contact.country);
        card.y += 6;
    }
    if (!contact.notes.isEmpty()) {
        heading(u"Notes"_s);
        card.y += card.text(margin, width, contact.notes, cardFont(12), ink);
    }
    // Ending the painter finishes the document; without it the returned bytes would be incomplete.
    painter.end();
    return bytes;
}

void exportCard(QWidget *parent, const ShipContact &contact, const QString &vesselName)
{
    // The callback can run after the parent is gone, so it holds a guarded pointer and its own
    // copies of the contact and vessel name. The file is then still written, and a write error is
    // not shown.
    QPointer<QWidget> owner(parent);
    ExportFile::askForDestination(
        parent, fileName(contact), ExportFile::pdfFilter(), [owner, contact, vesselName](const QString &path) {
            const QByteArray bytes = pdf(contact, vesselName, Clock::now());
            if (const std::optional<QString> error = ExportFile::writeAtomically(path, bytes); error && owner)
                ExportFile::showWriteError(owner, path, *error);
        });
}

} // namespace ContactCard
