/*
 * Builds the sheet that adds a crew member or edits one, with m_editing deciding which. The
 * constructor seeds the dates, builds the seven folding sections, fills them through load() when
 * editing, and only then folds them. Text, country, masked and date inputs are registered in maps;
 * the binding tables tie their keys to CrewMember fields, and load() and builtMember() walk the
 * same tables in opposite directions. save() checks names, amounts and vessel before it builds the
 * member and passes it to the view model, and edits go through a merge with the member as stored
 * at that time.
 */
#include "features/crew/AddCrewView.h"

#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/SheetRights.h"
#include "features/crew/CountryMenu.h"
#include "features/crew/CrewRules.h"
#include "features/crew/SensitiveFields.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"
#include "store/RecordEdits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

constexpr int labelWidth = 150;
const QString samplePhone = u"+1 555 000 0000"_s;
const QString sampleEmail = u"name@example.com"_s;

// A field row: the title right-aligned in its column, then the controls.
QWidget *fieldRow(const QString &title, QList<QWidget *> controls, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto *label = new ui::Label(title, Text::subheadline.medium(), ColorRole::secondaryText, row);
    label->setTextFormat(Qt::PlainText);
    label->setFixedWidth(labelWidth);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(label);
    for (QWidget *control : controls) {
        control->setParent(row);
        // A control of fixed width gets no stretch and the others share the rest. In an amount row
        // the currency label stays narrow while the number field grows; in a date row an empty
        // filler takes the space beside the picker.
        line->addWidget(control, control->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed ? 0 : 1);
    }
    return row;
}

// Fills a combo box from allCases<E>() with each value kept as item data, which pickedValue() and
// pick() rely on. The caller names E explicitly, as a lambda gives the compiler nothing to deduce
// it from. Without a symbol function the entries have no icon. The first entry is selected until
// pick() chooses another.
template <typename E>
QComboBox *enumPicker(const std::function<QString(E)> &text, const std::function<QString(E)> &symbol = {})
{
    auto *picker = new QComboBox;
    for (E value : allCases<E>()) {
        if (symbol)
            picker->addItem(ui::symbolIcon(symbol(value), ColorRole::secondaryText), text(value), int(value));
        else
            picker->addItem(text(value), int(value));
    }
    return picker;
}

// Goes by item data, not by index, so the order of the entries is free. With nothing selected the
// data is invalid, toInt() gives 0 and the result is the enum's value 0.
template <typename E>
E pickedValue(const QComboBox *picker)
{
    return E(picker->currentData().toInt());
}

// A value the box does not list makes findData() return -1, which clears the selection.
template <typename E>
void pick(QComboBox *picker, E value)
{
    picker->setCurrentIndex(picker->findData(int(value)));
}

} // namespace

