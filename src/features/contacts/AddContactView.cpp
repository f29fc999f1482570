#include "features/contacts/AddContactView.h"

#include "app/RightsAlert.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SheetHeader.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/Captioned.h"
#include "app/widgets/RecordFormSheet.h"
#include "app/widgets/SheetRights.h"
#include "features/contacts/AddComplianceDocumentView.h"
#include "store/AppViewModel.h"
#include "store/AttachedDocuments.h"
#include "store/RecordEdits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

using RecordFormSheet::sectionTitle;

QWidget *labeled(const QString &label, QWidget *control)
{
    return captioned(label, control);
}

// The form's fields in order: label, placeholder.
struct FieldSpec {
    const char *label;
    const char *placeholder;
};
constexpr FieldSpec fieldSpecs[] {
    {"First Name", "e.g. John"},
    {"Last Name", "e.g. Smith"},
    {"Company / Organisation", "e.g. Southport Marina"},
    {"Phone", "+1 305 555 0100"},
    {"Mobile", "+1 305 555 0101"},
    {"Email", "name@example.com"},
    {"VHF Channel", "e.g. 16"},
    {"Sat Phone", "+870 ..."},
    {"Website", "https://..."},
    {"Address", "Street address"},
    {"Port / City", "e.g. Miami, FL"},
    {"Country", "e.g. USA"},
};
enum FieldIndex { firstName, lastName, company, phone, mobile, email, vhf, satPhone, website, address, port, country };

} // namespace

AddContactView::AddContactView(AppViewModel &vm, std::optional<ShipContact> editing, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_editing(std::move(editing))
{
    setObjectName(u"addContactView"_s);
    setWindowTitle(isEditing() ? u"Edit Contact"_s : u"Add Contact"_s);
    setFixedSize(580, 580);
    m_vessel = m_editing ? std::optional(m_editing->vesselID) : vm.selectedVesselID();
    QWidget *header = buildHeader();
    QWidget *body = buildBody();
    RecordFormSheet::stack(this, header, body);
    load();
    for (int index : {int(firstName), int(company)})
        connect(m_fields.at(index), &QLineEdit::textChanged, this, [this] { m_save->setEnabled(canSave()); });
    connect(&vm.collection<ShipContact>(), &RecordListModelBase::recordsChanged, this, [this] { refreshDocuments(); });
    m_save->setEnabled(canSave());
    refreshDocuments();
}

QWidget *AddContactView::buildHeader()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    ui::SheetHeader *header = RecordFormSheet::header(this, isEditing() ? u"Edit Contact"_s : u"Add Contact"_s,
        isEditing() ? u"Save"_s : u"Add"_s, isEditing() ? u"person.crop.circle.badge.pencil"_s : u"person.badge.plus"_s,
        vessel ? vessel->name : QString());
    m_favorite = new QCheckBox(u"Favourite"_s, header);
    m_favorite->setObjectName(u"contactFavorite"_s);
    ui::setTextStyle(m_favorite, Text::subheadline.medium());
    connect(m_favorite, &QCheckBox::toggled, this, [this] { refreshFavorite(); });
    header->addAccessory(m_favorite, 8);
    header->cancelButton()->setObjectName(u"contactCancel"_s);
    m_save = header->confirmButton();
    m_save->setObjectName(u"contactSave"_s);
    SheetRights::follow(m_save, m_vm, AppTabPermissionKey::contacts, isEditing());
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    refreshFavorite();
    return header;
}

