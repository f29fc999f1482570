/*
 * Turns one crew member into a CSV text or a PDF and writes it where the user chooses. exportCSV()
 * and exportPDF() gather the data before asking for a path. For the PDF, attachments() picks the
 * usable files, attachmentPages() makes a separator and the content for each, and writePDF() then
 * builds the table, tells it how many pages follow and joins the two. The page makers return an
 * empty array on failure, which counts as zero pages, while write errors travel back as an
 * optional text.
 */
#include "features/crew/CrewProfileExport.h"

#include "app/export/ExportFile.h"
#include "app/export/PdfAppend.h"
#include "app/export/PdfGlyphs.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "platform/AttachmentStore.h"
#include "platform/gui/PhotoImport.h"
#include "store/AppViewModel.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

constexpr auto whole = PDFTableExporter::Fit::whole;

namespace CrewProfileExport {

namespace {

// A missing date becomes an empty text, which makes pdfRows() drop the profile line.
QString date(const std::optional<QDateTime> &value)
{
    return value ? Formatting::mediumDate(*value, QLocale(), Clock::timeZone()) : QString();
}

// Only the value is quoted, so a label must not contain a comma or a quote itself.
QString labelled(const QString &label, const QString &value)
{
    return label + u',' + Formatting::csvQuoted(value);
}

// A one-page US Letter PDF drawn by `paint` in points, origin at the top left.
QByteArray letterPage(const std::function<void(QPainter &)> &paint)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 72 dots per inch one painter unit is one point, so the Letter page measures 612 by 792.
    writer.setResolution(72);
    writer.setCreator(u"Corvanta"_s);
    QPainter painter;
    // Callers take the empty result as "no page".
    if (!painter.begin(&writer))
        return {};
    painter.fillRect(QRectF(0, 0, 612, 792), Qt::white);
    paint(painter);
    // Ending the painter completes the PDF in the buffer; data read before this would be cut
    // short.
    painter.end();
    return buffer.data();
}

} // namespace

// Words the state of a certificate: no days gives "No Expiry", -1 "EXPIRED", 0 and 30 the soon
// text, 31 "Valid". The PDF uses a shorter soon text than the CSV.
QString statusWord(const std::optional<int> &days, bool pdf)
{
    if (!days)
        return u"No Expiry"_s;
    if (*days < 0)
        return u"EXPIRED"_s;
    if (*days <= 30)
        return pdf ? u"EXP SOON"_s : u"EXPIRING SOON"_s;
    return u"Valid"_s;
}

// A block of label and value lines, a blank line, then a certificate table. Dates are in ISO form
// here, while the PDF uses the locale's medium format.
QString csv(const CrewMember &member)
{
    const QTimeZone zone = Clock::timeZone();
    QStringList lines {u"CREW MEMBER PROFILE"_s, labelled(u"Name"_s, member.fullName()),
        labelled(u"Role"_s, rawValue(member.role)), labelled(u"Nationality"_s, member.nationality),
        labelled(u"Phone"_s, member.phone), labelled(u"Email"_s, member.email),
        labelled(u"Emergency Contact"_s, member.emergencyName), labelled(u"Emergency Phone"_s, member.emergencyPhone),
        labelled(u"Embark Date"_s, Formatting::isoDate(member.embarkDate, zone)),
        labelled(u"Status"_s, member.isActive ? u"Active"_s : u"Inactive"_s), labelled(u"Notes"_s, member.notes),
        QString(), u"CERTIFICATIONS"_s, u"Certificate,Issuing Body,Cert Number,Issue Date,Expiry Date,Status,Notes"_s};
    for (const CrewCertification &cert : member.certifications) {
        // The cells follow the order of the heading line above; change both together.
        lines.append(Formatting::csvLine(
            {cert.displayName(), cert.issuingBody, cert.certNumber, Formatting::isoDate(cert.issueDate, zone),
                Formatting::isoDate(cert.expiryDate, zone), statusWord(cert.daysUntilExpiry(), false), cert.notes}));
    }
    return lines.join(u'\n');
}

