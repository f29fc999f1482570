#include "features/tasks/CompleteTaskView.h"

#include "app/RightsAlert.h"
#include "app/ui/Card.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/OpenPanel.h"
#include "app/widgets/SheetRights.h"
#include "features/tasks/PhotoStrip.h"
#include "features/tasks/TaskFormParts.h"
#include "model/AppTabPermissionKey.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/JsonCoding.h"
#include "model/LocaleFormat.h"
#include "platform/AttachmentStore.h"
#include "platform/gui/PhotoImport.h"
#include "store/AppViewModel.h"
#include "store/TaskCompletion.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

const QString photoFolder = u"task_photos"_s;

// The reading rows in the order they are shown and read; Engine 1 is always shown.
struct MeterRow {
    const char *key;
    const char *label;
    HourSource source;
};
constexpr MeterRow meterRows[] = {
    {"engine1", "Engine 1", HourSource::engine},
    {"engine2", "Engine 2", HourSource::engine2},
    {"engine3", "Engine 3", HourSource::engine3},
    {"generator1", "Generator 1", HourSource::generator1},
    {"generator2", "Generator 2", HourSource::generator2},
    {"hydraulic", "Hydraulics", HourSource::hydraulic},
};

// Hours as the sheet shows them: one decimal, in the user's locale.
QString oneDecimal(double value)
{
    return LocaleFormat::hours(value);
}

// Caption text (10 pt, secondary) above a control.
QLabel *caption(const QString &text, QWidget *parent)
{
    return new ui::Label(text, ui::Text::caption, ui::ColorRole::secondaryText, parent);
}

// The unit cost as typed: an optional "$" before the number, or after it where the user's locale
// writes it there ("42,50 $").
QString withoutDollar(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(u'$'))
        return trimmed.mid(1);
    return trimmed.endsWith(u'$') ? trimmed.chopped(1).trimmed() : trimmed;
}

} // namespace

CompleteTaskView::CompleteTaskView(AppViewModel &vm, MaintenanceTask task, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_task(std::move(task))
{
    setWindowTitle(u"Log service"_s);
    setWindowModality(Qt::WindowModal);
    setFixedSize(540, 540);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);

    // Header.
    auto *header = new QVBoxLayout;
    header->setSpacing(4);
    auto *title = new ui::Label(u"Log service: "_s + m_task.title, Text::title2, ColorRole::text, this);
    title->setObjectName(u"sheetTitle"_s);
    title->setWordWrap(true);
    header->addWidget(title);
    auto *facts = new QHBoxLayout;
    facts->setSpacing(18);
    for (const auto &[symbol, target] :
        {std::pair {u"clock"_s, &m_headerReading}, std::pair {u"calendar"_s, &m_headerDate}}) {
        auto *pair = new QHBoxLayout;
        pair->setSpacing(4);
        pair->addWidget(new ui::SymbolLabel(symbol, 10, ColorRole::secondaryText, this));
        *target = caption(QString(), this);
        pair->addWidget(*target);
        facts->addLayout(pair);
    }
    facts->addStretch(1);
    header->addLayout(facts);
    column->addLayout(header);

    // Tab control: one segment per tab.
    auto *segments = new ui::SegmentedControl(this, ui::SegmentedControl::Look::track);
    segments->setObjectName(u"tabControl"_s);
    segments->setTextStyle(Text::subheadline);
    segments->setStretched(true);
    const QList<std::pair<Tab, QString>> tabs {
        {Tab::task, u"Task"_s}, {Tab::partsUsed, u"Parts Used"_s}, {Tab::engineHours, u"Engine Hours"_s}};
    for (const auto &[tab, text] : tabs) {
        QPushButton *button = segments->addSegment(text);
        button->setChecked(tab == Tab::task);
        m_tabButtons.append(button);
        connect(button, &QPushButton::clicked, this, [this, tab] { setSelectedTab(tab); });
    }
    column->addWidget(segments);

    // Tab content.
    m_stack = new QStackedWidget(this);
    m_stack->setMinimumHeight(320);
    m_stack->addWidget(buildTaskTab());
    m_stack->addWidget(buildPartsTab());
    m_stack->addWidget(buildHoursTab());
    column->addWidget(m_stack, 1);
    // A page brought up from elsewhere (a field saying why it cannot be saved) lights its tab.
    connect(m_stack, &QStackedWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && index != int(m_selectedTab))
            setSelectedTab(Tab(index));
    });

    // Footer.
    auto *footer = new QHBoxLayout;
    m_total = new ui::Label(QString(), Text::subheadline.medium(), ColorRole::secondaryText, this);
    m_total->setObjectName(u"totalText"_s);
    footer->addWidget(m_total);
    footer->addStretch(1);
    auto *cancel = new ui::PillButton(u"Cancel"_s, ColorRole::text, ui::Fill::bordered, this);
    cancel->setTextStyle(Text::body);
    cancel->setRadius(ui::Metrics::radiusBadge);
    cancel->setPadding(12, 4);
    m_cancel = cancel;
    auto *save = new ui::PillButton(
        u"Mark complete && log"_s /* "&&" shows one ampersand */, ColorRole::accent, ui::Fill::solid, this);
    save->setTextStyle(Text::body);
    save->setRadius(ui::Metrics::radiusBadge);
    save->setPadding(12, 4);
    m_save = save;
    m_save->setDefault(true);
    footer->addWidget(m_cancel);
    footer->addWidget(m_save);
    column->addLayout(footer);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject); // Escape rejects as well
    connect(m_save, &QPushButton::clicked, this, &CompleteTaskView::save);

    // The sheet follows the store while it is open.
    connect(&m_vm, &AppViewModel::vesselsChanged, this, [this] {
        refreshHeader();
        refreshReadingRows();
    });
    connect(&m_vm, &AppViewModel::selectedVesselIDChanged, this, [this] {
        refreshHeader();
        refreshEquipment();
    });
    connect(&m_vm, &AppViewModel::equipmentChanged, this, &CompleteTaskView::refreshEquipment);
    connect(&m_vm, &AppViewModel::tasksChanged, this, &CompleteTaskView::refreshPhotos);

    prefillReadings();
    refreshHeader();
    refreshEquipment();
    refreshReadingRows();
    refreshPhotos();
    refreshPartsState();
    refreshTotal();
    SheetRights::follow(m_save, m_vm, AppTabPermissionKey::tasks, true);
}