AddCrewView::AddCrewView(AppViewModel &vm, std::optional<CrewMember> editing, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_editing(std::move(editing))
{
    setObjectName(u"addCrewView"_s);
    setWindowTitle(isEditing() ? u"Edit Crew Member"_s : u"Add Crew Member"_s);
    setFixedSize(580, 720);
    // An edited member brings its own vessel. A new one takes the vessel selected as the sheet
    // opens, which may be none; builtMember() and save() then look at the selection again.
    m_vessel = m_editing ? std::optional(m_editing->vesselID) : vm.selectedVesselID();
    const QDateTime now = Clock::now();
    // Seeds each date before the sections are built, because addDate() shows the seeded value in
    // its picker. A date switched on and left alone is therefore saved as the moment the sheet
    // opened.
    for (OptionalDate date : {OptionalDate::embark, OptionalDate::birth, OptionalDate::passport, OptionalDate::license,
             OptionalDate::seafarer, OptionalDate::hire, OptionalDate::separation})
        m_dates[date].value = now;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(new ui::Divider(this));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    auto *sections = new QVBoxLayout(body);
    sections->setContentsMargins(18, 18, 18, 18);
    sections->setSpacing(14);
    const auto build = [&](Section section, const QString &symbol, const QString &title,
                           void (AddCrewView::*fill)(QVBoxLayout *)) {
        QWidget *content = addSection(sections, section, symbol, title);
        (this->*fill)(static_cast<QVBoxLayout *>(content->layout()));
    };
    build(Section::basic, u"person"_s, u"Basic Info"_s, &AddCrewView::buildBasic);
    build(Section::demographics, u"calendar.badge.clock"_s, u"Demographics"_s, &AddCrewView::buildDemographics);
    build(Section::identification, u"person.text.rectangle"_s, u"Identification"_s, &AddCrewView::buildIdentification);
    build(Section::employment, u"briefcase"_s, u"Employment"_s, &AddCrewView::buildEmployment);
    build(Section::address, u"house"_s, u"Home Address"_s, &AddCrewView::buildAddress);
    build(Section::nextOfKin, u"person.2"_s, u"Next of Kin"_s, &AddCrewView::buildNextOfKin);
    build(Section::banking, u"creditcard"_s, u"Banking (sensitive)"_s, &AddCrewView::buildBanking);
    sections->addStretch();
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    column->addWidget(new ui::Divider(this));
    column->addWidget(buildActionBar());

    // Comes after every builder, since load() looks up inputs by key and uses them without a null
    // check, and before the name fields are wired to the save button, so filling them does not run
    // that handler.
    if (m_editing)
        load(*m_editing);
    // addSection() records a section as closed but leaves its content visible. These calls bring
    // flag, content and chevron into agreement, and only the first section starts open.
    setOpen(Section::basic, true);
    for (Section section : {Section::demographics, Section::identification, Section::employment, Section::address,
             Section::nextOfKin, Section::banking})
        setOpen(section, false);
    for (const QString &key : {u"firstName"_s, u"lastName"_s})
        connect(m_fields.value(key), &QLineEdit::textChanged, this, [this] { m_save->setEnabled(canSave()); });
    // The handlers above react to later typing only. This sets the starting state: disabled for a
    // new member, enabled for an edited one with a first or last name.
    m_save->setEnabled(canSave());
    SheetRights::follow(m_save, m_vm, AppTabPermissionKey::crew, isEditing());
}

QWidget *AddCrewView::buildHeader()
{
    auto *header = new QWidget(this);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(18, 18, 18, 18);
    row->setSpacing(8);
    row->addWidget(new ui::SymbolLabel(u"person.text.rectangle"_s, 16, ColorRole::accentText, header));
    row->addWidget(new ui::Label(
        isEditing() ? u"Edit Crew Member"_s : u"Add Crew Member"_s, Text::headline, ColorRole::text, header));
    row->addStretch();
    auto *close = new ui::SymbolButton(u"xmark.circle.fill"_s, 16, ColorRole::placeholder, header);
    close->setObjectName(u"crewFormClose"_s);
    close->setToolTip(u"Close"_s);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
    return header;
}

QWidget *AddCrewView::buildActionBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(18, 18, 18, 18);
    row->setSpacing(10);
    // The button is created only for an edit by a user whose rights allow deleting crew, and that
    // right is read once, as the bar is built.
    if (isEditing() && m_vm.canDelete(AppTabPermissionKey::crew)) {
        m_remove = new ui::PillButton(u"Remove"_s, ui::Tint::red, ui::Fill::tinted, bar);
        m_remove->setObjectName(u"crewRemove"_s);
        m_remove->setSymbol(u"trash"_s);
        connect(m_remove, &QPushButton::clicked, this, [this] { removeMember(); });
        row->addWidget(m_remove);
    }
    row->addStretch();
    auto *cancel = new ui::PillButton(u"Cancel"_s, ColorRole::secondaryText, ui::Fill::tinted, bar);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    m_save = new ui::PillButton(isEditing() ? u"Save Changes"_s : u"Add Crew"_s, ColorRole::accent, ui::Fill::solid, bar);
    m_save->setObjectName(u"crewSave"_s);
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    row->addWidget(m_save);
    return bar;
}