QString csvFileName(const CrewMember &member)
{
    return member.fullName() + u" — Crew Profile.csv"_s;
}

QString pdfFileName(const CrewMember &member)
{
    return member.fullName() + u" — Crew Profile.pdf"_s;
}

QString pdfTitle(const CrewMember &member)
{
    return u"Crew Profile — "_s + member.fullName();
}

// Seven columns; pdfRows() has to give seven cells per row in this order.
QList<PDFTableExporter::Column> pdfColumns()
{
    return {{u"Field / Certificate"_s, 155}, {u"Value / Issuing Body"_s, 130}, {u"Cert #"_s, 75, whole},
        {u"Issue Date"_s, 82, whole}, {u"Expiry Date"_s, 82, whole}, {u"Status"_s, 75}, {u"Doc"_s, 25}};
}

QList<QStringList> pdfRows(const CrewMember &member)
{
    // Fills a row up to seven cells, so headings and profile fields fit the certificate columns.
    const auto line = [](const QString &first, const QString &second = QString()) {
        return QStringList {first, second, QString(), QString(), QString(), QString(), QString()};
    };
    QList<QStringList> rows {line(u"── PROFILE ──"_s)};
    const QList<std::pair<QString, QString>> fields {{u"Role"_s, rawValue(member.role)},
        {u"Nationality"_s, member.nationality}, {u"Phone"_s, member.phone}, {u"Email"_s, member.email},
        {u"Emergency Contact"_s, member.emergencyName}, {u"Emergency Phone"_s, member.emergencyPhone},
        {u"Embarked"_s, date(member.embarkDate)}, {u"Disembarked"_s, date(member.disembarkDate)},
        {u"Status"_s, member.isActive ? u"Active"_s : u"Inactive"_s}, {u"Notes"_s, member.notes}};
    for (const auto &[label, value] : fields) {
        // Empty fields are left out of the PDF, whereas the CSV keeps its label with an empty
        // value.
        if (!value.isEmpty())
            rows.append(line(label, value));
    }
    rows.append(line(u"── CERTIFICATIONS ──"_s));
    for (const CrewCertification &cert : member.certifications) {
        // Certificates keep their row when a date is missing and show a dash in its place.
        rows.append({cert.displayName(), cert.issuingBody, cert.certNumber,
            cert.issueDate ? date(cert.issueDate) : u"—"_s, cert.expiryDate ? date(cert.expiryDate) : u"—"_s,
            statusWord(cert.daysUntilExpiry(), true), cert.hasAttachment() ? u"✓"_s : QString()});
    }
    if (member.certifications.isEmpty())
        rows.append(line(u"No certifications on file."_s));
    return rows;
}

// Joins role, nationality, phone and export date with dots. Each optional part brings its own dot,
// so an empty one leaves no double separator.
QString pdfSubtitle(const CrewMember &member, const QDateTime &now)
{
    const QString dot = u"  ·  "_s;
    QString subtitle = rawValue(member.role) + dot;
    if (!member.nationality.isEmpty())
        subtitle += member.nationality + dot;
    if (!member.phone.isEmpty())
        subtitle += member.phone + dot;
    return subtitle + u"Exported "_s + Formatting::mediumDate(now, QLocale(), Clock::timeZone());
}