// --- Tabs -------------------------------------------------------------------------------------

QWidget *CompleteTaskView::buildTaskTab()
{
    auto *scroll = TaskFormParts::verticalScrollArea(this);
    auto *content = new QWidget(scroll);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);

    // Equipment box.
    m_equipmentBox = new ui::Card(content);
    m_equipmentBox->setObjectName(u"equipmentBox"_s);
    auto *box = new QVBoxLayout(m_equipmentBox);
    box->setContentsMargins(10, 10, 10, 10);
    box->setSpacing(6);
    auto *boxHeader = new QHBoxLayout;
    boxHeader->setSpacing(4);
    boxHeader->addWidget(new ui::SymbolLabel(u"wrench.and.screwdriver.fill"_s, 11, ColorRole::accentText, content));
    boxHeader->addWidget(new ui::Label(u"Equipment serviced"_s, Text::subheadline.medium(), ColorRole::text, content));
    boxHeader->addWidget(new ui::Label(
        u"(recommended — links to equipment history)"_s, Text::footnote, ColorRole::secondaryText, content));
    boxHeader->addStretch(1);
    box->addLayout(boxHeader);
    m_equipment = new QComboBox(m_equipmentBox);
    m_equipment->setAccessibleName(u"Equipment"_s);
    box->addWidget(m_equipment);
    connect(m_equipment, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_equipment->itemData(index);
        m_selectedEquipmentID = id.isValid() ? std::optional<QUuid>(id.toUuid()) : std::nullopt;
        updateEquipmentOutline();
    });
    col->addWidget(m_equipmentBox);

    // Notes.
    auto *notesColumn = new QVBoxLayout;
    notesColumn->setSpacing(6);
    notesColumn->addWidget(caption(u"Technician notes"_s, content));
    m_notes = new QPlainTextEdit(content);
    m_notes->setObjectName(u"technicianNotes"_s);
    m_notes->setFixedHeight(80);
    notesColumn->addWidget(m_notes);
    col->addLayout(notesColumn);

    // Labour cost and who did the work.
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    auto *costColumn = new QVBoxLayout;
    costColumn->setSpacing(6);
    costColumn->addWidget(caption(u"Labor cost (optional)"_s, content));
    m_cost = new ui::NumberField(content);
    m_cost->setPlaceholderText(LocaleFormat::money(0));
    m_cost->setFixedWidth(120);
    costColumn->addWidget(m_cost);
    row->addLayout(costColumn);
    connect(m_cost, &QLineEdit::textChanged, this, &CompleteTaskView::refreshTotal);

    auto *byColumn = new QVBoxLayout;
    byColumn->setSpacing(6);
    byColumn->addWidget(caption(u"Completed by (optional)"_s, content));
    auto *byRow = new QHBoxLayout;
    byRow->setSpacing(4);
    m_completedBy = new QLineEdit(content);
    m_completedBy->setPlaceholderText(u"Name or role"_s);
    byRow->addWidget(m_completedBy);
    m_crewButton = new ui::SymbolButton(u"person.crop.circle.badge.plus"_s, 14, ColorRole::accentText, content);
    m_crewButton->setFixedWidth(24);
    m_crewButton->setPopupMode(QToolButton::InstantPopup);
    m_crewButton->setToolTip(u"Pick a crew member"_s);
    auto *crewMenu = new QMenu(m_crewButton);
    m_crewButton->setMenu(crewMenu);
    connect(crewMenu, &QMenu::aboutToShow, this, &CompleteTaskView::refreshCrewMenu);
    refreshCrewMenu();
    byRow->addWidget(m_crewButton);
    byColumn->addLayout(byRow);
    row->addLayout(byColumn, 1); // the name field takes the room left
    row->addStretch(1);
    col->addLayout(row);

    // Photos.
    auto *photos = new QVBoxLayout;
    photos->setSpacing(8);
    photos->addWidget(caption(u"Photos (optional)"_s, content));
    m_photoStrip = new PhotoStrip(64, 8, content);
    connect(m_photoStrip, &PhotoStrip::addRequested, this, &CompleteTaskView::addPhotos);
    connect(m_photoStrip, &PhotoStrip::removeRequested, this, &CompleteTaskView::removePhoto);
    photos->addWidget(m_photoStrip);
    col->addLayout(photos);
    col->addStretch(1);

    scroll->setWidget(content);
    return scroll;
}