QWidget *AddContactView::buildBody()
{
    auto *body = new QWidget;
    for (const FieldSpec &spec : fieldSpecs)
        m_fields.append(RecordFormSheet::lineField(QString::fromUtf8(spec.label), QString::fromUtf8(spec.placeholder)));
    const auto labeledField = [this](int index) {
        return labeled(QString::fromUtf8(fieldSpecs[index].label), m_fields.at(index));
    };
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(20);
    const auto pair = [](QWidget *left, QWidget *right) {
        auto *row = new QHBoxLayout;
        row->setSpacing(16);
        row->addWidget(left, 1);
        row->addWidget(right, 1);
        return row;
    };
    m_role = new QComboBox;
    m_role->setObjectName(u"contactRole"_s);
    m_role->setAccessibleName(u"Role"_s);
    for (ContactRole role : allCases<ContactRole>())
        m_role->addItem(ui::symbolIcon(icon(role)), rawValue(role), QVariant::fromValue(int(role)));
    m_role->setCurrentIndex(int(allCases<ContactRole>().indexOf(ContactRole::other)));

    column->addWidget(sectionTitle(u"Contact Information"_s, body));
    column->addLayout(pair(labeledField(firstName), labeledField(lastName)));
    column->addLayout(pair(labeledField(company), labeled(u"Role"_s, m_role)));
    column->addWidget(sectionTitle(u"Communications"_s, body));
    column->addLayout(pair(labeledField(phone), labeledField(mobile)));
    column->addLayout(pair(labeledField(email), labeledField(vhf)));
    column->addLayout(pair(labeledField(satPhone), labeledField(website)));
    column->addWidget(sectionTitle(u"Location"_s, body));
    column->addWidget(labeledField(address));
    column->addLayout(pair(labeledField(port), labeledField(country)));
    column->addWidget(sectionTitle(u"Vendor Compliance"_s, body));
    m_dealer = new QCheckBox(u"Authorized Dealer"_s, body);
    m_dealer->setObjectName(u"contactDealer"_s);
    ui::setTextStyle(m_dealer, Text::body);
    column->addWidget(m_dealer);
    m_documents = new QVBoxLayout;
    m_documents->setSpacing(4);
    column->addLayout(m_documents);
    if (isEditing()) {
        auto *addDocument = new ui::PillButton(u"Add Document"_s, ColorRole::text, ui::Fill::bordered, body);
        addDocument->setObjectName(u"contactAddDocument"_s);
        addDocument->setSymbol(u"plus.circle"_s, 12);
        addDocument->setTextStyle(Text::subheadline.medium());
        addDocument->setAutoDefault(false);
        connect(addDocument, &QPushButton::clicked, this, [this] { presentAddDocument(); });
        column->addWidget(addDocument, 0, Qt::AlignLeft);
    }
    column->addWidget(sectionTitle(u"Notes"_s, body));
    m_notes = RecordFormSheet::notesEditor(u"Additional notes about this contact…"_s, 72, body);
    m_notes->setObjectName(u"contactNotes"_s);
    column->addWidget(m_notes);
    column->addStretch();
    return body;
}

QLineEdit *AddContactView::field(const QString &label) const
{
    return RecordFormSheet::fieldLabelled(m_fields, label);
}

void AddContactView::load()
{
    if (!m_editing)
        return;
    const ShipContact &c = *m_editing;
    const QString values[] {c.firstName, c.lastName, c.company, c.phone, c.mobile, c.email, c.vhfChannel, c.satPhone,
        c.website, c.address, c.port, c.country};
    for (int i = 0; i < m_fields.size(); ++i)
        m_fields.at(i)->setText(values[i]);
    m_role->setCurrentIndex(int(allCases<ContactRole>().indexOf(c.role)));
    m_notes->setPlainText(c.notes);
    m_favorite->setChecked(c.isFavorite);
    m_dealer->setChecked(c.isAuthorizedDealer);
}

