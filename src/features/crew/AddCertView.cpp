/*
 * Builds the sheet that collects one certificate for a crew member and hands it to the store. The
 * constructor lays out the rows and wires each optional row to the control that shows it;
 * attachFile() and clearAttachment() change the held bytes and name, and refreshAttachment() then
 * brings the display in line with them. The two date members hold full moments, while their
 * pickers only change the day. On the add button, addCertificate() takes a record from
 * builtCertification(), stores it, checks in the store whether the attachment reached a file, and
 * closes the sheet.
 */
#include "features/crew/AddCertView.h"

#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/OpenPanel.h"
#include "app/widgets/PickedFile.h"
#include "app/widgets/SheetRights.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"
#include "store/AttachedDocuments.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

// Puts a control beside its title. The control is reparented to the new line, so callers create it
// without a parent, and the line owns it from then on. An empty title still takes the 130 pixels
// of the label column, which keeps the pickers under their checkboxes.
QWidget *row(const QString &title, QWidget *control, QWidget *parent)
{
    auto *line = new QWidget(parent);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *label = new ui::Label(title, Text::subheadline.medium(), ColorRole::secondaryText, line);
    label->setFixedWidth(130);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(label);
    control->setParent(line);
    layout->addWidget(control, 1);
    return line;
}

// The day shown is the one the moment has in Clock::timeZone(), the zone the change handlers also
// build from. A moment at 23:30 UTC, seen in a zone two hours ahead, shows as the following day.
QDateEdit *datePicker(const QDateTime &value)
{
    auto *picker = new QDateEdit;
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(LocaleFormat::dateFormat());
    picker->setDate(value.toTimeZone(Clock::timeZone()).date());
    return picker;
}

} // namespace

