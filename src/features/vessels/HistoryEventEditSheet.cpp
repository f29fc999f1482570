#include "features/vessels/HistoryEventEditSheet.h"

#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/Captioned.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RecordFormParts.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QLineEdit *textField(const QString &text, const QString &placeholder)
{
    auto *field = new QLineEdit(text);
    field->setPlaceholderText(placeholder);
    return field;
}

bool blank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

QStringList HistoryEventEditSheet::currencies()
{
    return FormControls::currencyCodes();
}

HistoryEventEditSheet::HistoryEventEditSheet(std::optional<VesselHistoryEvent> event, QWidget *parent)
    : QDialog(parent), m_event(std::move(event)), m_base(m_event.value_or(VesselHistoryEvent {}))
{
    const VesselHistoryEvent &seed = m_base;
    m_date = m_base.date;

    setWindowTitle(isAdding() ? u"Add History Event"_s : u"Edit History Event"_s);
    setFixedSize(520, 520);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 20, 20, 20);
    header->setSpacing(10);
    m_headerSymbol = new ui::SymbolLabel(
        isAdding() ? u"plus.circle.fill"_s : u"pencil.circle.fill"_s, 18, ui::ColorRole::accent, this);
    header->addWidget(m_headerSymbol);
    m_headerTitle = new ui::Label(windowTitle(), ui::Text::title3, ui::ColorRole::text, this);
    header->addWidget(m_headerTitle);
    header->addStretch();
    auto *headerCancel = new ui::PillButton(u"Cancel"_s, ui::ColorRole::text, ui::Fill::plain, this);
    headerCancel->setAutoDefault(false);
    connect(headerCancel, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(headerCancel);
    column->addLayout(header);
    column->addWidget(new ui::Divider(this));

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *form = new QWidget(scroll);
    auto *fields = new QVBoxLayout(form);
    fields->setContentsMargins(20, 20, 20, 20);
    fields->setSpacing(16);

    m_type = new QComboBox;
    for (const VesselHistoryEventType type : allCases<VesselHistoryEventType>())
        m_type->addItem(ui::symbolIcon(icon(type), ui::ColorRole::secondaryText), rawValue(type), int(type));
    m_type->setCurrentIndex(m_type->findData(int(seed.type)));
    m_dateField = new QDateEdit(m_date.toTimeZone(Clock::timeZone()).date());
    m_dateField->setCalendarPopup(true);
    m_dateField->setDisplayFormat(LocaleFormat::dateFormat());
    connect(m_dateField, &QDateEdit::dateChanged, this, [this](QDate day) {
        const QDateTime local = m_date.toTimeZone(Clock::timeZone());
        m_date = QDateTime(day, local.time(), Clock::timeZone());
    });
    auto *typeAndDate = new QHBoxLayout;
    typeAndDate->setSpacing(14);
    typeAndDate->addWidget(captioned(u"Event Type"_s, m_type, form), 1);
    typeAndDate->addWidget(captioned(u"Date"_s, m_dateField, form));
    fields->addLayout(typeAndDate);

    m_title = textField(seed.title, u"e.g. Full refit at Fort Lauderdale Marine Center"_s);
    fields->addWidget(captioned(u"Title *"_s, m_title, form));

    m_description = new QPlainTextEdit(seed.description);
    m_description->setPlaceholderText(u"Describe what happened, scope of work, outcome…"_s);
    m_description->setFixedHeight(80);
    m_description->setTabChangesFocus(true);
    fields->addWidget(RecordFormParts::descriptionEditorField(m_description, form));

    m_location = textField(seed.location, u"e.g. Fort Lauderdale, FL"_s);
    m_contractor = textField(seed.contractor, u"e.g. Bradford Marine"_s);
    auto *places = new QHBoxLayout;
    places->setSpacing(14);
    places->addWidget(captioned(u"Location"_s, m_location, form), 1);
    places->addWidget(captioned(u"Contractor / Yard"_s, m_contractor, form), 1);
    fields->addLayout(places);

    // A stored cost shows as stored; left so, the stored cost stays.
    m_cost = new ui::NumberField;
    m_cost->setPlaceholderText(u"0"_s);
    m_cost->setValue(m_event ? m_event->cost : std::nullopt);
    m_currency = new QComboBox;
    RecordFormParts::fillCurrencyPicker(m_currency, currencies());
    RecordFormParts::selectCurrency(m_currency, seed.currency);
    m_currency->setFixedWidth(80);
    auto *money = new QHBoxLayout;
    money->setSpacing(14);
    QWidget *costColumn = captioned(u"Cost"_s, m_cost, form);
    costColumn->setMaximumWidth(140);
    money->addWidget(costColumn, 1);
    money->addWidget(captioned(u"Currency"_s, m_currency, form));
    money->addStretch(1);
    fields->addLayout(money);
    fields->addStretch();
    scroll->setWidget(form);
    column->addWidget(scroll, 1);
    column->addWidget(new ui::Divider(this));

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    footer->addStretch();
    auto *cancel = new ui::PillButton(u"Cancel"_s, ui::ColorRole::text, ui::Fill::bordered, this);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    footer->addWidget(cancel);
    m_confirm = new ui::PillButton(isAdding() ? u"Add Event"_s : u"Save Changes"_s, ui::ColorRole::accent,
        ui::Fill::solid, this);
    m_confirm->setDefault(true);
    connect(m_confirm, &QPushButton::clicked, this, &HistoryEventEditSheet::save);
    footer->addWidget(m_confirm);
    column->addLayout(footer);

    const auto refresh = [this] { m_confirm->setEnabled(canSave()); };
    connect(m_title, &QLineEdit::textChanged, this, refresh);
    refresh();
    m_title->setFocus();
}

bool HistoryEventEditSheet::canSave() const
{
    const QString title = m_title->text();
    return std::any_of(title.cbegin(), title.cend(), [](QChar c) { return !blank(c); });
}

VesselHistoryEvent HistoryEventEditSheet::finished() const
{
    VesselHistoryEvent event = m_base;
    event.type = VesselHistoryEventType(m_type->currentData().toInt());
    event.date = m_date;
    event.title = m_title->text();
    event.description = m_description->toPlainText();
    event.location = m_location->text();
    event.contractor = m_contractor->text();
    // A currency outside the list, taken over from a stored event, stays until one is picked.
    if (m_currency->currentIndex() >= 0)
        event.currency = m_currency->currentData().toString();
    event.cost = m_cost->value();
    return event;
}

void HistoryEventEditSheet::save()
{
    if (!canSave() || ui::NumberField::refusesSave(this))
        return;
    emit saved(finished());
    accept();
}
