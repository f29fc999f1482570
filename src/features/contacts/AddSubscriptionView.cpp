#include "features/contacts/AddSubscriptionView.h"

#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "app/ui/SheetHeader.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/Captioned.h"
#include "app/widgets/RecordFormSheet.h"
#include "app/widgets/SheetRights.h"
#include "features/contacts/AddContactView.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"
#include "store/RecordEdits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

const QString allVessels = u"All vessels (no specific boat)"_s;

struct FieldSpec {
    const char *label;
    const char *placeholder;
};
constexpr FieldSpec fieldSpecs[] {
    {"Service name *", "e.g. DirecTV, Starlink"},
    {"Provider", "e.g. AT&T, SpaceX"},
    {"Username / Email", "login name"},
    {"Account / Customer #", "subscriber #"},
    {"Login URL", "https://…"},
    {"Recovery email", "owner@example.com"},
    {"Support phone", "1-800-…"},
    {"Cost", nullptr}, // a number field, its example in the user's locale
    {"Currency", "USD"},
};
enum FieldIndex { serviceName, provider, username, accountNumber, loginURL, recoveryEmail, contactPhone, cost, currency };

using RecordFormSheet::sectionTitle;

QWidget *labeled(const QString &label, QWidget *control)
{
    return captioned(label, control, nullptr, Text::footnote, 4);
}

} // namespace

AddSubscriptionView::AddSubscriptionView(AppViewModel &vm, std::optional<SubscriptionAccount> editing, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_editing(std::move(editing))
{
    setObjectName(u"addSubscriptionView"_s);
    setWindowTitle(isEditing() ? u"Edit Subscription"_s : u"New Subscription"_s);
    setFixedSize(620, 720);
    m_renewalValue = Clock::now();
    QWidget *header = buildHeader();
    QWidget *body = buildBody();
    RecordFormSheet::stack(this, header, body);
    load();
    connect(m_fields.at(serviceName), &QLineEdit::textChanged, this, [this] { m_save->setEnabled(canSave()); });
    m_save->setEnabled(canSave());
    refreshVesselMenu();
}

QWidget *AddSubscriptionView::buildHeader()
{
    // Return does not save this form.
    auto *header = new ui::SheetHeader(isEditing() ? u"Edit Subscription"_s : u"New Subscription"_s,
        isEditing() ? u"Save"_s : u"Add"_s, this, ui::SheetHeader::ReturnKey::ignored);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Window);
    header->setTitleStyle(Text::title2.semibold());
    header->setSubtitle(u"No passwords are stored — keep those in your password manager"_s, Text::footnote);
    header->cancelButton()->setObjectName(u"subscriptionCancel"_s);
    m_save = header->confirmButton();
    m_save->setObjectName(u"subscriptionSave"_s);
    SheetRights::follow(m_save, m_vm, AppTabPermissionKey::subscriptions, isEditing());
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    return header;
}

