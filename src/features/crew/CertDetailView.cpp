/*
 * Builds a fixed-size dialog that shows one certificate of a crew member: a status line, the
 * details that are filled in, and a box for the attached file when there is one. The constructor
 * lays everything out once; after that refreshAttachment switches the attachment box between its
 * waiting line and its file row, on each change signal from the crew collection. Opening, saving a
 * copy and revealing each ask attachmentPath for the file again instead of keeping a path from an
 * earlier refresh. Opening falls back to saving a copy when the file is not of a kind that can be
 * opened.
 */
#include "features/crew/CertDetailView.h"

#include "app/export/ExportFile.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Spinner.h"
#include "app/widgets/AttachmentSymbol.h"
#include "features/crew/CrewRules.h"
#include "features/crew/StatusDot.h"
#include "model/LocaleFormat.h"
#include "platform/AttachmentStore.h"
#include "platform/gui/AttachmentOpener.h"
#include "store/AppViewModel.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLocale>
#include <QMessageBox>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

// Uses the same limits as statusText, so the two must change together or the colour and the
// wording will disagree. No date gives gray, -1 red, 0 to 30 orange, and 31 or more green.
Tint statusTint(const std::optional<int> &days)
{
    // Has to come first: the tests below dereference the optional, which is undefined when it is
    // empty.
    if (!days)
        return Tint::gray;
    if (*days < 0)
        return Tint::red;
    if (*days <= 30)
        return Tint::orange;
    return Tint::green;
}

// Shared look of the boxes in this dialog: rounded and without an outline. The parent owns the
// card, so callers need not delete it.
ui::Card *box(QWidget *parent, const ui::Ink &fill = ColorRole::surface)
{
    auto *card = new ui::Card(parent);
    card->setFill(fill);
    card->setOutline(std::nullopt);
    card->setRadius(10);
    return card;
}

} // namespace

// The expiry day itself (0) still counts as "Expiring soon"; "Expired" begins at -1.
QString CertDetailView::statusText(const std::optional<int> &days)
{
    if (!days)
        return u"No expiry"_s;
    if (*days < 0)
        return u"Expired"_s;
    if (*days <= 30)
        return u"Expiring soon"_s;
    return u"Valid"_s;
}

// Puts the count in words for either side of today: -5 is counted as 5 and followed by "ago",
// while 12 is put after "in". Today, 0, takes the "in" form. Without an expiry the text is empty.
QString CertDetailView::dayCountText(const std::optional<int> &days)
{
    if (!days)
        return {};
    // Widened to 64 bits before the sign is flipped, because negating the smallest int would
    // overflow.
    if (*days < 0)
        return u"("_s + LocaleFormat::counted(-qint64(*days), u"day") + u" ago)"_s;
    return u"(in "_s + LocaleFormat::counted(*days, u"day") + u')';
}