QWidget *CompleteTaskView::buildPartsTab()
{
    auto *page = new QWidget(this);
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->addWidget(caption(u"Parts and materials used in this service"_s, page));
    header->addStretch(1);
    auto *add = new ui::PillButton(u"Add part"_s, ColorRole::accentText, ui::Fill::plain, page);
    add->setObjectName(u"addPart"_s);
    add->setTextStyle(Text::subheadline);
    add->setSymbol(u"plus.circle"_s, 12);
    add->setPadding(2, 2);
    connect(add, &QPushButton::clicked, this, &CompleteTaskView::addPart);
    header->addWidget(add);
    col->addLayout(header);

    // The table of part rows.
    auto *scroll = TaskFormParts::verticalScrollArea(page);
    auto *content = new QWidget(scroll);
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 4, 0, 4);
    rows->setSpacing(6);
    auto *titles = new QHBoxLayout;
    titles->setContentsMargins(4, 0, 4, 0);
    titles->setSpacing(8);
    auto addTitle = [&](const QString &text, int width, Qt::Alignment align) {
        auto *label = caption(text, content);
        label->setAlignment(align | Qt::AlignVCenter);
        if (width > 0)
            label->setFixedWidth(width);
        titles->addWidget(label, width > 0 ? 0 : 1);
    };
    addTitle(u"Name"_s, 0, Qt::AlignLeft);
    addTitle(u"Qty"_s, 50, Qt::AlignHCenter);
    addTitle(u"Part #"_s, 90, Qt::AlignLeft);
    addTitle(u"Cost"_s, 70, Qt::AlignLeft);
    addTitle(QString(), 22, Qt::AlignHCenter);
    rows->addLayout(titles);
    m_partRowsLayout = new QVBoxLayout;
    m_partRowsLayout->setSpacing(6);
    rows->addLayout(m_partRowsLayout);
    rows->addStretch(1);
    scroll->setWidget(content);
    m_partsTable = scroll;
    col->addWidget(m_partsTable, 1);

    // The empty state.
    auto *partsEmpty = new ui::EmptyState(u"shippingbox"_s, u"No parts logged yet"_s,
        u"Click \"Add part\" to record consumables used in this service."_s, page);
    partsEmpty->setSpacing(8);
    partsEmpty->setSymbolStyle(32, ui::Ink(ColorRole::secondaryText).withAlpha(0.5));
    partsEmpty->setTitleStyle(Text::callout.medium(), ColorRole::secondaryText);
    partsEmpty->setMessageStyle(Text::footnote);
    partsEmpty->setMessageWidth(460);
    ui::PillButton *first = partsEmpty->addAction(u"Add your first part"_s);
    first->setObjectName(u"addFirstPart"_s);
    first->setSymbol(u"plus.circle"_s, 12);
    first->setTextStyle(Text::footnote);
    first->setPadding(10, 4);
    connect(first, &QPushButton::clicked, this, &CompleteTaskView::addPart);
    m_partsEmpty = partsEmpty;
    col->addWidget(m_partsEmpty, 1);
    return page;
}