QWidget *AddSubscriptionView::buildBody()
{
    auto *body = new QWidget;
    for (const FieldSpec &spec : fieldSpecs) {
        const QString label = QString::fromUtf8(spec.label);
        if (spec.placeholder) {
            m_fields.append(RecordFormSheet::lineField(label, QString::fromUtf8(spec.placeholder)));
            continue;
        }
        m_cost = new ui::NumberField;
        m_cost->setPlaceholderText(u"e.g. "_s + LocaleFormat::fieldText(19.99));
        m_cost->setAccessibleName(label);
        ui::setTextStyle(m_cost, Text::body);
        m_fields.append(m_cost);
    }
    m_fields.at(currency)->setText(u"USD"_s);
    const auto labeledField = [this](int index) {
        return labeled(QString::fromUtf8(fieldSpecs[index].label), m_fields.at(index));
    };
    const auto row = [](std::initializer_list<QWidget *> blocks) {
        auto *line = new QHBoxLayout;
        line->setSpacing(10);
        for (QWidget *block : blocks)
            line->addWidget(block, 1);
        return line;
    };
    m_category = new QComboBox;
    m_category->setObjectName(u"subscriptionCategory"_s);
    for (SubscriptionCategory category : allCases<SubscriptionCategory>())
        m_category->addItem(ui::symbolIcon(icon(category)), rawValue(category), QVariant::fromValue(int(category)));
    m_category->setCurrentIndex(int(allCases<SubscriptionCategory>().indexOf(SubscriptionCategory::other)));
    m_cycle = new QComboBox;
    m_cycle->setObjectName(u"subscriptionCycle"_s);
    for (BillingCycle cycle : allCases<BillingCycle>())
        m_cycle->addItem(rawValue(cycle), QVariant::fromValue(int(cycle)));
    m_vesselMenu = new QToolButton;
    m_vesselMenu->setObjectName(u"subscriptionVessel"_s);
    m_vesselMenu->setPopupMode(QToolButton::InstantPopup);
    m_vesselMenu->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_vesselMenu->setMenu(new QMenu(m_vesselMenu));
    m_vesselMenu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setTextStyle(m_vesselMenu, Text::subheadline);

    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    column->addWidget(sectionTitle(u"Identity"_s, body));
    column->addLayout(row({labeledField(serviceName), labeledField(provider)}));
    column->addLayout(row({labeled(u"Category"_s, m_category), labeled(u"Vessel"_s, m_vesselMenu)}));
    column->addWidget(sectionTitle(u"Login"_s, body));
    column->addLayout(row({labeledField(username), labeledField(accountNumber)}));
    column->addWidget(labeledField(loginURL));
    column->addLayout(row({labeledField(recoveryEmail), labeledField(contactPhone)}));
    m_mfaNotes = RecordFormSheet::notesEditor(
        u"e.g. 'Backup codes in 1Password vault Corvanta', 'Authenticator on owner's phone'"_s, 68);
    m_mfaNotes->setObjectName(u"subscriptionMfaNotes"_s);
    column->addWidget(labeled(u"MFA / Recovery notes"_s, m_mfaNotes));
    column->addWidget(sectionTitle(u"Billing"_s, body));
    column->addLayout(row({labeledField(cost), labeledField(currency), labeled(u"Cycle"_s, m_cycle)}));

    auto *renewal = new QWidget;
    auto *renewalRow = new QHBoxLayout(renewal);
    renewalRow->setContentsMargins(0, 0, 0, 0);
    m_hasRenewal = new QCheckBox(renewal);
    m_hasRenewal->setObjectName(u"subscriptionHasRenewal"_s);
    m_hasRenewal->setAccessibleName(u"Renewal date"_s);
    renewalRow->addWidget(m_hasRenewal);
    m_renewal = new QDateEdit(renewal);
    m_renewal->setCalendarPopup(true);
    m_renewal->setAccessibleName(u"Renewal date"_s);
    renewalRow->addWidget(m_renewal);
    m_notTracked = new ui::Label(u"Not tracked"_s, Text::subheadline, ColorRole::secondaryText, renewal);
    renewalRow->addWidget(m_notTracked);
    renewalRow->addStretch();
    const auto showRenewal = [this] {
        m_renewal->setVisible(m_hasRenewal->isChecked());
        m_notTracked->setVisible(!m_hasRenewal->isChecked());
        const QSignalBlocker blocker(m_renewal);
        m_renewal->setDate(m_renewalValue.toTimeZone(Clock::timeZone()).date());
    };
    connect(m_hasRenewal, &QCheckBox::toggled, this, showRenewal);
    connect(m_renewal, &QDateEdit::userDateChanged, this, [this](const QDate &picked) {
        m_renewalValue = QDateTime(picked, m_renewalValue.toTimeZone(Clock::timeZone()).time(), Clock::timeZone());
    });
    showRenewal();
    column->addWidget(labeled(u"Renewal date"_s, renewal));
    column->addWidget(sectionTitle(u"Notes"_s, body));
    m_notes = RecordFormSheet::notesEditor(u"Additional notes…"_s, 102);
    m_notes->setObjectName(u"subscriptionNotes"_s);
    column->addWidget(m_notes);
    column->addStretch();
    return body;
}

QLineEdit *AddSubscriptionView::field(const QString &label) const
{
    return RecordFormSheet::fieldLabelled(m_fields, label);
}