// Adds a folding block: a flat button as header, the content below it and a divider. The returned
// content widget is what the builders fill. It is also recorded in m_sections, where setOpen(),
// sectionContent() and save() find it.
QWidget *AddCrewView::addSection(QVBoxLayout *column, Section section, const QString &symbol, const QString &title)
{
    auto *box = new QWidget;
    auto *stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    auto *header = new QPushButton(box);
    header->setFlat(true);
    header->setCursor(Qt::PointingHandCursor);
    header->setObjectName(u"crewSection_"_s + title);
    header->setAccessibleName(title);
    auto *line = new QHBoxLayout(header);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(6);
    auto *chevron = new ui::SymbolLabel(u"chevron.right"_s, 10, ColorRole::secondaryText, header);
    line->addWidget(chevron);
    line->addWidget(new ui::SymbolLabel(symbol, 11, ColorRole::accentText, header));
    line->addWidget(new ui::Label(title, Text::subheadline.semibold(), ColorRole::text, header));
    line->addStretch();
    header->setMinimumHeight(24);
    stack->addWidget(header);
    auto *content = new QWidget(box);
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(4, 0, 0, 0);
    rows->setSpacing(10);
    stack->addWidget(content);
    auto *divider = new ui::Divider(box);
    stack->addWidget(divider);
    m_sections[section] = {content, chevron, false};
    connect(header, &QPushButton::clicked, this, [this, section] { setOpen(section, !isOpen(section)); });
    column->addWidget(box);
    return content;
}

bool AddCrewView::isOpen(Section section) const
{
    return m_sections.value(section).open;
}

// The one place that changes a section's state after it is registered, so flag, content and
// chevron move together. The section must have been registered by addSection(), as its content is
// used unchecked.
void AddCrewView::setOpen(Section section, bool open)
{
    SectionParts &parts = m_sections[section];
    parts.open = open;
    parts.content->setVisible(open);
    static_cast<ui::SymbolLabel *>(parts.chevron)->setRotation(open ? 90 : 0);
    // Masked numbers start masked whenever their section is shown again.
    if (open) {
        for (SensitiveField *field : m_sensitive) {
            // Only numbers inside this section are masked again: opening the bank section covers
            // its four numbers and leaves the tax number as it is.
            if (parts.content->isAncestorOf(field))
                field->setRevealed(false);
        }
    }
}

QWidget *AddCrewView::sectionContent(Section section) const
{
    return m_sections.value(section).content;
}

// The key does three jobs: with the prefix it is the object name (phone becomes crew_phone), it
// finds the edit in m_fields, and it must match an entry in textBindings for the text to be loaded
// and saved.
QLineEdit *AddCrewView::addText(QVBoxLayout *rows, const QString &key, const QString &title, const QString &placeholder)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(u"crew_"_s + key);
    edit->setPlaceholderText(placeholder);
    m_fields.insert(key, edit);
    rows->addWidget(fieldRow(title, {edit}, rows->parentWidget()));
    return edit;
}

CountryMenu *AddCrewView::addCountry(QVBoxLayout *rows, const QString &key, const QString &title, const QString &placeholder)
{
    auto *menu = new CountryMenu(placeholder);
    menu->setObjectName(u"crew_"_s + key);
    // It paints the country it holds itself: what it chooses is named for those who cannot see it.
    menu->setAccessibleName(title);
    m_countries.insert(key, menu);
    rows->addWidget(fieldRow(title, {menu}, rows->parentWidget()));
    return menu;
}

// The title stands before the row, while the label goes to the field itself; the two may differ,
// as with Routing # and Routing Number. The field is kept in m_sensitive, which setOpen() walks to
// mask the values and which load() and builtMember() read.
SensitiveField *AddCrewView::addSensitive(
    QVBoxLayout *rows, const QString &key, const QString &title, const QString &label, const QString &placeholder)
{
    auto *field = new SensitiveField(label, placeholder, 4);
    field->setObjectName(u"crew_"_s + key);
    m_sensitive.insert(key, field);
    rows->addWidget(fieldRow(title, {field}, rows->parentWidget()));
    return field;
}