AddCertView::AddCertView(AppViewModel &vm, const CrewMember &member, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_member(member)
{
    setObjectName(u"addCertView"_s);
    setWindowTitle(u"Add Certification"_s);
    setFixedWidth(460);
    const QDateTime now = Clock::now();
    m_issueDate = now;
    // Five calendar years on, in the clock's zone and with the present time of day. addYears()
    // moves to a valid day where needed: 29 February gives 28 February when the target year has no
    // such day.
    m_expiryDate = QDateTime(now.toTimeZone(Clock::timeZone()).date().addYears(5),
        now.toTimeZone(Clock::timeZone()).time(), Clock::timeZone());

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(18, 18, 18, 18);
    headerRow->setSpacing(8);
    headerRow->addWidget(new ui::SymbolLabel(u"doc.badge.plus"_s, 16, ColorRole::accentText, header));
    headerRow->addWidget(new ui::Label(u"Add Certification"_s, Text::headline, ColorRole::text, header));
    auto *holder = new ui::Label(u"· "_s + member.fullName(), Text::body, ColorRole::secondaryText, header);
    // Plain text, since a label would otherwise try to recognise markup in a name and render it.
    holder->setTextFormat(Qt::PlainText);
    headerRow->addWidget(holder);
    headerRow->addStretch();
    auto *close = new ui::SymbolButton(u"xmark.circle.fill"_s, 16, ColorRole::placeholder, header);
    close->setToolTip(u"Close"_s);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    headerRow->addWidget(close);
    column->addWidget(header);
    column->addWidget(new ui::Divider(this));

    auto *form = new QWidget(this);
    auto *rows = new QVBoxLayout(form);
    rows->setContentsMargins(18, 18, 18, 18);
    rows->setSpacing(14);
    m_type = new QComboBox;
    // The enum value travels as item data. The visibility handler and builtCertification() read
    // that data and not the index, so the order of the entries carries no meaning.
    for (CertificationType type : allCases<CertificationType>())
        m_type->addItem(rawValue(type), int(type));
    rows->addWidget(row(u"Certificate Type"_s, m_type, form));
    m_customName = new QLineEdit;
    m_customName->setPlaceholderText(u"Name"_s);
    m_customRow = row(u"Certificate Name"_s, m_customName, form);
    m_customRow->hide();
    rows->addWidget(m_customRow);
    // Connected after the entries are filled in, so adding them does not run the handler; the row
    // stays hidden until the type changes to custom. Leaving that type hides the row but keeps the
    // text.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] {
        m_customRow->setVisible(CertificationType(m_type->currentData().toInt()) == CertificationType::custom);
    });
    m_issuingBody = new QLineEdit;
    m_issuingBody->setPlaceholderText(u"e.g. MCA, USCG, Flag State"_s);
    rows->addWidget(row(u"Issuing Body"_s, m_issuingBody, form));
    m_certNumber = new QLineEdit;
    m_certNumber->setPlaceholderText(u"Certificate number"_s);
    rows->addWidget(row(u"Certificate #"_s, m_certNumber, form));

    m_hasIssue = new QCheckBox(u"Set issue date"_s);
    rows->addWidget(row(u"Issue Date"_s, m_hasIssue, form));
    // datePicker() sets the day before the handler below is connected, so the exact moment in
    // m_issueDate survives until a different day is picked.
    m_issuePicker = datePicker(m_issueDate);
    m_issueRow = row(QString(), m_issuePicker, form);
    m_issueRow->hide();
    rows->addWidget(m_issueRow);
    connect(m_hasIssue, &QCheckBox::toggled, m_issueRow, &QWidget::setVisible);
    connect(m_issuePicker, &QDateEdit::dateChanged, this, [this](QDate day) {
        // Only the day is replaced. With a held moment of today at 14:30, picking the 3rd gives
        // the 3rd at 14:30 in the clock's zone.
        m_issueDate = QDateTime(day, m_issueDate.toTimeZone(Clock::timeZone()).time(), Clock::timeZone());
    });

    m_hasExpiry = new QCheckBox(u"Has expiry date"_s);
    m_hasExpiry->setChecked(true);
    rows->addWidget(row(u"Expiry Date"_s, m_hasExpiry, form));
    m_expiryPicker = datePicker(m_expiryDate);
    m_expiryRow = row(QString(), m_expiryPicker, form);
    rows->addWidget(m_expiryRow);
    connect(m_hasExpiry, &QCheckBox::toggled, m_expiryRow, &QWidget::setVisible);
    connect(m_expiryPicker, &QDateEdit::dateChanged, this, [this](QDate day) {
        m_expiryDate = QDateTime(day, m_expiryDate.toTimeZone(Clock::timeZone()).time(), Clock::timeZone());
    });

    m_notes = new QLineEdit;
    m_notes->setPlaceholderText(u"Any notes…"_s);
    rows->addWidget(row(u"Notes"_s, m_notes, form));
    rows->addWidget(new ui::Divider(form));

    // Two pages whose order matters: index 0 is the attach button, index 1 the chip with the file
    // name. refreshAttachment() picks the page by these numbers.
    m_attachment = new QStackedWidget;
    m_attach = new ui::PillButton(u"Attach PDF or Image"_s, ColorRole::secondaryText, ui::Fill::tinted, m_attachment);
    m_attach->setObjectName(u"certAttach"_s);
    m_attach->setSymbol(u"paperclip"_s, 12);
    auto *attachHolder = new QWidget(m_attachment);
    auto *attachLine = new QHBoxLayout(attachHolder);
    attachLine->setContentsMargins(0, 0, 0, 0);
    attachLine->addWidget(m_attach);
    attachLine->addStretch();
    m_attachment->addWidget(attachHolder);
    auto *chip = new ui::Card(m_attachment);
    chip->setObjectName(u"certAttachmentChip"_s);
    chip->setFill(ui::Ink(ColorRole::accent).withAlpha(0.08));
    chip->setOutline(std::nullopt);
    chip->setRadius(6);
    auto *chipLine = new QHBoxLayout(chip);
    chipLine->setContentsMargins(8, 4, 8, 4);
    chipLine->setSpacing(6);
    chipLine->addWidget(new ui::SymbolLabel(u"doc.fill"_s, 12, ColorRole::accentText, chip));
    m_chipName = new ui::Label(QString(), Text::subheadline, ColorRole::text, chip);
    m_chipName->setTextFormat(Qt::PlainText);
    chipLine->addWidget(m_chipName, 1);
    auto *clear = new ui::SymbolButton(u"xmark.circle.fill"_s, 11, ColorRole::secondaryText, chip);
    clear->setObjectName(u"certAttachmentClear"_s);
    clear->setToolTip(u"Remove attachment"_s);
    connect(clear, &QToolButton::clicked, this, [this] { clearAttachment(); });
    chipLine->addWidget(clear);
    m_attachment->addWidget(chip);
    auto *attachColumn = new QWidget;
    auto *attachStack = new QVBoxLayout(attachColumn);
    attachStack->setContentsMargins(0, 0, 0, 0);
    attachStack->setSpacing(4);
    m_attachment->setParent(attachColumn);
    attachStack->addWidget(m_attachment);
    m_error = new ui::Label(QString(), Text::footnote, ui::Tint::red, attachColumn);
    m_error->setObjectName(u"certFileError"_s);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->hide();
    attachStack->addWidget(m_error);
    rows->addWidget(row(u"Attach Document"_s, attachColumn, form));
    connect(m_attach, &QPushButton::clicked, this, [this] {
        // The callback may run after the sheet was closed and destroyed. The guarded pointer is
        // null then, and the path is dropped.
        QPointer<AddCertView> self(this);
        OpenPanel::askForFile(this, u"Select certificate document (PDF or image)"_s,
            u"PDF or image (*.pdf *.png *.jpg *.jpeg *.heic *.heif *.gif *.tif *.tiff *.bmp *.webp)"_s,
            [self](const QString &path) {
                if (self)
                    self->attachFile(path);
            });
    });
    column->addWidget(form);
    column->addWidget(new ui::Divider(this));

    auto *footer = new QWidget(this);
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(18, 18, 18, 18);
    footerRow->addStretch();
    auto *cancel = new ui::PillButton(u"Cancel"_s, ColorRole::secondaryText, ui::Fill::tinted, footer);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    footerRow->addWidget(cancel);
    auto *add = new ui::PillButton(u"Add Certificate"_s, ColorRole::accent, ui::Fill::solid, footer);
    add->setObjectName(u"certAdd"_s);
    add->setDefault(true);
    connect(add, &QPushButton::clicked, this, [this] { addCertificate(); });
    footerRow->addWidget(add);
    column->addWidget(footer);
    refreshAttachment();
    SheetRights::follow(findChild<QPushButton *>(u"certAdd"_s), m_vm, AppTabPermissionKey::crew, true);
}