CertDetailView::CertDetailView(AppViewModel &vm, const CrewMember &member, const CrewCertification &cert, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_member(member), m_cert(cert)
{
    setObjectName(u"certDetailView"_s);
    setWindowTitle(cert.displayName());
    setFixedSize(520, 580);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 20, 20, 20);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = new ui::Label(cert.displayName(), Text::sheetTitle.semibold(), ColorRole::text, header);
    // Names are typed text. Left on automatic detection, a label would render anything that looks
    // like markup instead of showing it as written.
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    titles->addWidget(title);
    auto *holder = new ui::Label(
        member.fullName() + u" · "_s + rawValue(member.role), Text::subheadline, ColorRole::secondaryText, header);
    holder->setTextFormat(Qt::PlainText);
    holder->setWordWrap(true);
    titles->addWidget(holder);
    headerRow->addLayout(titles, 1);
    auto *close = new ui::PillButton(u"Close"_s, ColorRole::secondaryText, ui::Fill::tinted, header);
    // Gives the button the platform's cancel key, so the keyboard takes the same route as a click
    // and ends in accept.
    close->setShortcut(QKeySequence::Cancel);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    headerRow->addWidget(close, 0, Qt::AlignTop);
    column->addWidget(header);
    column->addWidget(new ui::Divider(this));

    auto *scroll = new QScrollArea(this);
    // The body follows the width of the viewport, which lets long values wrap; with the horizontal
    // bar off, wider content would be cut rather than scrolled to.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    auto *stack = new QVBoxLayout(body);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(16);

    // Read once and used for the dot, the wording and the count, so the three cannot disagree.
    const std::optional<int> days = cert.daysUntilExpiry();
    auto *statusLine = new QHBoxLayout;
    statusLine->setSpacing(6);
    auto *dot = new StatusDot(statusTint(days), 8, body);
    statusLine->addWidget(dot);
    m_status = new ui::Label(statusText(days), Text::subheadline.medium(), statusTint(days), body);
    m_status->setObjectName(u"certStatus"_s);
    statusLine->addWidget(m_status);
    if (days) {
        auto *count = new ui::Label(dayCountText(days), Text::footnote, ColorRole::secondaryText, body);
        count->setObjectName(u"certDayCount"_s);
        statusLine->addWidget(count);
    }
    statusLine->addStretch();
    stack->addLayout(statusLine);

    auto *details = box(body);
    details->setObjectName(u"certDetails"_s);
    m_details = new QVBoxLayout(details);
    m_details->setContentsMargins(16, 16, 16, 16);
    m_details->setSpacing(12);
    // Every value wraps onto the lines it needs; the notes stand a little further from their label.
    const auto addDetail = [&](const QString &label, const QString &value, bool notes = false) {
        // Rows appear in the order of the calls below, and each caller checks first that it has a
        // value, so a blank field leaves no empty row.
        auto *item = new QWidget(details);
        auto *itemColumn = new QVBoxLayout(item);
        itemColumn->setContentsMargins(0, 0, 0, 0);
        itemColumn->setSpacing(notes ? 4 : 2);
        // Upper-cased here, so callers may pass any case: "Issued" is shown, and returned by
        // detailLabels, as "ISSUED".
        auto *caption = new ui::Label(label.toUpper(), Text::caption.medium(), ColorRole::secondaryText, item);
        // Every caption shares this name, and detailLabels finds the captions by it; renaming it
        // here alone would leave that list empty.
        caption->setObjectName(u"certDetailLabel"_s);
        itemColumn->addWidget(caption);
        auto *text = new ui::Label(value, Text::body, ColorRole::text, item);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        // Lets the user select a value, such as the certificate number, and copy it.
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        itemColumn->addWidget(text);
        m_details->addWidget(item);
    };
    if (!cert.issuingBody.isEmpty())
        addDetail(u"Issuing body"_s, cert.issuingBody);
    if (!cert.certNumber.isEmpty())
        addDetail(u"Certificate number"_s, cert.certNumber);
    if (cert.issueDate)
        addDetail(u"Issued"_s, CrewRules::longDate(*cert.issueDate));
    if (cert.expiryDate)
        addDetail(u"Expires"_s, CrewRules::longDate(*cert.expiryDate));
    if (!cert.notes.isEmpty())
        addDetail(u"NOTES"_s, cert.notes, true);
    stack->addWidget(details);

    // The widgets that refreshAttachment works on, and the connection that calls it, are created
    // only inside this block.
    if (cert.hasAttachment()) {
        auto *attachment = box(body);
        attachment->setObjectName(u"certAttachmentBox"_s);
        m_attachmentBox = attachment;
        auto *attachmentColumn = new QVBoxLayout(attachment);
        attachmentColumn->setContentsMargins(16, 16, 16, 16);
        attachmentColumn->setSpacing(10);
        auto *heading = new QHBoxLayout;
        heading->addWidget(new ui::SymbolLabel(u"paperclip"_s, 13, ColorRole::text, attachment));
        heading->addWidget(new ui::Label(u"Attachment"_s, Text::body.semibold(), ColorRole::text, attachment));
        heading->addStretch();
        attachmentColumn->addLayout(heading);

        // The waiting line and the file block below are both put in the column; refreshAttachment
        // then shows exactly one of them, depending on whether a path is known.
        auto *waiting = box(attachment, ui::Ink(Tint::gray).withAlpha(0.06));
        waiting->setObjectName(u"certAttachmentWaiting"_s);
        m_waiting = waiting;
        auto *waitingLine = new QHBoxLayout(waiting);
        waitingLine->setContentsMargins(10, 10, 10, 10);
        waitingLine->setSpacing(8);
        waitingLine->addWidget(new ui::Spinner(14, ColorRole::secondaryText, waiting));
        waitingLine->addWidget(new ui::Label(u"Attachment is syncing from cloud…"_s, Text::subheadline,
            ColorRole::secondaryText, waiting));
        waitingLine->addStretch();
        attachmentColumn->addWidget(waiting);

        auto *fileBlock = new QWidget(attachment);
        m_fileRow = fileBlock;
        auto *fileColumn = new QVBoxLayout(fileBlock);
        fileColumn->setContentsMargins(0, 0, 0, 0);
        fileColumn->setSpacing(10);
        auto *file = box(fileBlock, ui::Ink(ColorRole::accent).withAlpha(0.06));
        auto *fileLine = new QHBoxLayout(file);
        fileLine->setContentsMargins(10, 10, 10, 10);
        fileLine->setSpacing(12);
        // The stored path stands in when the document has no name. The symbol is chosen from this
        // same text.
        const QString shownName = cert.documentName.isEmpty() ? cert.documentPath : cert.documentName;
        auto *symbol = new ui::SymbolLabel(attachmentSymbolName(shownName), 22, ColorRole::accentText, file);
        symbol->setFixedWidth(32);
        symbol->setAlignment(Qt::AlignCenter);
        fileLine->addWidget(symbol);
        auto *names = new QVBoxLayout;
        names->setSpacing(2);
        auto *name = new ui::Label(shownName, Text::body.medium(), ColorRole::text, file);
        name->setTextFormat(Qt::PlainText);
        names->addWidget(name);
        // Starts empty; refreshAttachment fills it in once the file is found on disk.
        m_fileSize = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, file);
        m_fileSize->setObjectName(u"certFileSize"_s);
        names->addWidget(m_fileSize);
        fileLine->addLayout(names, 1);
        fileColumn->addWidget(file);
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        auto *open = new ui::PillButton(u"Open"_s, ColorRole::accent, ui::Fill::solid, fileBlock);
        open->setObjectName(u"certOpen"_s);
        open->setSymbol(u"doc.viewfinder"_s);
        open->setToolTip(u"Open this file in its default app"_s);
        connect(open, &QPushButton::clicked, this, [this] { openAttachment(); });
        buttons->addWidget(open);
        auto *copy = new ui::PillButton(u"Save a copy…"_s, ColorRole::accent, ui::Fill::tinted, fileBlock);
        copy->setObjectName(u"certSaveCopy"_s);
        copy->setSymbol(u"square.and.arrow.down"_s);
        copy->setToolTip(u"Save a copy of this attachment to a location of your choosing"_s);
        connect(copy, &QPushButton::clicked, this, [this] { saveCopy(); });
        buttons->addWidget(copy);
        auto *show = new ui::PillButton(u"Show in Folder"_s, ColorRole::accent, ui::Fill::tinted, fileBlock);
        show->setObjectName(u"certReveal"_s);
        show->setSymbol(u"folder"_s);
        connect(show, &QPushButton::clicked, this, [this] { reveal(); });
        buttons->addWidget(show);
        buttons->addStretch();
        fileColumn->addLayout(buttons);
        // Stays hidden until openAttachment has a failure to report.
        m_openError = new ui::Label(QString(), Text::footnote, Tint::red, fileBlock);
        m_openError->setTextFormat(Qt::PlainText);
        m_openError->setWordWrap(true);
        m_openError->hide();
        fileColumn->addWidget(m_openError);
        attachmentColumn->addWidget(fileBlock);
        stack->addWidget(attachment);
        // A change in the crew collection is the cue to look for the file again, so the waiting
        // line can give way while the dialog is open. With this dialog as the context object, the
        // connection ends when the dialog is destroyed.
        connect(&vm.collection<CrewMember>(), &RecordListModelBase::recordsChanged, this, [this] { refreshAttachment(); });
        // Sets the first state. It must come after the waiting line, file block and size label
        // exist, since it uses all three.
        refreshAttachment();
    }
    stack->addStretch();
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
}