// Adds two rows: a checkbox that says whether the date exists and, hidden until it is checked, the
// picker. Expects the constructor to have put a value for this date in m_dates. The picker's day
// is set before its handler is connected, so the seeded moment stays untouched.
void AddCrewView::addDate(QVBoxLayout *rows, OptionalDate date, const QString &title, const QString &toggle)
{
    DateRow &parts = m_dates[date];
    parts.toggle = new QCheckBox(toggle);
    rows->addWidget(fieldRow(title, {parts.toggle}, rows->parentWidget()));
    parts.picker = new QDateEdit;
    parts.picker->setCalendarPopup(true);
    parts.picker->setDisplayFormat(LocaleFormat::dateFormat());
    parts.picker->setDate(parts.value.toTimeZone(Clock::timeZone()).date());
    parts.picker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *filler = new QWidget;
    parts.row = fieldRow(QString(), {parts.picker, filler}, rows->parentWidget());
    parts.row->hide();
    rows->addWidget(parts.row);
    connect(parts.toggle, &QCheckBox::toggled, this, [this, date](bool on) {
        m_dates[date].row->setVisible(on);
        // The reason belongs to the separation date and is shown and hidden with it. Its row is
        // created after this date row, hence the null check.
        if (date == OptionalDate::separation && m_separationReasonRow)
            m_separationReasonRow->setVisible(on);
    });
    connect(parts.picker, &QDateEdit::dateChanged, this, [this, date](QDate day) {
        DateRow &row = m_dates[date];
        // The day changes; the moment of the day the date held stays.
        const QDateTime local = row.value.toTimeZone(Clock::timeZone());
        row.value = QDateTime(day, local.time(), Clock::timeZone());
    });
}

// First and last name share one line, so they are built by hand and must be put in m_fields here;
// the constructor, canSave() and the loops over textBindings look for them there.
void AddCrewView::buildBasic(QVBoxLayout *rows)
{
    auto *first = new QLineEdit;
    first->setPlaceholderText(u"First"_s);
    first->setObjectName(u"crew_firstName"_s);
    auto *last = new QLineEdit;
    last->setPlaceholderText(u"Last"_s);
    last->setObjectName(u"crew_lastName"_s);
    m_fields.insert(u"firstName"_s, first);
    m_fields.insert(u"lastName"_s, last);
    auto *names = new QWidget(rows->parentWidget());
    auto *line = new QHBoxLayout(names);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(fieldRow(u"First Name"_s, {first}, names), 1);
    line->addWidget(fieldRow(u"Last Name"_s, {last}, names), 1);
    rows->addWidget(names);
    m_role = enumPicker<CrewRole>([](CrewRole r) { return rawValue(r); }, [](CrewRole r) { return icon(r); });
    pick(m_role, CrewRole::deckhand);
    rows->addWidget(fieldRow(u"Role"_s, {m_role}, rows->parentWidget()));
    addCountry(rows, u"nationality"_s, u"Nationality"_s, u"Country"_s);
    addText(rows, u"phone"_s, u"Phone"_s, samplePhone);
    addText(rows, u"email"_s, u"Email"_s, sampleEmail);
    addText(rows, u"emergencyName"_s, u"Emergency Contact"_s, u"Name"_s);
    addText(rows, u"emergencyPhone"_s, u"Emergency Phone"_s, samplePhone);
    addDate(rows, OptionalDate::embark, u"Embark Date"_s, u"Set embark date"_s);
    m_active = new QCheckBox(u"Active crew member"_s);
    m_active->setChecked(true);
    rows->addWidget(fieldRow(u"Status"_s, {m_active}, rows->parentWidget()));
    addText(rows, u"notes"_s, u"Notes"_s, u"Any additional notes…"_s);
}

void AddCrewView::buildDemographics(QVBoxLayout *rows)
{
    addDate(rows, OptionalDate::birth, u"Date of Birth"_s, u"Set DOB"_s);
    addText(rows, u"placeOfBirth"_s, u"Place of Birth"_s, u"City, country"_s);
    m_marital = enumPicker<CrewMaritalStatus>([](CrewMaritalStatus s) { return displayName(s); });
    rows->addWidget(fieldRow(u"Marital Status"_s, {m_marital}, rows->parentWidget()));
    addText(rows, u"gender"_s, u"Gender"_s, u"Optional"_s);
}