QWidget *CompleteTaskView::buildHoursTab()
{
    auto *page = new QWidget(this);
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto *hint = caption(u"Update meter readings if you took new measurements during service. Empty fields are "
                         "skipped — meters only count up."_s,
        page);
    hint->setWordWrap(true);
    col->addWidget(hint);

    auto *scroll = TaskFormParts::verticalScrollArea(page);
    auto *content = new QWidget(scroll);
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 4, 0, 4);
    rows->setSpacing(8);
    for (const MeterRow &meter : meterRows) {
        const QString key = QString::fromLatin1(meter.key);
        auto *row = new QWidget(content);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        auto *name = new ui::Label(QString::fromLatin1(meter.label), Text::body.medium(), ColorRole::text, row);
        name->setFixedWidth(110);
        line->addWidget(name);
        auto *current = new ui::Label(QString(), Text::subheadline, ColorRole::secondaryText, row);
        current->setFixedWidth(130);
        line->addWidget(current);
        auto *field = new ui::NumberField(row);
        field->setPlaceholderText(u"New reading"_s);
        field->setObjectName(u"reading:"_s + key);
        line->addWidget(field, 1);
        rows->addWidget(row);
        m_readingRows.insert(key, row);
        m_readingCurrent.insert(key, current);
        m_readingFields.insert(key, field);
    }
    rows->addStretch(1);
    scroll->setWidget(content);
    col->addWidget(scroll, 1);
    return page;
}

void CompleteTaskView::setSelectedTab(Tab tab)
{
    m_selectedTab = tab;
    const int index = int(tab);
    m_stack->setCurrentIndex(index);
    if (!m_tabButtons[index]->isChecked())
        m_tabButtons[index]->setChecked(true);
}

// --- Reading the store ----------------------------------------------------------------------------

std::optional<Vessel> CompleteTaskView::vessel() const
{
    for (const Vessel &v : m_vm.vessels()) {
        if (v.id == m_task.vesselID)
            return v;
    }
    return std::nullopt;
}

QString CompleteTaskView::equipmentLabel(const EquipmentItem &item)
{
    QStringList parts {item.component};
    if (!item.make.isEmpty())
        parts.append(item.make);
    if (!item.model.isEmpty())
        parts.append(item.model);
    return parts.join(u" — "_s);
}

QList<CrewMember> CompleteTaskView::crewChoices() const
{
    const std::optional<QUuid> selected = m_vm.selectedVesselID();
    if (!selected)
        return m_vm.crewMembers();
    QList<CrewMember> result;
    for (const CrewMember &member : m_vm.crewMembers()) {
        if (member.vesselID == *selected)
            result.append(member);
    }
    return result;
}

std::optional<qsizetype> CompleteTaskView::storedTaskIndex() const
{
    const QList<MaintenanceTask> &tasks = m_vm.tasks();
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (tasks[i].id == m_task.id)
            return i;
    }
    return std::nullopt;
}

void CompleteTaskView::prefillReadings()
{
    const std::optional<Vessel> own = vessel();
    if (!own)
        return;
    // Each field shows its meter as stored and, left so, stands for the stored reading.
    for (const MeterRow &meter : meterRows) {
        const QString key = QString::fromLatin1(meter.key);
        const double hours = own->hours(meter.source);
        if (hours > 0) {
            m_readingFields.value(key)->setHours(hours);
            m_prefilled.insert(key, hours);
        }
    }
}

void CompleteTaskView::refreshHeader()
{
    m_headerReading->setText(
        u"%1 hrs (%2)"_s.arg(oneDecimal(m_vm.currentHours(m_task.hourSource)), rawValue(m_task.hourSource)));
    m_headerDate->setText(Formatting::mediumDate(Clock::now(), QLocale(), Clock::timeZone()));
}