// Looks up one of the four text fields by key; the comparison is exact, and an unknown key gives a
// null pointer the caller must expect.
QLineEdit *AddCertView::field(const QString &key) const
{
    if (key == "customName"_L1)
        return m_customName;
    if (key == "issuingBody"_L1)
        return m_issuingBody;
    if (key == "certNumber"_L1)
        return m_certNumber;
    if (key == "notes"_L1)
        return m_notes;
    return nullptr;
}

// The outcome replaces whatever was attached before: a readable file takes its place, and a
// refused one leaves the sheet with no attachment, even when a good file had been picked earlier.
void AddCertView::attachFile(const QString &path)
{
    const PickedFile picked = PickedFile::read(path);
    if (!picked.isRead()) {
        // Nothing of a refused file is kept: no name without its content.
        m_attachedData.reset();
        m_attachedName.clear();
        m_error->setText(picked.error);
        m_error->show();
        refreshAttachment();
        return;
    }
    m_error->hide();
    m_attachedData = picked.bytes;
    m_attachedName = picked.fileName;
    refreshAttachment();
}

// Bytes and name go together, so neither is left without the other. The error line needs no change
// when the chip's button calls this, as the chip is shown only after attachFile() accepted a file
// and hid that line.
void AddCertView::clearAttachment()
{
    m_attachedData.reset();
    m_attachedName.clear();
    refreshAttachment();
}

void AddCertView::refreshAttachment()
{
    const bool attached = m_attachedData && !m_attachedName.isEmpty();
    m_chipName->setText(m_attachedName);
    m_attachment->setCurrentIndex(attached ? 1 : 0);
}

CrewCertification AddCertView::builtCertification() const
{
    CrewCertification certification;
    certification.type = CertificationType(m_type->currentData().toInt());
    certification.customName = m_customName->text();
    // The date members always hold a moment, now or five years on by default, so the checkbox
    // alone decides whether it is stored.
    certification.issueDate = m_hasIssue->isChecked() ? std::optional(m_issueDate) : std::nullopt;
    certification.expiryDate = m_hasExpiry->isChecked() ? std::optional(m_expiryDate) : std::nullopt;
    certification.issuingBody = m_issuingBody->text();
    certification.certNumber = m_certNumber->text();
    certification.notes = m_notes->text();
    certification.documentData = m_attachedData;
    certification.documentName = m_attachedData ? m_attachedName : QString();
    certification.isArchived = false;
    return certification;
}

void AddCertView::addCertificate()
{
    const CrewCertification certification = builtCertification();
    addCertification(m_vm, certification, m_member.id);
    // The store keeps the bytes in the record when it could not write them to a file.
    if (certification.documentData && !certification.documentData->isEmpty()) {
        // Looks at the store's copy, because the path is filled in there and not in the local
        // record. A member no longer in the collection gives null, and then no warning is shown.
        if (const CrewMember *stored = m_vm.collection<CrewMember>().find(m_member.id)) {
            for (const CrewCertification &saved : stored->certifications) {
                if (saved.id == certification.id && saved.documentPath.isEmpty()) {
                    const QString reason = u"The attachment could not be saved to disk. Its contents are kept "
                                           "with the certificate."_s;
                    emit attachmentNotStored(reason);
                    // Owned by the sheet's parent, as the sheet itself closes a moment later and
                    // would take the alert with it. open() returns at once, so accept() follows
                    // without waiting for the answer, and the alert deletes itself when closed.
                    auto *alert = new QMessageBox(QMessageBox::Warning, u"Attachment not saved"_s, reason,
                        QMessageBox::Ok, parentWidget());
                    alert->setTextFormat(Qt::PlainText);
                    alert->setAttribute(Qt::WA_DeleteOnClose);
                    alert->open();
                }
            }
        }
    }
    accept();
}