void AddCrewView::buildIdentification(QVBoxLayout *rows)
{
    QWidget *parent = rows->parentWidget();
    addCountry(rows, u"passportCountry"_s, u"Passport Country"_s, u"Issuing country"_s);
    addText(rows, u"passportNumber"_s, u"Passport Number"_s, u"Number"_s);
    addDate(rows, OptionalDate::passport, u"Passport Expiry"_s, u"Set expiry"_s);
    rows->addWidget(new ui::Divider(parent));
    addText(rows, u"driverLicenseNumber"_s, u"Driver's License #"_s, u"Number"_s);
    addText(rows, u"driverLicenseState"_s, u"DL Issuing State"_s, u"e.g. FL"_s);
    addDate(rows, OptionalDate::license, u"DL Expiry"_s, u"Set expiry"_s);
    rows->addWidget(new ui::Divider(parent));
    CountryMenu *residence = addCountry(rows, u"taxIdCountry"_s, u"Tax ID Country"_s, u"Tax residence"_s);
    connect(residence, &CountryMenu::chosen, this, [this](const QString &value) { taxResidenceChanged(value); });
    m_taxType = enumPicker<CrewTaxIDType>([](CrewTaxIDType t) { return label(t); });
    // Picked before the handler below is connected, since refreshTaxTitle() needs m_taxTitle and
    // the number field, which do not exist yet.
    pick(m_taxType, CrewTaxIDType::other);
    rows->addWidget(fieldRow(u"Tax ID Type"_s, {m_taxType}, parent));
    SensitiveField *number = addSensitive(rows, u"taxIdNumber"_s, QString(), QString(), u"Number"_s);
    // fieldRow() creates the title label as a direct child of the row, so the search from the
    // field's parent finds that label.
    m_taxTitle = number->parentWidget()->findChild<ui::Label *>();
    connect(m_taxType, &QComboBox::currentIndexChanged, this, [this] { refreshTaxTitle(); });
    refreshTaxTitle();
    rows->addWidget(new ui::Divider(parent));
    addText(rows, u"seafarerIdNumber"_s, u"Seafarer's ID"_s, u"MLC card / SID number"_s);
    addDate(rows, OptionalDate::seafarer, u"Seafarer ID Expiry"_s, u"Set expiry"_s);
}

// Keeps the row title and the field's own label equal to the name of the selected type. Runs once
// while the section is built and again whenever the type changes, whether by the user, load() or
// taxResidenceChanged().
void AddCrewView::refreshTaxTitle()
{
    const QString text = label(pickedValue<CrewTaxIDType>(m_taxType));
    m_taxTitle->setText(text);
    m_sensitive.value(u"taxIdNumber"_s)->setLabel(text);
}

void AddCrewView::taxResidenceChanged(const QString &country)
{
    // A number already typed keeps the type it was typed for.
    if (!m_sensitive.value(u"taxIdNumber"_s)->value().isEmpty())
        return;
    pick(m_taxType, defaultTaxIDTypeForCountry(country));
}

void AddCrewView::buildEmployment(QVBoxLayout *rows)
{
    QWidget *parent = rows->parentWidget();
    addDate(rows, OptionalDate::hire, u"Date of Hire"_s, u"Set hire date"_s);
    m_employmentType = enumPicker<CrewEmploymentType>([](CrewEmploymentType t) { return label(t); });
    rows->addWidget(fieldRow(u"Employment Type"_s, {m_employmentType}, parent));
    m_employmentStatus = enumPicker<CrewEmploymentStatus>([](CrewEmploymentStatus s) { return displayName(s); });
    rows->addWidget(fieldRow(u"Status"_s, {m_employmentStatus}, parent));
    // Both amounts are registered twice: in m_fields as plain line edits and in m_amounts as
    // number fields, whose parsed value amount() reads. They have no entry in textBindings, so the
    // text loops of load() and builtMember() pass them by.
    for (const auto &[key, title] : {std::pair(u"dayRate"_s, u"Day Rate"_s), std::pair(u"annualSalary"_s, u"Annual Salary"_s)}) {
        auto *edit = new ui::NumberField;
        edit->setObjectName(u"crew_"_s + key);
        edit->setPlaceholderText(u"0"_s);
        m_fields.insert(key, edit);
        m_amounts.insert(key, edit);
        auto *unit = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText);
        unit->setTextFormat(Qt::PlainText);
        unit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        m_currencyLabels.append(unit);
        rows->addWidget(fieldRow(title, {edit, unit}, parent));
        const QString name = key;
        // textEdited comes from typing and not from setting text in code, so filling the form in
        // load() does not count as a change. amount() depends on this distinction.
        connect(edit, &QLineEdit::textEdited, this, [this, name] { m_amountTouched[name] = true; });
    }
    QLineEdit *currency = addText(rows, u"currency"_s, u"Currency"_s, u"USD"_s);
    // Set before the connection, so the labels get their first text from the explicit
    // refreshCurrency() below. Without that call they would stay empty until the currency text
    // changed.
    currency->setText(u"USD"_s);
    connect(currency, &QLineEdit::textChanged, this, [this] { refreshCurrency(); });
    refreshCurrency();
    rows->addWidget(new ui::Divider(parent));
    addDate(rows, OptionalDate::separation, u"Separation Date"_s, u"Set separation date"_s);
    addText(rows, u"separationReason"_s, u"Separation Reason"_s, u"Reason"_s);
    // The edit's parent is the whole row with its title, so hiding it hides both. It starts hidden
    // like the picker row, and the separation checkbox shows it.
    m_separationReasonRow = m_fields.value(u"separationReason"_s)->parentWidget();
    m_separationReasonRow->hide();
}