void CompleteTaskView::refreshEquipment()
{
    QList<EquipmentItem> items = m_vm.equipmentForSelectedVessel();
    std::stable_sort(items.begin(), items.end(),
        [](const EquipmentItem &a, const EquipmentItem &b) { return a.component < b.component; });
    // An item that has gone cannot be serviced: its choice goes with it.
    if (m_selectedEquipmentID && std::none_of(items.begin(), items.end(), [&](const EquipmentItem &i) {
            return i.id == *m_selectedEquipmentID;
        }))
        m_selectedEquipmentID.reset();
    m_equipment->clear();
    m_equipment->addItem(u"— None —"_s);
    for (const EquipmentItem &item : std::as_const(items)) {
        m_equipment->addItem(equipmentLabel(item), item.id);
        if (m_selectedEquipmentID == item.id)
            m_equipment->setCurrentIndex(m_equipment->count() - 1);
    }
    m_equipmentBox->setVisible(!items.isEmpty());
    updateEquipmentOutline();
}

void CompleteTaskView::updateEquipmentOutline()
{
    auto *box = static_cast<ui::Card *>(m_equipmentBox);
    box->setFill(ui::Ink(ColorRole::accent).withAlpha(0.06));
    box->setOutline(ui::Ink(ColorRole::accent).withAlpha(m_selectedEquipmentID ? 0.5 : 0.25), 1);
    box->setRadius(ui::Metrics::radiusCard);
}

void CompleteTaskView::refreshCrewMenu()
{
    QMenu *menu = m_crewButton->menu();
    menu->clear();
    const QList<CrewMember> crew = crewChoices();
    if (crew.isEmpty()) {
        menu->addAction(u"No crew on file"_s)->setEnabled(false);
        return;
    }
    for (const CrewMember &member : crew) {
        const QString name = member.fullName();
        connect(menu->addAction(name), &QAction::triggered, this, [this, name] { m_completedBy->setText(name); });
    }
}

void CompleteTaskView::refreshReadingRows()
{
    const std::optional<Vessel> own = vessel();
    for (const MeterRow &meter : meterRows) {
        const QString key = QString::fromLatin1(meter.key);
        const double hours = own ? own->hours(meter.source) : 0;
        m_readingCurrent.value(key)->setText(u"Current: %1 hrs"_s.arg(oneDecimal(hours)));
        m_readingRows.value(key)->setVisible(meter.source == HourSource::engine || (own && hours > 0));
    }
}

bool CompleteTaskView::isReadingRowShown(const QString &key) const
{
    const QWidget *row = m_readingRows.value(key);
    return row && !row->isHidden();
}

QHash<QString, double> CompleteTaskView::meterReadings() const
{
    QHash<QString, double> readings;
    for (const MeterRow &meter : meterRows) {
        const QString key = QString::fromLatin1(meter.key);
        const std::optional<double> value = m_readingFields.value(key)->value();
        if (!value || *value <= 0)
            continue;
        const auto prefilled = m_prefilled.constFind(key);
        if (prefilled != m_prefilled.cend() && *prefilled == *value)
            continue; // the meter as it was read before, not a new reading
        readings.insert(key, *value);
    }
    return readings;
}

std::optional<double> CompleteTaskView::cost() const
{
    return m_cost->value();
}

double CompleteTaskView::total() const
{
    double sum = 0;
    for (const PartUsage &part : m_parts)
        sum += part.quantity * part.cost.value_or(0);
    return sum + cost().value_or(0);
}

void CompleteTaskView::refreshTotal()
{
    const double sum = total();
    m_total->setText(sum > 0 ? u"Total: "_s + LocaleFormat::money(sum) : QString());
}

// --- Parts ------------------------------------------------------------------------------------