QString AddContactView::blankTrimmed(const QString &text)
{
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool AddContactView::canSave() const
{
    return !blankTrimmed(m_fields.at(firstName)->text()).isEmpty()
        || !blankTrimmed(m_fields.at(company)->text()).isEmpty();
}

ShipContact AddContactView::currentContact() const
{
    if (!m_editing)
        return {};
    const ShipContact *stored = m_vm.collection<ShipContact>().find(m_editing->id);
    return stored ? *stored : *m_editing;
}

ShipContact AddContactView::builtContact() const
{
    ShipContact contact = m_editing ? *m_editing : ShipContact::newForVessel(m_vessel.value_or(QUuid()));
    contact.firstName = blankTrimmed(m_fields.at(firstName)->text());
    contact.lastName = blankTrimmed(m_fields.at(lastName)->text());
    contact.company = m_fields.at(company)->text();
    contact.role = ContactRole(m_role->currentData().toInt());
    contact.phone = m_fields.at(phone)->text();
    contact.mobile = m_fields.at(mobile)->text();
    contact.email = m_fields.at(email)->text();
    contact.vhfChannel = m_fields.at(vhf)->text();
    contact.satPhone = m_fields.at(satPhone)->text();
    contact.address = m_fields.at(address)->text();
    contact.port = m_fields.at(port)->text();
    contact.country = m_fields.at(country)->text();
    contact.website = m_fields.at(website)->text();
    contact.notes = m_notes->toPlainText();
    contact.isFavorite = m_favorite->isChecked();
    contact.isAuthorizedDealer = m_dealer->isChecked();
    return contact;
}

void AddContactView::save()
{
    if (!canSave() || !m_vessel)
        return;
    const ShipContact contact = builtContact();
    if (m_editing) {
        // Only the fields changed here go onto the contact as stored now (with the documents
        // added meanwhile); a contact deleted meanwhile stays deleted.
        if (const std::optional<ShipContact> saved
            = RecordEdits::ontoStored(m_vm.collection<ShipContact>(), *m_editing, contact))
            m_vm.updateContact(*saved);
    } else {
        m_vm.addContact(contact);
    }
    accept();
}

void AddContactView::presentAddDocument()
{
    if (!m_editing)
        return;
    if (m_sheet)
        m_sheet->close();
    auto *sheet = new AddComplianceDocumentView(m_vm, currentContact(), this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    sheet->open();
}

void AddContactView::refreshFavorite()
{
    const bool on = m_favorite->isChecked();
    m_favorite->setIcon(ui::symbolIcon(on ? u"star.fill"_s : u"star"_s, on ? ui::Ink(Tint::yellow) : ui::Ink(ColorRole::secondaryText)));
}

void AddContactView::refreshDocuments()
{
    while (QLayoutItem *child = m_documents->takeAt(0)) {
        delete child->widget();
        delete child;
    }
    if (!m_editing) {
        auto *note = new ui::Label(u"Save this contact first, then reopen Edit to attach compliance documents."_s,
            Text::footnote, ColorRole::secondaryText);
        note->setObjectName(u"contactDocumentsNote"_s);
        note->setWordWrap(true);
        m_documents->addWidget(note);
        return;
    }
    const ShipContact contact = currentContact();
    int shown = 0;
    for (const VendorComplianceDocument &document : contact.complianceDocuments) {
        if (document.isArchived)
            continue;
        ++shown;
        auto *row = new QWidget;
        row->setObjectName(u"contactDocumentRow"_s);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(new ui::SymbolLabel(u"doc.text.fill"_s, 12, ColorRole::secondaryText, row));
        auto *name = new ui::Label(document.displayName(), Text::subheadline, ColorRole::text, row);
        name->setTextFormat(Qt::PlainText);
        line->addWidget(name, 1);
        m_documents->addWidget(row);
        // Deleting a document needs the right to delete in the contacts module, as in the detail.
        if (!m_vm.canDelete(AppTabPermissionKey::contacts))
            continue;
        auto *remove = new ui::SymbolButton(u"trash"_s, 11, ColorRole::secondaryText, row);
        remove->setObjectName(u"contactDocumentDelete"_s);
        remove->setToolTip(u"Delete"_s);
        const VendorComplianceDocument target = document;
        const QUuid contactID = contact.id;
        QPointer<AddContactView> self(this);
        connect(remove, &QToolButton::clicked, this, [self, target, contactID] {
            // Deferred: the row that runs this goes with the list it rebuilds.
            QMetaObject::invokeMethod(
                self.data(),
                [self, target, contactID] {
                    if (!self)
                        return;
                    if (!self->m_vm.canDelete(AppTabPermissionKey::contacts)) {
                        RightsAlert::show(self, u"delete compliance documents"_s);
                        return;
                    }
                    deleteVendorComplianceDocument(self->m_vm, target, contactID);
                },
                Qt::QueuedConnection);
        });
        line->addWidget(remove);
    }
    if (shown == 0) {
        auto *none = new ui::Label(u"No compliance documents on file."_s, Text::subheadline, ColorRole::secondaryText);
        none->setObjectName(u"contactNoDocuments"_s);
        m_documents->addWidget(none);
    }
}
