#include "features/service_history/EquipmentServiceHistoryView.h"

#include "app/SheetNames.h"
#include "app/Shell.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Typography.h"
#include "app/widgets/RecordColumns.h"
#include "features/service_history/HistoryExport.h"
#include "features/service_history/HistoryTableDelegate.h"
#include "features/service_history/HistoryTableModel.h"
#include "features/service_history/ServiceHeaderParts.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

EquipmentServiceHistoryView::EquipmentServiceHistoryView(
    AppViewModel &store, EquipmentItem item, std::function<void()> close, QWidget *parent)
    : QWidget(parent), m_store(store), m_item(std::move(item)), m_close(std::move(close))
{
    setMinimumSize(760, 460);
    resize(880, 600);
    m_source = new ServiceLogTable(store.collection<ServiceLog>(), store.collection<EquipmentItem>(), this);
    m_proxy = new HistoryProxyModel(*m_source, this);
    m_proxy->setOrdering(HistoryProxyModel::Ordering::localeCollectionOrder);
    HistoryFilters filters;
    filters.equipmentID = m_item.id;
    m_proxy->setFilters(filters);
    m_proxy->setVesselID(m_item.vesselID);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header: the system's badge, the item's name and its pills, Close.
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(14);
    row->addWidget(ServiceHeaderParts::symbolBadge(icon(m_item.system), header), 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto *name = new ui::Label(m_item.component.isEmpty() ? u"Unnamed Component"_s : m_item.component,
        ui::Text::sheetTitle, ui::ColorRole::text, header);
    name->setTextFormat(Qt::PlainText);
    titles->addWidget(name);
    auto *pills = new QHBoxLayout;
    pills->setSpacing(12);
    const auto pill = [&](const QString &label, const QString &value) {
        auto *pair = new QHBoxLayout;
        pair->setSpacing(3);
        pair->addWidget(
            new ui::Label(label.toUpper(), ui::Text::caption2.semibold(), ui::ColorRole::secondaryText, header));
        auto *text = new ui::Label(value, ui::Text::subheadline, ui::ColorRole::text, header);
        text->setTextFormat(Qt::PlainText);
        pair->addWidget(text);
        pills->addLayout(pair);
    };
    if (!m_item.make.isEmpty())
        pill(u"Make"_s, m_item.make);
    if (!m_item.model.isEmpty())
        pill(u"Model"_s, m_item.model);
    if (!m_item.serialNumber.isEmpty())
        pill(u"S/N"_s, m_item.serialNumber);
    pill(u"System"_s, rawValue(m_item.system));
    pills->addStretch();
    titles->addLayout(pills);
    row->addLayout(titles, 1);
    row->addWidget(ServiceHeaderParts::closeButton(this, m_close, header), 0, Qt::AlignTop);
    column->addWidget(header);
    column->addWidget(new ui::Divider(this));

    // The four figures.
    auto *strip = new ui::Card(this);
    strip->setFill(ui::ColorRole::surface);
    strip->setOutline(std::nullopt);
    strip->setRadius(0);
    auto *cards = new QHBoxLayout(strip);
    cards->setContentsMargins(20, 14, 20, 14);
    cards->setSpacing(12);
    const auto stat = [&](const QString &label, const ui::Ink &ink) {
        auto *box = new ui::Card(strip);
        box->setFill(ui::ColorRole::window);
        box->setOutline(std::nullopt);
        box->setRadius(8);
        auto *lines = new QVBoxLayout(box);
        lines->setContentsMargins(12, 12, 12, 12);
        lines->setSpacing(4);
        lines->addWidget(new ui::Label(label, ui::Text::caption.semibold(), ui::ColorRole::secondaryText, box));
        auto *value = new ui::Label(QString(), ui::TextStyle {18, QFont::Medium}, ink, box);
        lines->addWidget(value);
        m_values << value;
        cards->addWidget(box, 1);
    };
    stat(u"TOTAL SERVICES"_s, ui::Tint::blue);
    stat(u"TOTAL SPEND"_s, ui::Tint::green);
    stat(u"FIRST SERVICE"_s, ui::ColorRole::text);
    stat(u"LAST SERVICE"_s, ui::ColorRole::text);
    column->addWidget(strip);
    column->addWidget(new ui::Divider(this));

    m_body = new QStackedWidget(this);
    auto *empty = new ui::EmptyState(u"clock"_s, u"No service history yet"_s,
        u"When you complete a maintenance task and assign it to this equipment, it'll appear here."_s, m_body);
    empty->setSymbolStyle(36, ui::ColorRole::secondaryText);
    empty->setTitleStyle(ui::Text::headline.medium());
    empty->setMessageStyle(ui::Text::subheadline);
    empty->setMessageWidth(380);
    m_body->addWidget(empty);
    // Drawn as the history tab draws its table, edge to edge under the figures.
    m_table = new QTableView(m_body);
    m_table->setModel(m_proxy);
    m_table->setItemDelegate(new HistoryTableDelegate(m_table));
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->setDefaultSectionSize(28);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSortingEnabled(true);
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSortIndicator(ServiceLogTable::date, Qt::DescendingOrder);
    for (int hidden : {int(ServiceLogTable::equipment), int(ServiceLogTable::category), int(ServiceLogTable::type)})
        m_table->setColumnHidden(hidden, true);
    m_table->setColumnWidth(ServiceLogTable::date, std::max(110, mediumDateColumnWidth(ui::Text::body, 12)));
    m_table->setColumnWidth(ServiceLogTable::task, 240);
    m_table->setColumnWidth(ServiceLogTable::hours, 80);
    m_table->setColumnWidth(ServiceLogTable::cost, 80);
    m_table->setColumnWidth(ServiceLogTable::completedBy, 120);
    connect(m_table, &QTableView::activated, this, [this](const QModelIndex &index) {
        if (Shell *shell = Shell::of(this)) {
            QPointer<QTableView> table(m_table);
            shell->openSheet(SheetName::serviceLogDetail, m_proxy->logAt(index.row()).id, window(), [table] {
                if (table)
                    table->clearSelection();
            });
        }
    });
    connect(m_table, &QTableView::clicked, m_table, &QTableView::activated);
    m_body->addWidget(m_table);
    column->addWidget(m_body, 1);

    const auto changed = [this] { refresh(); };
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, changed);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, changed);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, changed);
    connect(m_proxy, &QAbstractItemModel::dataChanged, this, changed);
    refresh();
}

QStringList EquipmentServiceHistoryView::figures() const
{
    QStringList out;
    for (const ui::Label *value : m_values)
        out << value->text();
    return out;
}

void EquipmentServiceHistoryView::refresh()
{
    const QList<ServiceLog> logs = m_proxy->logs();
    double spend = 0;
    std::optional<QDateTime> first;
    std::optional<QDateTime> last;
    for (const ServiceLog &log : logs) {
        spend += log.totalCost();
        if (!first || log.completedDate < *first)
            first = log.completedDate;
        if (!last || log.completedDate > *last)
            last = log.completedDate;
    }
    m_values[0]->setText(LocaleFormat::count(logs.size()));
    m_values[1]->setText(LocaleFormat::money(spend));
    m_values[2]->setText(Formatting::mediumDate(first));
    m_values[3]->setText(Formatting::mediumDate(last));
    m_body->setCurrentIndex(logs.isEmpty() ? 0 : 1);
}