void CompleteTaskView::addPart()
{
    PartUsage part;
    part.quantity = 1;
    m_parts.append(part);

    PartRow row;
    row.id = part.id;
    row.widget = new QWidget;
    auto *line = new QHBoxLayout(row.widget);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    row.name = new QLineEdit(row.widget);
    row.name->setPlaceholderText(u"Part name"_s);
    line->addWidget(row.name, 1);
    row.quantity = new ui::NumberField(row.widget);
    row.quantity->setValue(part.quantity);
    row.quantity->setPlaceholderText(u"1"_s);
    row.quantity->setFixedWidth(50);
    row.quantity->setAlignment(Qt::AlignHCenter);
    line->addWidget(row.quantity);
    row.partNumber = new QLineEdit(row.widget);
    row.partNumber->setPlaceholderText(u"P/N"_s);
    row.partNumber->setFixedWidth(90);
    line->addWidget(row.partNumber);
    row.cost = new ui::NumberField(row.widget);
    row.cost->setTextRule(withoutDollar);
    row.cost->setPlaceholderText(u"$"_s);
    row.cost->setFixedWidth(70);
    line->addWidget(row.cost);
    auto *remove = new ui::SymbolButton(u"minus.circle.fill"_s, 14, ColorRole::secondaryText, row.widget);
    remove->setObjectName(u"removePart"_s);
    remove->setToolTip(u"Remove"_s);
    remove->setFixedWidth(22);
    line->addWidget(remove);

    const QUuid id = part.id;
    auto partOf = [this, id]() -> PartUsage * {
        for (PartUsage &p : m_parts) {
            if (p.id == id)
                return &p;
        }
        return nullptr;
    };
    connect(row.name, &QLineEdit::textChanged, this, [partOf](const QString &text) {
        if (PartUsage *p = partOf())
            p->name = text;
    });
    connect(row.partNumber, &QLineEdit::textChanged, this, [partOf](const QString &text) {
        if (PartUsage *p = partOf())
            p->partNumber = text;
    });
    // A number field keeps its last good value while the text is no number; the text stays as
    // typed, saying so (and the sheet does not save while it does). A number left shows as the
    // part's value; an emptied cost field means no cost.
    connect(row.quantity, &QLineEdit::textChanged, this, [this, partOf, field = row.quantity] {
        PartUsage *p = partOf();
        if (const std::optional<double> value = field->value(); p && value)
            p->quantity = *value;
        refreshTotal();
    });
    connect(row.quantity, &QLineEdit::editingFinished, this, [partOf, field = row.quantity] {
        if (PartUsage *p = partOf(); p && field->isAcceptable())
            field->setValue(p->quantity);
    });
    connect(row.cost, &QLineEdit::textChanged, this, [this, partOf, field = row.cost](const QString &text) {
        PartUsage *p = partOf();
        if (!p)
            return;
        if (text.trimmed().isEmpty())
            p->cost.reset();
        else if (const std::optional<double> value = field->value())
            p->cost = *value;
        refreshTotal();
    });
    // The cost shows with two decimals once the user leaves it, and stays the amount typed.
    connect(row.cost, &QLineEdit::editingFinished, this, [partOf, field = row.cost] {
        if (PartUsage *p = partOf(); p && field->isAcceptable())
            field->setValue(p->cost, 2);
    });
    connect(remove, &QToolButton::clicked, this, [this, id] { removePart(id); });

    m_partRowsLayout->addWidget(row.widget);
    m_partRows.append(row);
    refreshPartsState();
    refreshTotal();
}

void CompleteTaskView::removePart(const QUuid &rowID)
{
    m_parts.removeIf([&](const PartUsage &p) { return p.id == rowID; });
    for (qsizetype i = m_partRows.size() - 1; i >= 0; --i) {
        if (m_partRows[i].id == rowID) {
            m_partRows[i].widget->deleteLater();
            m_partRows[i].widget->hide();
            m_partRows.removeAt(i);
        }
    }
    refreshPartsState();
    refreshTotal();
}

QList<QLineEdit *> CompleteTaskView::partRowFields(int row) const
{
    if (row < 0 || row >= m_partRows.size())
        return {};
    const PartRow &r = m_partRows[row];
    return {r.name, r.quantity, r.partNumber, r.cost};
}

void CompleteTaskView::refreshPartsState()
{
    m_partsTable->setVisible(!m_parts.isEmpty());
    m_partsEmpty->setVisible(m_parts.isEmpty());
}

// --- Photos -----------------------------------------------------------------------------------

QList<QByteArray> CompleteTaskView::photos() const
{
    const std::optional<qsizetype> index = storedTaskIndex();
    const MaintenanceTask &source = index ? m_vm.tasks()[*index] : m_task;
    // Photos still held inside the record are the task's whole set (the store writes them out as
    // files on its next update); otherwise the set is the task's files, one entry per name, so
    // positions match the names even when a file cannot be read here.
    if (!source.photoData.isEmpty())
        return source.photoData;
    QList<QByteArray> result;
    const QString user = m_vm.currentStorageUserKey();
    for (const QString &name : source.photoPaths)
        result.append(m_vm.attachments().loadAttachmentFile(name, photoFolder, user).value_or(QByteArray()));
    return result;
}