void AddSubscriptionView::load()
{
    if (!m_editing) {
        m_vessel = m_vm.selectedVesselID();
        return;
    }
    const SubscriptionAccount &a = *m_editing;
    m_fields.at(serviceName)->setText(a.serviceName);
    m_fields.at(provider)->setText(a.provider);
    m_category->setCurrentIndex(int(allCases<SubscriptionCategory>().indexOf(a.category)));
    m_vessel = a.vesselID;
    m_fields.at(username)->setText(a.username);
    m_fields.at(accountNumber)->setText(a.accountNumber);
    m_fields.at(loginURL)->setText(a.loginURL);
    m_fields.at(recoveryEmail)->setText(a.recoveryEmail);
    m_mfaNotes->setPlainText(a.mfaNotes);
    m_cost->setValue(a.monthlyCost);
    m_fields.at(currency)->setText(a.currency);
    m_cycle->setCurrentIndex(int(allCases<BillingCycle>().indexOf(a.billingCycle)));
    if (a.renewalDate) {
        m_renewalValue = *a.renewalDate;
        m_hasRenewal->setChecked(true);
    }
    m_fields.at(contactPhone)->setText(a.contactPhone);
    m_notes->setPlainText(a.notes);
}

bool AddSubscriptionView::canSave() const
{
    return !m_fields.at(serviceName)->text().isEmpty();
}

QString AddSubscriptionView::vesselLabel() const
{
    if (!m_vessel)
        return allVessels;
    for (const Vessel &vessel : m_vm.vessels()) {
        if (vessel.id == *m_vessel)
            return vessel.name;
    }
    return u"—"_s;
}

void AddSubscriptionView::setVessel(std::optional<QUuid> vessel)
{
    m_vessel = vessel;
    refreshVesselMenu();
}

void AddSubscriptionView::refreshVesselMenu()
{
    m_vesselMenu->setText(vesselLabel());
    QMenu *menu = m_vesselMenu->menu();
    menu->clear();
    menu->addAction(allVessels, this, [this] { setVessel(std::nullopt); });
    for (const Vessel &vessel : m_vm.vessels()) {
        const QUuid id = vessel.id;
        menu->addAction(vessel.name, this, [this, id] { setVessel(id); });
    }
}

SubscriptionAccount AddSubscriptionView::builtAccount() const
{
    SubscriptionAccount account;
    if (m_editing) {
        account = *m_editing;
    } else {
        account.id = QUuid::createUuid();
        account.isArchived = false;
        account.dateAdded = Clock::now();
    }
    account.serviceName = AddContactView::blankTrimmed(m_fields.at(serviceName)->text());
    account.provider = m_fields.at(provider)->text();
    account.category = SubscriptionCategory(m_category->currentData().toInt());
    account.vesselID = m_vessel;
    account.username = m_fields.at(username)->text();
    account.accountNumber = m_fields.at(accountNumber)->text();
    account.loginURL = m_fields.at(loginURL)->text();
    account.recoveryEmail = m_fields.at(recoveryEmail)->text();
    account.mfaNotes = m_mfaNotes->toPlainText();
    // A cost left as shown keeps the stored value, unrounded.
    account.monthlyCost = m_cost->value();
    const QString currencyText = m_fields.at(currency)->text();
    account.currency = currencyText.isEmpty() ? u"USD"_s : currencyText;
    account.billingCycle = BillingCycle(m_cycle->currentData().toInt());
    account.renewalDate = m_hasRenewal->isChecked() ? std::optional(m_renewalValue) : std::nullopt;
    account.contactPhone = m_fields.at(contactPhone)->text();
    account.notes = m_notes->toPlainText();
    return account;
}

void AddSubscriptionView::save()
{
    if (!canSave() || ui::NumberField::refusesSave(this))
        return;
    const SubscriptionAccount account = builtAccount();
    if (m_editing) {
        // Only the fields changed here go onto the account as stored now; an account deleted
        // meanwhile stays deleted.
        if (const std::optional<SubscriptionAccount> saved
            = RecordEdits::ontoStored(m_vm.collection<SubscriptionAccount>(), *m_editing, account))
            m_vm.updateSubscription(*saved);
    } else {
        m_vm.addSubscription(account);
    }
    accept();
}