void AddCrewView::refreshCurrency()
{
    for (ui::Label *unit : std::as_const(m_currencyLabels))
        unit->setText(m_fields.value(u"currency"_s)->text());
}

void AddCrewView::buildAddress(QVBoxLayout *rows)
{
    addText(rows, u"homeStreet"_s, u"Street"_s, u"Street"_s);
    addText(rows, u"homeCity"_s, u"City"_s, u"City"_s);
    addText(rows, u"homeState"_s, u"State / Region"_s, u"State"_s);
    addText(rows, u"homePostal"_s, u"Postal Code"_s, u"ZIP / Postal"_s);
    addCountry(rows, u"homeCountry"_s, u"Country"_s, u"Country"_s);
}

// The key prefix keeps these apart from the member's own phone and email, as the text fields of
// all sections share the one map m_fields.
void AddCrewView::buildNextOfKin(QVBoxLayout *rows)
{
    addText(rows, u"nokName"_s, u"Name"_s, u"Full name"_s);
    addText(rows, u"nokRelationship"_s, u"Relationship"_s, u"e.g. Spouse, Parent"_s);
    addText(rows, u"nokPhone"_s, u"Phone"_s, samplePhone);
    addText(rows, u"nokEmail"_s, u"Email"_s, sampleEmail);
    addText(rows, u"nokAddress"_s, u"Address"_s, u"Full address"_s);
}

void AddCrewView::buildBanking(QVBoxLayout *rows)
{
    addText(rows, u"bankAccountHolder"_s, u"Account Holder"_s, u"Name on account"_s);
    addText(rows, u"bankName"_s, u"Bank Name"_s, u"Bank"_s);
    addSensitive(rows, u"bankAccountNumber"_s, u"Account Number"_s, u"Account Number"_s, u"Account"_s);
    addSensitive(rows, u"bankRoutingNumber"_s, u"Routing #"_s, u"Routing Number"_s, u"Routing / Sort code"_s);
    addSensitive(rows, u"bankSwift"_s, u"SWIFT / BIC"_s, u"SWIFT"_s, u"International SWIFT/BIC"_s);
    addSensitive(rows, u"bankIban"_s, u"IBAN"_s, u"IBAN"_s, u"IBAN"_s);
}

QCheckBox *AddCrewView::dateSwitch(OptionalDate date) const
{
    return m_dates.value(date).toggle;
}

QDateEdit *AddCrewView::datePicker(OptionalDate date) const
{
    return m_dates.value(date).picker;
}

