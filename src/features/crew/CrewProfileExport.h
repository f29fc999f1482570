#pragma once

#include "app/export/PDFTableExporter.h"
#include "model/CrewMember.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class AppViewModel;
class QWidget;

// One crew member's profile as a CSV file, or as a landscape PDF table followed by every
// certificate's stored attachment: a separator page, then the attachment's own pages (a PDF) or
// one page showing it (a picture). The PDF is put together off the GUI thread in a private
// temporary folder and replaces the destination once, complete; a failed write is shown and
// leaves the destination as it was.
namespace CrewProfileExport {

// "Valid", "EXPIRED", "EXPIRING SOON" (CSV) or "EXP SOON" (PDF), "No Expiry".
QString statusWord(const std::optional<int> &days, bool pdf);

QString csv(const CrewMember &member);
QString csvFileName(const CrewMember &member);
QString pdfFileName(const CrewMember &member);
QString pdfTitle(const CrewMember &member);

QList<PDFTableExporter::Column> pdfColumns();
QList<QStringList> pdfRows(const CrewMember &member);
QString pdfSubtitle(const CrewMember &member, const QDateTime &now);

// One stored attachment to append: the separator page's texts and the file on disk.
struct Attachment {
    QString title;
    QString detail;
    std::optional<QString> expiry;
    QString path;
};
// The certificates whose stored file exists, in stored order; `directory` is the member's
// certificate folder (none when it cannot be made: nothing is appended).
QList<Attachment> attachments(const CrewMember &member, const std::optional<QString> &directory);

// A US Letter page announcing an attachment; a page showing a picture scaled to fit 540 × 720
// points; both as one-page PDFs. Empty when the page could not be made.
QByteArray separatorPage(const QString &title, const QString &detail, const std::optional<QString> &expiry);
QByteArray picturePage(const QImage &picture);

// The pages the attachments add, in order, as one document (empty when they add none); the number
// of pages each attachment added (separator included) goes into `added` when given.
QByteArray attachmentPages(const QList<Attachment> &attachments, QList<int> *added = nullptr);
// The table PDF with the attachments appended; the number of pages each attachment added
// (separator included) goes into `added` when given. An unreadable base gives the base unchanged.
QByteArray appendAttachments(const QByteArray &table, const QList<Attachment> &attachments, QList<int> *added = nullptr);

// Writes the whole profile PDF to `destination`; the reason when it could not.
std::optional<QString> writePDF(const QString &destination, const CrewMember &member, const QList<Attachment> &attachments,
    const QDateTime &now);

// The Export menu's two actions: ask for the destination, write, show a failure.
void exportCSV(QWidget *parent, const CrewMember &member);
void exportPDF(QWidget *parent, AppViewModel &vm, const CrewMember &member);

} // namespace CrewProfileExport