// Reads the captions back from the widgets, so it reports the rows really built, in upper case.
QStringList CertDetailView::detailLabels() const
{
    QStringList labels;
    for (const ui::Label *label : findChildren<ui::Label *>(u"certDetailLabel"_s))
        labels.append(label->text());
    return labels;
}

// Empty in two cases: the certificate has no document path, or the attachment store has no path to
// give for the current user key. The key is read on every call, so the answer can differ from one
// call to the next.
std::optional<QString> CertDetailView::attachmentPath() const
{
    if (m_cert.documentPath.isEmpty())
        return std::nullopt;
    return m_vm.attachments().certificateAttachmentURL(m_cert.documentPath, m_vm.currentStorageUserKey());
}

// Shows the waiting line while no path is known and the file row once there is one. It does
// nothing for a certificate whose attachment box was never built.
void CertDetailView::refreshAttachment()
{
    if (!m_attachmentBox)
        return;
    const std::optional<QString> path = attachmentPath();
    m_waiting->setVisible(!path);
    m_fileRow->setVisible(path.has_value());
    if (path) {
        // A path does not prove that the file exists. If it is missing, the row and its buttons
        // stay visible and just the size is hidden.
        const QFileInfo info(*path);
        m_fileSize->setText(info.exists() ? QLocale().formattedDataSize(info.size()) : QString());
        m_fileSize->setVisible(info.exists());
    }
}