void CompleteTaskView::refreshPhotos()
{
    m_photoStrip->setPhotos(photos());
}

void CompleteTaskView::addPhotos()
{
    if (!m_vm.canEdit(AppTabPermissionKey::tasks))
        return;
    QPointer<CompleteTaskView> self(this);
    OpenPanel::askForFiles(this, u"Choose photos"_s, PhotoImport::fileDialogFilter(), [self](const QStringList &paths) {
        if (self)
            self->addPhotoFiles(paths);
    });
}

void CompleteTaskView::addPhotoFiles(const QStringList &paths)
{
    if (!m_vm.canEdit(AppTabPermissionKey::tasks))
        return;
    const QList<QByteArray> added = PhotoImport::importFiles(paths);
    if (!added.isEmpty())
        storePhotoChange(added, std::nullopt);
}

void CompleteTaskView::removePhoto(int index)
{
    if (!m_vm.canEdit(AppTabPermissionKey::tasks))
        return;
    storePhotoChange({}, index);
}

void CompleteTaskView::storePhotoChange(const QList<QByteArray> &added, std::optional<int> removed)
{
    const std::optional<qsizetype> index = storedTaskIndex();
    if (!index)
        return; // the task has gone: nothing to attach the photos to
    MaintenanceTask task = m_vm.tasks()[*index];

    if (!task.photoData.isEmpty()) {
        // The record still holds its photos: change that set and let the store write all of it.
        if (removed) {
            if (*removed < 0 || *removed >= task.photoData.size())
                return;
            task.photoData.removeAt(*removed);
            if (task.photoData.isEmpty())
                task.photoPaths.clear();
        }
        task.photoData.append(added);
        m_vm.updateTask(task);
        const std::optional<qsizetype> after = storedTaskIndex();
        if (after && !m_vm.tasks()[*after].photoData.isEmpty())
            showPhotoError(u"The photos could not be written to disk. They are kept with the task and "
                           "written when its data is next loaded."_s);
        return;
    }

    const QString user = m_vm.currentStorageUserKey();
    if (removed) {
        if (*removed < 0 || *removed >= task.photoPaths.size())
            return;
        const QString name = task.photoPaths.takeAt(*removed);
        m_vm.updateTask(task);
        // Only this task names the file: a next occurrence always gets copies of its own.
        m_vm.attachments().deleteAttachmentFile(name, photoFolder, user);
        return;
    }

    // Each new photo becomes a file of its own before the task names it. A name is never one the
    // task (or the copy this sheet was opened with) already uses.
    QString error;
    bool failed = false;
    int next = int(task.photoPaths.size());
    for (const QByteArray &bytes : added) {
        QString name;
        do {
            name = u"%1_%2.jpg"_s.arg(JsonValues::uuidText(task.id)).arg(next++);
        } while (task.photoPaths.contains(name) || m_task.photoPaths.contains(name));
        QString why;
        if (m_vm.attachments().writeAttachmentFile(name, photoFolder, user, bytes, &why)) {
            task.photoPaths.append(name);
        } else {
            failed = true;
            error = why;
        }
    }
    if (task.photoPaths.size() != m_vm.tasks()[*index].photoPaths.size())
        m_vm.updateTask(task); // also sends the new files to the cloud when signed in
    if (failed)
        showPhotoError(u"A photo could not be saved: "_s + error);
}

void CompleteTaskView::showPhotoError(const QString &message)
{
    qWarning().noquote() << "❌ task photo:" << message;
    auto *box = new QMessageBox(QMessageBox::Warning, u"Photos"_s, message, QMessageBox::Ok, this);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

// --- Save -------------------------------------------------------------------------------------

void CompleteTaskView::save()
{
    if (!m_vm.canEdit(AppTabPermissionKey::tasks)) {
        // The sheet was up when the member's rights changed: what was typed is not kept.
        RightsAlert::show(this, u"complete tasks"_s);
        return;
    }
    if (ui::NumberField::refusesSave(this))
        return;
    completeTask(m_vm, m_task, m_notes->toPlainText(), cost(), m_selectedEquipmentID, m_completedBy->text(), m_parts,
        meterReadings());
    accept();
}
