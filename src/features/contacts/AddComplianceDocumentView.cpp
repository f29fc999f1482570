/*
 * Shows a form for one compliance document and adds it to a contact through the store. The
 * constructor builds the fields, builtDocument() reads them into a record and save() passes that
 * record on. If the attachment could not be written the dialog stays open, and m_storedID turns
 * later saves from an add into an update of the same record.
 */
#include "features/contacts/AddComplianceDocumentView.h"

#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SheetHeader.h"
#include "app/widgets/Captioned.h"
#include "app/widgets/OptionalDateField.h"
#include "app/widgets/PickedFile.h"
#include "app/widgets/RecordFormSheet.h"
#include "app/widgets/SheetRights.h"
#include "model/Clock.h"
#include "store/AppViewModel.h"
#include "store/AttachedDocuments.h"
#include "store/AttachmentWriteFailure.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
namespace Text = ui::Text;

namespace {

QWidget *labeled(const QString &label, QWidget *control)
{
    return captioned(label, control, nullptr, Text::footnote, 4);
}

} // namespace

// Keeps the contact's id rather than the contact itself; save() passes that id to the store.
AddComplianceDocumentView::AddComplianceDocumentView(AppViewModel &vm, const ShipContact &contact, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_contactID(contact.id)
{
    setObjectName(u"addComplianceDocumentView"_s);
    setWindowTitle(u"Add Compliance Document"_s);
    setFixedSize(520, 620);

    auto *header = new ui::SheetHeader(u"Add Compliance Document"_s, u"Add"_s, this);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Window);
    header->row()->setContentsMargins(20, 16, 20, 16);
    header->cancelButton()->setObjectName(u"complianceCancel"_s);
    m_save = header->confirmButton();
    m_save->setObjectName(u"complianceAdd"_s);
    SheetRights::follow(m_save, m_vm, AppTabPermissionKey::contacts, false);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });

    auto *body = new QWidget;
    auto *blocks = new QVBoxLayout(body);
    blocks->setContentsMargins(20, 20, 20, 20);
    blocks->setSpacing(14);
    m_type = new QComboBox;
    m_type->setObjectName(u"complianceType"_s);
    // Each entry carries its enum value as an int, which builtDocument() casts back. The choice
    // therefore does not depend on the wording or order of the entries.
    for (VendorComplianceDocType type : allCases<VendorComplianceDocType>())
        m_type->addItem(label(type), QVariant::fromValue(int(type)));
    blocks->addWidget(labeled(u"Document Type"_s, m_type));
    // The positions matter: builtDocument() reads field 0 as the custom name, 1 as the issuing
    // body and 2 as the document number. A reordered or inserted row must be matched there and in
    // the layout below.
    const struct {
        const char *label;
        const char *placeholder;
    } specs[] {
        {"Custom name (optional)", "e.g. Progressive Marine Insurance"},
        {"Issuing body", "e.g. Progressive Insurance"},
        {"Document #", "Policy / reference #"},
    };
    for (const auto &spec : specs)
        m_fields.append(RecordFormSheet::lineField(QString::fromUtf8(spec.label), QString::fromUtf8(spec.placeholder)));
    blocks->addWidget(labeled(QString::fromUtf8(specs[0].label), m_fields.at(0)));
    auto *pair = new QHBoxLayout;
    pair->setSpacing(12);
    pair->addWidget(labeled(QString::fromUtf8(specs[1].label), m_fields.at(1)), 1);
    pair->addWidget(labeled(QString::fromUtf8(specs[2].label), m_fields.at(2)), 1);
    blocks->addLayout(pair);
    auto *dates = new QHBoxLayout;
    dates->setSpacing(12);
    const QDateTime issue = Clock::now();
    // Proposes an expiry one year on, falling back to the issue moment if that leaves the valid
    // date range. Qt moves 29 February to the 28th when the target year has no such day.
    const QDateTime expiry = issue.addYears(1).isValid() ? issue.addYears(1) : issue;
    m_issueDate = new OptionalDateField(u"Has issue date"_s, issue, Text::footnote);
    m_expiryDate = new OptionalDateField(u"Has expiry date"_s, expiry, Text::footnote);
    dates->addWidget(m_issueDate, 1, Qt::AlignTop);
    dates->addWidget(m_expiryDate, 1, Qt::AlignTop);
    // Only the expiry date is switched on here; the issue date stays as its field starts out.
    m_expiryDate->setOn(true);
    blocks->addLayout(dates);
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(u"complianceNotes"_s);
    m_notes->setMinimumHeight(60);
    // Lets Tab move on to the next control instead of typing a tab into the notes.
    m_notes->setTabChangesFocus(true);
    ui::setTextStyle(m_notes, Text::body);
    blocks->addWidget(labeled(u"Notes"_s, m_notes));

    m_file = new PickedFileRow;
    m_file->button()->setObjectName(u"complianceChooseFile"_s);
    m_file->nameLabel()->setObjectName(u"complianceFileName"_s);
    m_file->errorLabel()->setObjectName(u"complianceFileError"_s);
    blocks->addWidget(labeled(u"Attachment"_s, m_file));
    // The row owns this label but does not place it, so it is added here, below the attachment
    // row.
    blocks->addWidget(m_file->errorLabel());
    blocks->addStretch();
    RecordFormSheet::stack(this, header, body);
}

QLineEdit *AddComplianceDocumentView::field(const QString &label) const
{
    return RecordFormSheet::fieldLabelled(m_fields, label);
}

VendorComplianceDocument AddComplianceDocumentView::builtDocument() const
{
    // Reads the widgets afresh on each call, so a retry picks up edits made since the failure.
    // Once a record has been stored its id is reused, which makes the result address that record
    // and not a new one.
    VendorComplianceDocument document;
    if (m_storedID)
        document.id = *m_storedID;
    document.docType = VendorComplianceDocType(m_type->currentData().toInt());
    document.customName = m_fields.at(0)->text();
    document.issuingBody = m_fields.at(1)->text();
    document.documentNumber = m_fields.at(2)->text();
    document.issueDate = m_issueDate->date();
    document.expiryDate = m_expiryDate->date();
    document.notes = m_notes->toPlainText();
    // An empty file attaches nothing: no name without content.
    if (m_file->bytes() && !m_file->bytes()->isEmpty()) {
        document.documentData = m_file->bytes();
        document.documentName = m_file->fileName();
    }
    return document;
}

void AddComplianceDocumentView::save()
{
    // Built once per save: the store call and the failure lookup below must use the same document
    // id.
    const VendorComplianceDocument document = builtDocument();
    // Set up before the store is called, so that it is in place when a write fails during the
    // call.
    const AttachmentWriteWatch watch;
    if (m_storedID)
        updateVendorComplianceDocument(m_vm, document, m_contactID);
    else
        addVendorComplianceDocument(m_vm, document, m_contactID);
    // Looks only for a failure of this document's id.
    if (const std::optional<QString> failure = watch.failureFor(document.id)) {
        // The store kept the document with the file's bytes; Save now writes them again into that
        // document rather than adding another.
        m_storedID = document.id;
        // The button now rewrites the stored record, and its text changes from "Add" to match.
        m_save->setText(u"Save"_s);
        m_file->showError(u"Could not save file: "_s + *failure);
        // Leaves the dialog open with its entries, so the user can press the button again or
        // choose another file first.
        return;
    }
    // Reached only when no write failure was reported for this document.
    accept();
}
