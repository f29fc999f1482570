/*
 * Shows a form for one guest document and writes the result to the store. The constructor fills
 * the controls from the document being edited, or from defaults for a new one, and only then
 * listens to the category box. builtDocument() reads the controls back into a GuestDocument
 * without touching the store. save() lays an edit's changes onto the stored document, hands it
 * over, closes the sheet and then looks at the stored record once more to see whether the attached
 * bytes are still waiting for their file.
 */
#include "features/guests/AddGuestDocumentView.h"

#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SheetHeader.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/OptionalDateField.h"
#include "app/widgets/PickedFile.h"
#include "app/widgets/SheetRights.h"
#include "model/Clock.h"
#include "model/GuestDocumentDefaults.h"
#include "store/AppViewModel.h"
#include "store/AttachedDocuments.h"
#include "store/RecordEdits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

// Stacks the caption above the control in a new box that takes both over. The box itself has no
// parent until the caller adds it to a layout.
QWidget *labeled(ui::Label *caption, QWidget *control)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    caption->setParent(box);
    column->addWidget(caption);
    control->setParent(box);
    column->addWidget(control);
    return box;
}

ui::Label *caption(const QString &text)
{
    return new ui::Label(text, Text::caption, ColorRole::secondaryText);
}

} // namespace

// `m_editing` keeps its own copy of the document as it was on opening. save() needs that copy as
// the base to tell what the form changed, so it must stay untouched.
AddGuestDocumentView::AddGuestDocumentView(
    AppViewModel &vm, const GuestProfile &guest, const std::optional<GuestDocument> &editing, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_guestID(guest.id), m_editing(editing)
{
    setObjectName(u"addGuestDocumentView"_s);
    const QString title = editing ? u"Edit Document"_s : u"Add Document"_s;
    setWindowTitle(title);
    setFixedSize(520, 620);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new ui::SheetHeader(title, editing ? u"Save"_s : u"Add"_s, this);
    header->cancelButton()->setObjectName(u"guestDocumentCancel"_s);
    header->confirmButton()->setObjectName(u"guestDocumentConfirm"_s);
    connect(header->confirmButton(), &QPushButton::clicked, this, [this] { save(); });
    column->addWidget(header);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *body = new QWidget;
    auto *blocks = new QVBoxLayout(body);
    blocks->setContentsMargins(20, 20, 20, 20);
    blocks->setSpacing(16);

    m_category = new QComboBox;
    m_category->setObjectName(u"guestDocumentCategory"_s);
    // The enum's integer travels as item data, so the box is read and set by value through
    // currentData() and findData(), independent of item order and wording.
    for (GuestDocumentCategory category : allCases<GuestDocumentCategory>())
        m_category->addItem(ui::symbolIcon(icon(category), ColorRole::accentText), rawValue(category), int(category));
    blocks->addWidget(labeled(caption(u"Category"_s), m_category));

    const struct {
        const char *label;
        const char *placeholder;
    } entries[] {
        {"Custom name (optional)", "e.g. EU Passport, NY State License"},
        {"Issuing body", "e.g. US State Dept"},
        {"Document #", "Number"},
    };
    // The order of `entries` fixes the positions in m_fields that the rest of the class relies on:
    // 0 is the name, 1 the issuing body, 2 the number. The accessible name is also the key that
    // field() searches by; it stays the same when categoryChanged() rewrites the visible caption.
    for (const auto &entry : entries) {
        auto *field = new QLineEdit;
        field->setPlaceholderText(QString::fromUtf8(entry.placeholder));
        field->setAccessibleName(QString::fromUtf8(entry.label));
        ui::setTextStyle(field, Text::body);
        m_fields.append(field);
    }
    m_nameCaption = caption(QString::fromUtf8(entries[0].label));
    m_nameCaption->setObjectName(u"guestDocumentNameCaption"_s);
    blocks->addWidget(labeled(m_nameCaption, m_fields.at(0)));
    auto *pair = new QHBoxLayout;
    pair->setSpacing(12);
    pair->addWidget(labeled(caption(QString::fromUtf8(entries[1].label)), m_fields.at(1)), 1);
    pair->addWidget(labeled(caption(QString::fromUtf8(entries[2].label)), m_fields.at(2)), 1);
    blocks->addLayout(pair);

    // The stored values go in before the date switches are made, so the pickers start on them.
    const QDateTime now = Clock::now();
    QDateTime issue = now;
    // Proposes a date five years ahead. From 29 February 2028 addYears(5) gives 28 February 2033,
    // as Qt falls back to the last day of the month; if the sum is not a valid date, today is
    // proposed.
    QDateTime expiry = now.addYears(5).isValid() ? now.addYears(5) : now;
    if (editing) {
        if (editing->issueDate)
            issue = *editing->issueDate;
        if (editing->expiryDate)
            expiry = *editing->expiryDate;
    }
    auto *dates = new QHBoxLayout;
    dates->setSpacing(16);
    m_issueDate = new OptionalDateField(u"Has issue date"_s, issue, Text::caption);
    m_expiryDate = new OptionalDateField(u"Has expiry date"_s, expiry, Text::caption);
    dates->addWidget(m_issueDate, 1, Qt::AlignTop);
    dates->addWidget(m_expiryDate, 1, Qt::AlignTop);
    blocks->addLayout(dates);

    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(u"guestDocumentNotes"_s);
    m_notes->setMinimumHeight(60);
    m_notes->setTabChangesFocus(true);
    ui::setTextStyle(m_notes, Text::body);
    blocks->addWidget(labeled(caption(u"Notes"_s), m_notes));

    m_file = new PickedFileRow;
    m_file->button()->setObjectName(u"guestDocumentChooseFile"_s);
    m_file->nameLabel()->setObjectName(u"guestDocumentFileName"_s);
    m_file->errorLabel()->setObjectName(u"guestDocumentFileError"_s);
    auto *attachmentBox = labeled(caption(u"Attachment"_s), m_file);
    // labeled() always builds a QVBoxLayout, which makes the cast valid; the attachment gets a gap
    // of 8 in place of the usual 6.
    static_cast<QVBoxLayout *>(attachmentBox->layout())->setSpacing(8);
    blocks->addWidget(attachmentBox);
    // The row supplies the error label, but it is laid out here, beneath the attachment box.
    blocks->addWidget(m_file->errorLabel());
    blocks->addStretch();
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    // Opening: an edit copies the stored values; a new document takes its category's expiry rule.
    if (editing) {
        m_category->setCurrentIndex(m_category->findData(int(editing->category)));
        m_fields.at(0)->setText(editing->customName);
        m_fields.at(1)->setText(editing->issuingBody);
        m_fields.at(2)->setText(editing->documentNumber);
        m_notes->setPlainText(editing->notes);
        m_issueDate->setOn(editing->issueDate.has_value());
        m_expiryDate->setOn(editing->expiryDate.has_value());
        m_file->setCurrent(editing->documentPath);
    } else {
        m_category->setCurrentIndex(m_category->findData(int(GuestDocumentCategory::passport)));
        m_expiryDate->setOn(expiresByDefault(GuestDocumentCategory::passport));
    }
    // Connected after the opening values are set, so that setting them does not run the handler.
    // The direct call that follows brings the name caption in line with the category once.
    connect(m_category, &QComboBox::currentIndexChanged, this, [this] { categoryChanged(); });
    categoryChanged();
    SheetRights::follow(
        findChild<QPushButton *>(u"guestDocumentConfirm"_s), m_vm, AppTabPermissionKey::guests, m_editing.has_value());
}

GuestDocumentCategory AddGuestDocumentView::category() const
{
    return GuestDocumentCategory(m_category->currentData().toInt());
}

// Goes through the combo box, so a real change also runs categoryChanged(); choosing the category
// already selected emits no signal and changes nothing.
void AddGuestDocumentView::setCategory(GuestDocumentCategory category)
{
    m_category->setCurrentIndex(m_category->findData(int(category)));
}

QString AddGuestDocumentView::nameCaption() const
{
    return m_nameCaption->text();
}

// For a new document each category change sets the expiry switch afresh, so a switch the user
// turned by hand lasts only until the next change of category.
void AddGuestDocumentView::categoryChanged()
{
    const bool other = category() == GuestDocumentCategory::other;
    m_nameCaption->setText(other ? u"Name"_s : u"Custom name (optional)"_s);
    m_fields.at(0)->setPlaceholderText(other ? u"Document name"_s : u"e.g. EU Passport, NY State License"_s);
    // Only a new document follows the category's rule; an edit keeps what it has.
    if (!m_editing)
        m_expiryDate->setOn(expiresByDefault(category()));
}

// Searches by accessible name, not by the caption on screen; an unknown label gives nullptr.
QLineEdit *AddGuestDocumentView::field(const QString &label) const
{
    for (QLineEdit *field : m_fields) {
        if (field->accessibleName() == label)
            return field;
    }
    return nullptr;
}

// An edit starts from the copy taken on opening, so its id and whatever has no control here carry
// over. The form's values then replace theirs, and an attachment already there stays unless a file
// with content was picked.
GuestDocument AddGuestDocumentView::builtDocument() const
{
    GuestDocument document;
    if (m_editing) {
        document = *m_editing;
    } else {
        document.category = category();
        document.documentData.reset();
    }
    document.category = category();
    document.customName = m_fields.at(0)->text();
    document.issuingBody = m_fields.at(1)->text();
    document.documentNumber = m_fields.at(2)->text();
    document.notes = m_notes->toPlainText();
    document.issueDate = m_issueDate->date();
    document.expiryDate = m_expiryDate->date();
    // An empty file attaches nothing: no name without content.
    if (m_file->bytes() && !m_file->bytes()->isEmpty()) {
        document.documentData = m_file->bytes();
        document.documentName = m_file->fileName();
    }
    return document;
}

// The order matters: merge, write, close, then check the attachment.
void AddGuestDocumentView::save()
{
    GuestDocument document = builtDocument();
    if (m_editing) {
        // The form's changes go onto the document as stored now: a change that reached the store
        // while the sheet was open (an archive from another device) is kept.
        if (const GuestProfile *guest = m_vm.collection<GuestProfile>().find(m_guestID)) {
            for (const GuestDocument &stored : guest->documents) {
                if (stored.id == document.id)
                    document = RecordEdits::applied(stored, *m_editing, document);
            }
        }
    }
    if (m_editing)
        updateGuestDocument(m_vm, document, m_guestID);
    else
        addGuestDocument(m_vm, document, m_guestID);
    // Read before the sheet closes: the warning is opened on the parent window, so it does not
    // depend on this dialog. Without a parent no warning is shown.
    QWidget *owner = parentWidget();
    accept();
    if (!document.documentData || !owner)
        return;
    // The store keeps the bytes in the record until they reach their file; tell the user.
    const GuestProfile *guest = m_vm.collection<GuestProfile>().find(m_guestID);
    if (!guest)
        return;
    for (const GuestDocument &stored : guest->documents) {
        // Bytes still held by the stored record mean they have not been moved to a file.
        if (stored.id == document.id && stored.documentData && !stored.documentData->isEmpty()) {
            auto *alert = new QMessageBox(QMessageBox::Warning, u"File not saved to disk"_s,
                u"The document was saved, but its file could not be written to disk. It is kept with the document "
                "and saved again next time."_s,
                QMessageBox::Ok, owner);
            alert->setObjectName(u"guestDocumentWriteError"_s);
            alert->setTextFormat(Qt::PlainText);
            // open() returns at once, so the box has to delete itself when it is closed.
            alert->setAttribute(Qt::WA_DeleteOnClose);
            alert->open();
        }
    }
}
