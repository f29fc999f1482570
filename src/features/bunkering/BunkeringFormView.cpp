#include "features/bunkering/BunkeringFormView.h"

#include "app/ui/Card.h"
#include "app/ui/FormRow.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "app/ui/SheetHeader.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Typography.h"
#include "app/widgets/SheetRights.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

QLineEdit *field(const QString &placeholder, const QString &text, const QString &name)
{
    auto *edit = new QLineEdit(text);
    edit->setPlaceholderText(placeholder);
    edit->setObjectName(name);
    return edit;
}

// A number field showing a stored value as its shortest text with at least one decimal ("250,0",
// "3,456"), nothing for none.
ui::NumberField *numberField(
    const QString &placeholder, std::optional<double> value, const QString &name, int width = 0)
{
    auto *edit = new ui::NumberField;
    edit->setPlaceholderText(placeholder);
    edit->setObjectName(name);
    if (width > 0)
        edit->setFixedWidth(width);
    if (value && std::trunc(*value) == *value)
        edit->setValue(value, 1);
    else
        edit->setValue(value);
    return edit;
}

// A titled group of rows on a card.
ui::Card *section(const QString &title, const QString &symbol, QVBoxLayout *into, QWidget *parent)
{
    auto *heading = new QHBoxLayout;
    heading->setSpacing(6);
    heading->addWidget(new ui::SymbolLabel(symbol, 13, ColorRole::text, parent));
    heading->addWidget(new ui::Label(title, Text::headline, ColorRole::text, parent));
    heading->addStretch(1);
    into->addLayout(heading);
    auto *card = new ui::Card(parent);
    card->setRadius(8);
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->setSpacing(8);
    into->addWidget(card);
    return card;
}

ui::FormRow *row(const QString &caption, QList<QWidget *> controls, ui::Card *card)
{
    auto *line = new ui::FormRow(caption, std::move(controls), card);
    line->setLabelWidth(150);
    line->setControlSpacing(8);
    static_cast<QVBoxLayout *>(card->layout())->addWidget(line);
    return line;
}

} // namespace

BunkeringFormView::BunkeringFormView(AppViewModel &vm, std::optional<BunkeringRecord> editing, QWidget *parent)
    : QDialog(parent), m_vm(vm),
      m_form(editing ? BunkeringForm::forEdit(*editing) : BunkeringForm::forNew(vm.selectedVessel(), Clock::now()))
{
    const QString title = editing ? u"Edit Bunkering Record"_s : u"New Bunkering Record"_s;
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setFixedWidth(560);
    resize(560, 720);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *header
        = new ui::SheetHeader(title, editing ? u"Update"_s : u"Add"_s, this, ui::SheetHeader::ReturnKey::ignored);
    header->row()->setSpacing(8);
    header->setTitleStyle(Text::title2.semibold());
    header->setCompactButtons();
    m_save = header->confirmButton();
    m_save->setObjectName(u"saveButton"_s);
    SheetRights::follow(m_save, m_vm, AppTabPermissionKey::bunkering, editing.has_value());
    connect(m_save, &QPushButton::clicked, this, &BunkeringFormView::save);
    outer->addWidget(header);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);

    ui::Card *vessel = section(u"Vessel Details"_s, u"ferry.fill"_s, column, content);
    m_vesselName = field(u"e.g. S/Y Corvanta"_s, m_form.vesselName, u"vesselName"_s);
    m_imo = field(u"e.g. 1234567"_s, m_form.vesselIMO, u"vesselIMO"_s);
    row(u"Vessel Name *"_s, {m_vesselName}, vessel)->setControlsStretched(true);
    row(u"IMO Number"_s, {m_imo}, vessel)->setControlsStretched(true);

    ui::Card *supplier = section(u"Supplier"_s, u"building.2.fill"_s, column, content);
    m_supplier = field(u"Company name"_s, m_form.supplierName, u"supplierName"_s);
    m_contact = field(u"Phone or email"_s, m_form.supplierContact, u"supplierContact"_s);
    row(u"Supplier / Bunker Co."_s, {m_supplier}, supplier)->setControlsStretched(true);
    row(u"Contact"_s, {m_contact}, supplier)->setControlsStretched(true);

    ui::Card *place = section(u"Date & Location"_s, u"mappin.and.ellipse"_s, column, content);
    m_date = new QDateTimeEdit(m_form.date, place);
    m_date->setObjectName(u"date"_s);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(LocaleFormat::dateTimeFormat());
    m_port = field(u"e.g. Port of Miami"_s, m_form.port, u"port"_s);
    m_location = field(u"e.g. Berth 12"_s, m_form.location, u"location"_s);
    row(u"Date & Time"_s, {m_date}, place);
    row(u"Port *"_s, {m_port}, place)->setControlsStretched(true);
    row(u"Berth / Anchorage"_s, {m_location}, place)->setControlsStretched(true);

    ui::Card *fuel = section(u"Fuel"_s, u"fuelpump.fill"_s, column, content);
    m_fuel = new QComboBox(fuel);
    m_fuel->setObjectName(u"fuelType"_s);
    m_fuel->setFixedWidth(120);
    for (const FuelType type : allCases<FuelType>())
        m_fuel->addItem(rawValue(type));
    m_fuel->setCurrentIndex(int(m_form.fuelType));
    m_quantity = numberField(LocaleFormat::fieldText(0, 1), m_form.quantity, u"quantity"_s, 120);
    row(u"Fuel Type"_s, {m_fuel}, fuel);
    row(u"Quantity (Gal) *"_s, {m_quantity}, fuel);

    ui::Card *cost = section(u"Cost & Invoicing"_s, u"dollarsign.circle.fill"_s, column, content);
    m_price = numberField(LocaleFormat::fieldText(0, 3), m_form.price, u"price"_s, 100);
    m_currency = new QComboBox(cost);
    m_currency->setObjectName(u"currency"_s);
    m_currency->setFixedWidth(80);
    m_currency->addItems(BunkeringForm::currencies());
    // A stored code outside the list stays the value: the picker then shows no entry.
    m_currency->setCurrentIndex(int(BunkeringForm::currencies().indexOf(m_form.currency)));
    row(u"Price per Gallon"_s, {m_price, m_currency}, cost);
    m_total = numberField(
        LocaleFormat::fieldText(0, 2) + u"  — enter actual invoice total"_s, m_form.totalCharge, u"totalCharge"_s);
    // Wide enough for its hint whole.
    m_total->setMinimumWidth(std::max(180, m_total->fontMetrics().horizontalAdvance(m_total->placeholderText()) + 24));
    m_totalCurrency = new ui::Label(m_form.currency, Text::subheadline, ColorRole::secondaryText, cost);
    m_totalCurrency->setTextFormat(Qt::PlainText);
    row(u"Total Charge (inc. tax)"_s, {m_total, m_totalCurrency}, cost);
    m_calculated = new ui::Label(QString(), Text::subheadline, ColorRole::secondaryText, cost);
    m_calculated->setObjectName(u"calculatedTotal"_s);
    m_calculated->setTextFormat(Qt::PlainText);
    m_calculatedRow = row(u"Calculated Total"_s, {m_calculated}, cost);
    m_invoice = field(u"INV-0001"_s, m_form.invoiceNumber, u"invoiceNumber"_s);
    row(u"Invoice Number"_s, {m_invoice}, cost)->setControlsStretched(true);

    ui::Card *notes = section(u"Notes"_s, u"note.text"_s, column, content);
    m_notes = new QPlainTextEdit(m_form.notes, notes);
    m_notes->setObjectName(u"notes"_s);
    m_notes->setFixedHeight(80);
    notes->layout()->addWidget(m_notes);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    for (QLineEdit *edit : std::initializer_list<QLineEdit *> {m_vesselName, m_imo, m_supplier, m_contact, m_port,
             m_location, m_quantity, m_price, m_total, m_invoice})
        connect(edit, &QLineEdit::textChanged, this, &BunkeringFormView::refresh);
    connect(m_date, &QDateTimeEdit::dateTimeChanged, this, [this] { m_dateTouched = true; });
    connect(m_currency, &QComboBox::currentIndexChanged, this, &BunkeringFormView::refresh);
    refresh();
}