namespace {
// The text members of the form with the member field each one edits.
struct TextBinding {
    const char *key;
    QString CrewMember::*field;
};
// Each key here must have been registered in m_fields, as load() and builtMember() use the result
// of the lookup without a null check. A new text field needs both an addText() call and an entry
// here: without the entry it would appear in the form but be neither loaded nor saved.
constexpr TextBinding textBindings[] = {{"firstName", &CrewMember::firstName}, {"lastName", &CrewMember::lastName},
    {"phone", &CrewMember::phone}, {"email", &CrewMember::email}, {"emergencyName", &CrewMember::emergencyName},
    {"emergencyPhone", &CrewMember::emergencyPhone}, {"notes", &CrewMember::notes},
    {"placeOfBirth", &CrewMember::placeOfBirth}, {"gender", &CrewMember::gender},
    {"passportNumber", &CrewMember::passportNumber}, {"driverLicenseNumber", &CrewMember::driverLicenseNumber},
    {"driverLicenseState", &CrewMember::driverLicenseState}, {"seafarerIdNumber", &CrewMember::seafarerIdNumber},
    {"currency", &CrewMember::currency}, {"separationReason", &CrewMember::separationReason},
    {"homeStreet", &CrewMember::homeStreet}, {"homeCity", &CrewMember::homeCity},
    {"homeState", &CrewMember::homeState}, {"homePostal", &CrewMember::homePostal},
    {"nokName", &CrewMember::nokName}, {"nokRelationship", &CrewMember::nokRelationship},
    {"nokPhone", &CrewMember::nokPhone}, {"nokEmail", &CrewMember::nokEmail},
    {"nokAddress", &CrewMember::nokAddress}, {"bankAccountHolder", &CrewMember::bankAccountHolder},
    {"bankName", &CrewMember::bankName}};
constexpr TextBinding countryBindings[] = {{"nationality", &CrewMember::nationality},
    {"passportCountry", &CrewMember::passportCountry}, {"taxIdCountry", &CrewMember::taxIdCountry},
    {"homeCountry", &CrewMember::homeCountry}};
constexpr TextBinding sensitiveBindings[] = {{"taxIdNumber", &CrewMember::taxIdNumber},
    {"bankAccountNumber", &CrewMember::bankAccountNumber}, {"bankRoutingNumber", &CrewMember::bankRoutingNumber},
    {"bankSwift", &CrewMember::bankSwift}, {"bankIban", &CrewMember::bankIban}};
struct DateBinding {
    AddCrewView::OptionalDate date;
    std::optional<QDateTime> CrewMember::*field;
};
// Covers each date that has a row in the form. The disembark date has none, so an edit carries it
// over and a new member starts without it.
constexpr DateBinding dateBindings[] = {{AddCrewView::OptionalDate::embark, &CrewMember::embarkDate},
    {AddCrewView::OptionalDate::birth, &CrewMember::dateOfBirth},
    {AddCrewView::OptionalDate::passport, &CrewMember::passportExpiry},
    {AddCrewView::OptionalDate::license, &CrewMember::driverLicenseExpiry},
    {AddCrewView::OptionalDate::seafarer, &CrewMember::seafarerIdExpiry},
    {AddCrewView::OptionalDate::hire, &CrewMember::dateOfHire},
    {AddCrewView::OptionalDate::separation, &CrewMember::separationDate}};
} // namespace

void AddCrewView::load(const CrewMember &member)
{
    for (const TextBinding &binding : textBindings)
        m_fields.value(QString::fromLatin1(binding.key))->setText(member.*binding.field);
    for (const TextBinding &binding : countryBindings)
        m_countries.value(QString::fromLatin1(binding.key))->setValue(member.*binding.field);
    for (const TextBinding &binding : sensitiveBindings)
        m_sensitive.value(QString::fromLatin1(binding.key))->setValue(member.*binding.field);
    for (const DateBinding &binding : dateBindings) {
        // A date the member lacks leaves its row as built: unchecked, hidden and holding the
        // seeded moment as the default.
        if (const std::optional<QDateTime> &date = member.*binding.field) {
            DateRow &row = m_dates[binding.date];
            // Set before the picker, because the picker's handler takes the time of day from this
            // value.
            row.value = *date;
            row.picker->setDate(date->toTimeZone(Clock::timeZone()).date());
            row.value = *date; // the picker's change kept the time; keep the stored moment exactly
            row.toggle->setChecked(true);
        }
    }
    // The text loop has just written an empty currency over the default USD, so the default is put
    // back.
    if (member.currency.isEmpty())
        m_fields.value(u"currency"_s)->setText(u"USD"_s);
    // An amount above 0 shows as stored; any other shows empty.
    const auto shown = [](double amount) { return amount > 0 ? std::optional(amount) : std::nullopt; };
    m_amounts.value(u"dayRate"_s)->setValue(shown(member.dayRate));
    m_amounts.value(u"annualSalary"_s)->setValue(shown(member.annualSalary));
    pick(m_role, member.role);
    pick(m_marital, member.maritalStatus);
    // Comes after the country and number are loaded, so the stored type is the one left selected,
    // even where it differs from the default type for that country.
    pick(m_taxType, member.taxIdType);
    pick(m_employmentType, member.employmentType);
    pick(m_employmentStatus, member.employmentStatus);
    m_active->setChecked(member.isActive);
}

// One of the two names is enough: only a last name enables the button. save() asks again, so the
// rule also holds when it is called without the button.
bool AddCrewView::canSave() const
{
    return !m_fields.value(u"firstName"_s)->text().isEmpty() || !m_fields.value(u"lastName"_s)->text().isEmpty();
}