// Lists the certificate files that can be appended, in certificate order. Without a directory the
// list is empty, and entries without a usable file are skipped silently.
QList<Attachment> attachments(const CrewMember &member, const std::optional<QString> &directory)
{
    QList<Attachment> list;
    if (!directory)
        return list;
    const QDir folder(*directory);
    for (const CrewCertification &cert : member.certifications) {
        if (cert.documentPath.isEmpty())
            continue;
        // A stored name is a plain file name inside the folder; anything else is not ours to read.
        const QString name = cert.documentPath;
        // For example "../a.pdf" fails on the slash and ".a" on the leading dot, while "a.pdf"
        // passes.
        if (name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.'))
            continue;
        const QString path = folder.filePath(name);
        if (!QFileInfo(path).isFile())
            continue;
        list.append({cert.displayName(), member.fullName() + u" · "_s + cert.issuingBody,
            cert.expiryDate ? std::optional(date(cert.expiryDate)) : std::nullopt, path});
    }
    return list;
}

QByteArray separatorPage(const QString &title, const QString &detail, const std::optional<QString> &expiry)
{
    return letterPage([&](QPainter &painter) {
        PdfGlyphs glyphs(painter); // emoji in the certificate's texts as pictures
        // Texts sit on baselines measured from the page's foot, as the page was laid out.
        const auto draw = [&](double fromBottom, const QString &text, int size, QFont::Weight weight, QColor color) {
            QFont font(u"Inter"_s);
            // Pixels equal points here because letterPage() sets 72 dots per inch.
            font.setPixelSize(size);
            font.setWeight(weight);
            painter.setFont(font);
            painter.setPen(color);
            // Turns a distance from the foot into a top edge: for 672 and a font 30 high, 792 -
            // 672 - 30 = 90.
            const double top = 792 - fromBottom - QFontMetricsF(font).height();
            // One line between the margins: a longer text is cut with "…".
            glyphs.drawText(QRectF(60, top, 492, QFontMetricsF(font).height() + 2), Qt::AlignLeft | Qt::AlignTop,
                PDFTableExporter::truncate(text, font, 492));
        };
        const QColor grey(0x55, 0x55, 0x55);
        draw(672, title, 24, QFont::DemiBold, Qt::black);
        draw(642, detail, 14, QFont::Normal, grey);
        if (expiry)
            draw(617, u"Expires: "_s + *expiry, 14, QFont::Normal, grey);
        draw(572, u"── Attachment follows ──"_s, 14, QFont::Normal, grey);
    });
}

// Centres a picture on a Letter page, keeping its proportions.
QByteArray picturePage(const QImage &picture)
{
    // Also keeps the divisions below away from zero.
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return {};
    return letterPage([&](QPainter &painter) {
        // The smaller ratio makes both sides fit 540 by 720. A picture of 4000 by 3000 gets 0.135,
        // so it is drawn 540 by 405 with its corner at (36, 193.5). Small pictures are enlarged in
        // the same way.
        const double scale = std::min(540.0 / picture.width(), 720.0 / picture.height());
        const QSizeF size(picture.width() * scale, picture.height() * scale);
        const QRectF target(306 - size.width() / 2, 396 - size.height() / 2, size.width(), size.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture);
    });
}

// Builds one document with a separator and the content for each attachment. If given, `added`
// receives one number per attachment in the same order, 0 included.
QByteArray attachmentPages(const QList<Attachment> &attachments, QList<int> *added)
{
    // The first page that could be made starts the document; the rest go after it.
    std::optional<PdfAppend> document;
    // Returns how many pages were gained, so the counts in `added` reflect what really went in.
    const auto append = [&](const QByteArray &pages) -> int {
        if (pages.isEmpty())
            return 0;
        if (document)
            return document->appendPages(pages);
        document.emplace(pages);
        if (document->isOpen())
            return document->pageCount();
        // Data that did not open is dropped, so the next pages can start the document instead.
        document.reset();
        return 0;
    };
    static const QStringList pictures {u"png"_s, u"jpg"_s, u"jpeg"_s, u"heic"_s, u"gif"_s, u"tiff"_s};
    for (const Attachment &attachment : attachments) {
        // The separator goes in before the file is read and stays if that fails. A readable
        // three-page PDF normally counts 4, an unreadable one 1.
        int pages = append(separatorPage(attachment.title, attachment.detail, attachment.expiry));
        // Lower case, so "Scan.JPEG" is matched as "jpeg".
        const QString extension = QFileInfo(attachment.path).suffix().toLower();
        QFile file(attachment.path);
        if (extension == "pdf"_L1 && file.open(QIODevice::ReadOnly)) {
            pages += append(file.readAll());
        } else if (pictures.contains(extension)) {
            if (const std::optional<QImage> image = PhotoImport::readImage(attachment.path))
                pages += append(picturePage(*image));
        }
        if (added)
            added->append(pages);
    }
    // Empty when no page could be made; combined() then adds nothing to the table.
    return document ? document->save() : QByteArray();
}

namespace {
// The table with the attachment pages after it; the table alone when it cannot be read.
QByteArray combined(const QByteArray &table, const QByteArray &pages)
{
    PdfAppend document(table);
    if (!document.isOpen())
        return table;
    if (!pages.isEmpty())
        document.appendPages(pages);
    // A failed save gives an empty result, and the table alone is returned then too.
    const QByteArray result = document.save();
    return result.isEmpty() ? table : result;
}
} // namespace

QByteArray appendAttachments(const QByteArray &table, const QList<Attachment> &attachments, QList<int> *added)
{
    // Tested before the attachments are rendered, which would be wasted work for a table that does
    // not open. `added` stays untouched in that case.
    if (!PdfAppend(table).isOpen())
        return table;
    return combined(table, attachmentPages(attachments, added));
}

// Writes the complete PDF and returns an error text, or nothing on success. It works on its
// arguments without touching the store or a widget, so exportPDF() can hand it to a background
// run.
std::optional<QString> writePDF(
    const QString &destination, const CrewMember &member, const QList<Attachment> &attachments, const QDateTime &now)
{
    // The attachment pages are made first: the table's footers count them ("Page 1 of 3").
    QList<int> added;
    const QByteArray pages = attachmentPages(attachments, &added);
    // The sum over all attachments: counts of 2 and 1 give 3 pages after the table.
    int following = 0;
    for (const int n : std::as_const(added))
        following += n;
    // The table goes to a private folder first; only the finished document replaces the destination.
    QTemporaryDir folder;
    if (!folder.isValid())
        return u"Could not make a temporary folder: "_s + folder.errorString();
    const QString tablePath = folder.filePath(u"profile.pdf"_s);
    QString error;
    if (!PDFTableExporter::exportTable(pdfTitle(member), pdfSubtitle(member, now), pdfColumns(), pdfRows(member),
            tablePath, true, std::nullopt, &error, following))
        return error;
    QFile table(tablePath);
    if (!table.open(QIODevice::ReadOnly))
        return table.errorString();
    return ExportFile::writeAtomically(destination, combined(table.readAll(), pages));
}

// The text is built before the panel opens, so later edits do not reach the file.
void exportCSV(QWidget *parent, const CrewMember &member)
{
    const QString text = csv(member);
    ExportFile::askForDestination(parent, csvFileName(member), ExportFile::csvFilter(), [parent, text](const QString &path) {
        if (const std::optional<QString> error = ExportFile::writeAtomically(path, text.toUtf8()))
            ExportFile::showWriteError(parent, path, *error);
    });
}

void exportPDF(QWidget *parent, AppViewModel &vm, const CrewMember &member)
{
    // The member and the folder are taken now: edits made while the panel is open are not exported.
    const std::optional<QString> directory
        = vm.attachments().attachmentDirectory(u"cert_attachments"_s, vm.currentStorageUserKey());
    const QList<Attachment> files = attachments(member, directory);
    const QDateTime now = Clock::now();
    ExportFile::askForDestination(parent, pdfFileName(member), ExportFile::pdfFilter(),
        [parent, member, files, now](const QString &path) {
            // The work captures copies and no `vm`. The parent is used only by the callback that
            // reports an error.
            ExportFile::runInBackground(
                parent, [path, member, files, now] { return writePDF(path, member, files, now); },
                [parent, path](const std::optional<QString> &error) {
                    if (error)
                        ExportFile::showWriteError(parent, path, *error);
                });
        });
}

} // namespace CrewProfileExport