void CertDetailView::openAttachment()
{
    // Asked again at the click, as the path may have gone since the last refresh; then nothing
    // happens.
    const std::optional<QString> path = attachmentPath();
    if (!path)
        return;
    const QString name = m_cert.documentName.isEmpty() ? m_cert.documentPath : m_cert.documentName;
    // This first test goes by the stored path, while the opener further down is given the display
    // name. A file can therefore pass here and still come back as notOpenable.
    if (AttachmentOpener::kindOf(m_cert.documentPath) == AttachmentOpener::Kind::other) {
        // Only documents and pictures are handed to the desktop; anything else is offered for saving.
        saveCopy();
        return;
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_openError->setText(u"Could not read file: "_s + file.errorString());
        m_openError->show();
        return;
    }
    QString error;
    const AttachmentOpener::Outcome outcome = AttachmentOpener::open(file.readAll(), name, QString(), &error);
    if (outcome == AttachmentOpener::Outcome::notOpenable) {
        // The name the user gave it is no document or picture: offer the file for saving instead.
        saveCopy();
        return;
    }
    // Any outcome other than a failure that gets this far also clears away the message of an
    // earlier attempt.
    m_openError->setVisible(outcome == AttachmentOpener::Outcome::failed);
    m_openError->setText(error);
}

// Suggests the document's name, or its stored path when it has none, as the name of the copy.
void CertDetailView::saveCopy()
{
    const std::optional<QString> path = attachmentPath();
    if (!path)
        return;
    QString proposed = m_cert.documentName;
    if (proposed.isEmpty())
        proposed = m_cert.documentPath;
    if (proposed.isEmpty())
        proposed = QFileInfo(*path).fileName();
    // The callback holds its own copy of the path, so it does not depend on this function's locals
    // still existing when a destination is chosen.
    const QString source = *path;
    ExportFile::askForDestination(this, proposed, u"All files (*)"_s, [this, source](const QString &destination) {
        // The source is opened once a destination is known, and a failed read returns before
        // anything is written there.
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly)) {
            ExportFile::showWriteError(this, destination, file.errorString());
            return;
        }
        // A returned string is the error to show; an empty result needs no message.
        if (const std::optional<QString> error = ExportFile::writeAtomically(destination, file.readAll()))
            ExportFile::showWriteError(this, destination, *error);
    });
}

void CertDetailView::reveal()
{
    if (const std::optional<QString> path = attachmentPath())
        AttachmentOpener::reveal(*path);
}