// A stored -5 shows as an empty field and comes back as -5 if nobody types there; typing in that
// field and emptying it again gives 0. For a new member the touched flag plays no part, and a
// field without a value gives 0.
double AddCrewView::amount(const QString &key, double stored) const
{
    // An amount nobody typed into keeps what was stored, unrounded and even when not above 0.
    if (m_editing && !m_amountTouched.value(key))
        return stored;
    return m_amounts.value(key)->value().value_or(0);
}

CrewMember AddCrewView::builtMember() const
{
    // Starts from the member as it was when the sheet opened, so fields without an input, such as
    // the certifications, pass through unchanged. Nothing is stored here; save() does that.
    CrewMember member = m_editing.value_or(CrewMember());
    if (!m_editing) {
        // The vessel chosen as the sheet opened wins over the one selected now. The null id is the
        // last resort, which save() rules out by returning early when neither exists.
        member.vesselID = m_vessel.value_or(m_vm.selectedVesselID().value_or(QUuid()));
        member.disembarkDate.reset();
        member.certifications.clear();
    }
    for (const TextBinding &binding : textBindings)
        member.*binding.field = m_fields.value(QString::fromLatin1(binding.key))->text();
    for (const TextBinding &binding : countryBindings)
        member.*binding.field = m_countries.value(QString::fromLatin1(binding.key))->value();
    for (const TextBinding &binding : sensitiveBindings)
        member.*binding.field = m_sensitive.value(QString::fromLatin1(binding.key))->value();
    for (const DateBinding &binding : dateBindings) {
        const DateRow &row = m_dates.value(binding.date);
        member.*binding.field = row.toggle->isChecked() ? std::optional(row.value) : std::nullopt;
    }
    member.role = pickedValue<CrewRole>(m_role);
    member.maritalStatus = pickedValue<CrewMaritalStatus>(m_marital);
    member.taxIdType = pickedValue<CrewTaxIDType>(m_taxType);
    member.employmentType = pickedValue<CrewEmploymentType>(m_employmentType);
    member.employmentStatus = pickedValue<CrewEmploymentStatus>(m_employmentStatus);
    member.isActive = m_active->isChecked();
    const double storedDayRate = m_editing ? m_editing->dayRate : 0;
    const double storedSalary = m_editing ? m_editing->annualSalary : 0;
    member.dayRate = amount(u"dayRate"_s, storedDayRate);
    member.annualSalary = amount(u"annualSalary"_s, storedSalary);
    return member;
}

// Every refusal returns before anything is stored and leaves the sheet open with its input.
void AddCrewView::save()
{
    if (!canSave())
        return;
    // A folded section still saves its fields: one holding an amount that cannot be read is
    // opened to say so, rather than the amount being dropped with the fold.
    const QList<Section> sections = m_sections.keys();
    for (const Section section : sections) {
        if (!isOpen(section) && ui::NumberField::refusingField(m_sections.value(section).content))
            setOpen(section, true);
    }
    // Asked after the unfolding, so a field that stops the save is already visible.
    if (ui::NumberField::refusesSave(this))
        return;
    // An edit keeps its own vessel; a new member needs one, chosen as the sheet opened or now.
    if (!m_editing && !m_vessel && !m_vm.selectedVesselID())
        return;
    const CrewMember member = builtMember();
    if (m_editing) {
        // Only the fields changed here go onto the member as stored now; a member removed
        // meanwhile stays removed.
        if (const std::optional<CrewMember> saved
            = RecordEdits::ontoStored(m_vm.collection<CrewMember>(), *m_editing, member))
            m_vm.updateCrewMember(*saved);
    } else {
        m_vm.addCrewMember(member);
        emit added(member.id);
    }
    // Also reached when the edited member was removed in the meantime: nothing is written then,
    // and the sheet closes all the same.
    accept();
}

void AddCrewView::removeMember()
{
    // Guards the dereference of m_editing; the button that leads here exists only when editing.
    // The loop calls remove() until it reports that nothing was removed, so several records with
    // the same id would all go, and its empty body is intended.
    if (m_editing) {
        // The collection records the delete; the next sync removes the row on the server.
        while (m_vm.collection<CrewMember>().remove(m_editing->id)) { }
    }
    accept();
}