BunkeringForm BunkeringFormView::form() const
{
    BunkeringForm form = m_form;
    // The picker shows minutes: an untouched date keeps its seconds.
    if (m_dateTouched)
        form.date = m_date->dateTime();
    form.vesselName = m_vesselName->text();
    form.vesselIMO = m_imo->text();
    form.supplierName = m_supplier->text();
    form.supplierContact = m_contact->text();
    form.port = m_port->text();
    form.location = m_location->text();
    form.fuelType = FuelType(m_fuel->currentIndex());
    form.quantity = m_quantity->value();
    form.price = m_price->value();
    form.totalCharge = m_total->value();
    if (m_currency->currentIndex() >= 0)
        form.currency = m_currency->currentText();
    form.invoiceNumber = m_invoice->text();
    form.notes = m_notes->toPlainText();
    return form;
}

void BunkeringFormView::refresh()
{
    const BunkeringForm now = form();
    m_save->setEnabled(now.canSave());
    m_save->setToolTip(now.quantityProblem(!m_quantity->text().isEmpty()));
    m_totalCurrency->setText(now.currency);
    const std::optional<QString> calculated = now.calculatedTotal();
    m_calculated->setText(calculated.value_or(QString()));
    m_calculatedRow->setVisible(calculated.has_value());
}

QString BunkeringFormView::calculatedTotalText() const
{
    return m_calculated->text();
}

bool BunkeringFormView::showsCalculatedTotal() const
{
    return !m_calculatedRow->isHidden();
}

void BunkeringFormView::save()
{
    const BunkeringForm now = form();
    if (!now.canSave() || ui::NumberField::refusesSave(this))
        return;
    RecordListModel<BunkeringRecord> &records = m_vm.collection<BunkeringRecord>();
    if (now.editing) {
        // The record as stored now; a record deleted meanwhile is not brought back.
        if (const BunkeringRecord *stored = records.find(now.editing->id))
            m_vm.updateBunkeringRecord(now.editedRecord(*stored));
    } else {
        const std::optional<BunkeringRecord> record = now.newRecord();
        if (!record)
            return;
        m_vm.addBunkeringRecord(*record);
    }
    accept();
}
