#include "features/voyage/VoyagePlanSearchView.h"

#include "app/export/ExportFile.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/Metrics.h"
#include "app/ui/PillButton.h"
#include "app/ui/SearchField.h"
#include "app/ui/Style.h"
#include "app/ui/Typography.h"
#include "app/widgets/RecordColumns.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "store/AppViewModel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

QWidget *captioned(const QString &caption, QWidget *control, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(new ui::Label(caption, Text::caption.medium(), ColorRole::secondaryText, box));
    column->addWidget(control);
    return box;
}

} // namespace

VoyagePlanSearchView::VoyagePlanSearchView(AppViewModel &vm, LoadPlan onLoadPlan, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_onLoadPlan(std::move(onLoadPlan))
{
    setWindowTitle(u"Search Voyage Plans"_s);
    setWindowModality(Qt::WindowModal);
    setFixedSize(920, 640);
    RecordListModel<VoyagePlan> &plans = vm.collection<VoyagePlan>();
    auto *columns = new RecordColumns(
        plans,
        {QString(), u"Created"_s, u"Vessel"_s, u"Plan Name"_s, u"Route"_s, u"Legs"_s, u"Dist (NM)"_s, u"Hours"_s},
        [this, &plans](int row, int column, int role) -> QVariant {
            if (role != Qt::DisplayRole)
                return {};
            const VoyagePlan &plan = plans.at(row);
            switch (column) {
            case 1: return QLocale().toString(plan.dateCreated.toLocalTime().date(), QLocale::ShortFormat);
            case 2: return vesselName(plan.vesselID);
            case 3: return plan.planName;
            case 4: return routeSummary(plan);
            case 5: return QString::number(plan.legs.size());
            case 6: return QString::asprintf("%.0f", plan.totalDistanceNM());
            case 7: return QString::asprintf("%.1f", plan.totalHours());
            default: return QString();
            }
        },
        this);
    m_results = new VoyagePlanSearchFilter(plans, *columns, this);
    const QDate today = Clock::now().toLocalTime().date();
    m_query.start = today.addYears(-1);
    m_query.end = today;

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 20, 20, 20);
    header->setSpacing(12);
    auto *symbol = new ui::SymbolLabel(u"magnifyingglass.circle.fill"_s, 22, ColorRole::accentText, this);
    symbol->setFixedWidth(32);
    header->addWidget(symbol, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(u"Search Voyage Plans"_s, Text::sheetTitle.semibold(), ColorRole::text, this));
    titles->addWidget(new ui::Label(
        u"Filter plans, then pick the ones you want to export"_s, Text::subheadline, ColorRole::secondaryText, this));
    header->addLayout(titles);
    header->addStretch(1);
    auto *close = new ui::PillButton(u"Close"_s, ColorRole::text, ui::Fill::bordered, this);
    close->setTextStyle(Text::body);
    close->setRadius(ui::Metrics::radiusBadge);
    close->setPadding(8, 4);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(close, 0, Qt::AlignTop);
    outer->addLayout(header);
    outer->addWidget(new ui::Divider(this));

    auto *filters = new QWidget(this);
    auto *column = new QVBoxLayout(filters);
    column->setContentsMargins(20, 12, 20, 12);
    column->setSpacing(12);
    m_search = new ui::SearchField(u"Search plan name, ports, notes…"_s, filters);
    connect(m_search->field(), &QLineEdit::textChanged, this, &VoyagePlanSearchView::readFilters);
    column->addWidget(m_search);

    auto *dates = new QHBoxLayout;
    dates->setSpacing(12);
    m_useRange = new QCheckBox(u"Date range"_s, filters);
    ui::setTextStyle(m_useRange, Text::subheadline);
    m_start = new QDateEdit(m_query.start, filters);
    m_start->setCalendarPopup(true);
    m_end = new QDateEdit(m_query.end, filters);
    m_end->setCalendarPopup(true);
    auto *to = new ui::Label(u"to"_s, Text::subheadline, ColorRole::secondaryText, filters);
    for (QWidget *w : std::initializer_list<QWidget *> {m_start, to, m_end})
        w->setVisible(false);
    connect(m_useRange, &QCheckBox::toggled, this, [this, to](bool on) {
        m_start->setVisible(on);
        to->setVisible(on);
        m_end->setVisible(on);
        readFilters();
    });
    connect(m_start, &QDateEdit::dateChanged, this, &VoyagePlanSearchView::readFilters);
    connect(m_end, &QDateEdit::dateChanged, this, &VoyagePlanSearchView::readFilters);
    dates->addWidget(m_useRange);
    dates->addWidget(m_start);
    dates->addWidget(to);
    dates->addWidget(m_end);
    dates->addStretch(1);
    column->addLayout(dates);

    auto *pickers = new QHBoxLayout;
    pickers->setSpacing(12);
    m_vessel = new ui::PillButton(QString(), ColorRole::text, ui::Fill::tinted, filters);
    m_vessel->setTextStyle(Text::subheadline);
    m_vessel->setRadius(ui::Metrics::radiusControl);
    m_vessel->setPadding(8, 4);
    auto *vessels = new QMenu(m_vessel);
    connect(vessels, &QMenu::aboutToShow, this, [this, vessels] {
        vessels->clear();
        vessels->addAction(u"Any vessel"_s, this, [this] {
            m_query.vessel.reset();
            setQuery(m_query);
        });
        vessels->addSeparator();
        for (const Vessel &vessel : m_vm.vessels()) {
            const QUuid id = vessel.id;
            vessels->addAction(vessel.name, this, [this, id] {
                m_query.vessel = id;
                setQuery(m_query);
            });
        }
    });
    m_vessel->setMenu(vessels);
    pickers->addWidget(captioned(u"Vessel"_s, m_vessel, filters), 1);
    m_minDistance = new QLineEdit(filters);
    m_minDistance->setPlaceholderText(u"e.g. 100"_s);
    ui::setTextStyle(m_minDistance, Text::subheadline);
    connect(m_minDistance, &QLineEdit::textChanged, this, &VoyagePlanSearchView::readFilters);
    pickers->addWidget(captioned(u"Min total distance (NM)"_s, m_minDistance, filters), 1);
    column->addLayout(pickers);
    outer->addWidget(filters);
    outer->addWidget(new ui::Divider(this));

    auto *summaryRow = new QHBoxLayout;
    summaryRow->setContentsMargins(20, 8, 20, 8);
    m_summary = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, this);
    summaryRow->addWidget(m_summary);
    summaryRow->addStretch(1);
    m_selectAll = new ui::PillButton(u"Select All Filtered"_s, ColorRole::accentText, ui::Fill::plain, this);
    m_selectAll->setTextStyle(Text::footnote);
    connect(m_selectAll, &QPushButton::clicked, m_results, &VoyagePlanSearchFilter::tickAllShown);
    summaryRow->addWidget(m_selectAll);
    m_clear = new ui::PillButton(u"Clear Selection"_s, ColorRole::accentText, ui::Fill::plain, this);
    m_clear->setTextStyle(Text::footnote);
    connect(m_clear, &QPushButton::clicked, m_results, &VoyagePlanSearchFilter::clearTicks);
    summaryRow->addWidget(m_clear);
    outer->addLayout(summaryRow);
    outer->addWidget(new ui::Divider(this));

    m_table = new QTableView(this);
    m_table->setModel(m_results);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(false);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(24);
    m_table->horizontalHeader()->setSectionsClickable(false);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setStretchLastSection(true);
    const int widths[] {28, 100, 130, 180, 200, 40, 70, 60};
    for (int c = 0; c < 8; ++c)
        m_table->setColumnWidth(c, widths[c]);
    ui::setTextStyle(m_table, Text::subheadline);
    connect(m_table, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == 0) {
            const QUuid id = m_results->planAt(index.row()).id;
            m_results->setTicked(id, !m_results->ticked().contains(id));
        }
    });
    outer->addWidget(m_table, 1);
    outer->addWidget(new ui::Divider(this));

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    footer->setSpacing(10);
    if (m_onLoadPlan) {
        m_load = new ui::PillButton(u"Load Plan"_s, ColorRole::accent, ui::Fill::solid, this);
        m_load->setSymbol(u"tray.and.arrow.down.fill"_s, 12);
        m_load->setTextStyle(Text::subheadline);
        connect(m_load, &QPushButton::clicked, this, &VoyagePlanSearchView::loadSelectedPlan);
        footer->addWidget(m_load);
        auto *divider = new ui::Divider(this, Qt::Vertical);
        divider->setFixedHeight(20);
        footer->addWidget(divider);
    }
    footer->addStretch(1);
    m_tableExport = new ui::PillButton(u"Export Table PDF"_s, ColorRole::text, ui::Fill::bordered, this);
    m_tableExport->setSymbol(u"doc.richtext"_s, 12);
    m_tableExport->setTextStyle(Text::subheadline);
    m_tableExport->setToolTip(u"One PDF summarising all selected plans as a table"_s);
    connect(m_tableExport, &QPushButton::clicked, this, &VoyagePlanSearchView::exportTable);
    footer->addWidget(m_tableExport);
    m_fullExport = new ui::PillButton(u"Export Full Plan PDFs"_s, ColorRole::text, ui::Fill::bordered, this);
    m_fullExport->setSymbol(u"doc.text.below.ecg"_s, 12);
    m_fullExport->setTextStyle(Text::subheadline);
    m_fullExport->setToolTip(u"Full detailed PDF per selected plan, merged into a single document"_s);
    connect(m_fullExport, &QPushButton::clicked, this, &VoyagePlanSearchView::exportFullPlans);
    footer->addWidget(m_fullExport);
    outer->addLayout(footer);

    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_results, signal, this, &VoyagePlanSearchView::refresh);
    connect(m_results, &QAbstractItemModel::modelReset, this, &VoyagePlanSearchView::refresh);
    connect(m_results, &QAbstractItemModel::layoutChanged, this, &VoyagePlanSearchView::refresh);
    connect(m_results, &VoyagePlanSearchFilter::ticksChanged, this, &VoyagePlanSearchView::refresh);
    connect(&vm, &AppViewModel::vesselsChanged, this, &VoyagePlanSearchView::refresh);
    setQuery(m_query);
}

void VoyagePlanSearchView::readFilters()
{
    m_query.text = m_search->field()->text();
    m_query.useDateRange = m_useRange->isChecked();
    m_query.start = m_start->date();
    m_query.end = m_end->date();
    m_query.minDistance = m_minDistance->text();
    m_results->setQuery(m_query);
}

void VoyagePlanSearchView::setQuery(const VoyagePlanQuery &query)
{
    m_query = query;
    m_results->setQuery(query);
    refresh();
}

QString VoyagePlanSearchView::vesselName(const QUuid &vesselID) const
{
    for (const Vessel &vessel : m_vm.vessels())
        if (vessel.id == vesselID)
            return vessel.name;
    return u"—"_s;
}

QString VoyagePlanSearchView::summaryText() const
{
    return u"%1 of %2 plans  ·  %3 selected"_s.arg(m_results->rowCount())
        .arg(m_vm.collection<VoyagePlan>().count())
        .arg(m_results->ticked().size());
}

void VoyagePlanSearchView::refresh()
{
    m_summary->setText(summaryText());
    m_selectAll->setEnabled(m_results->rowCount() > 0);
    m_clear->setEnabled(!m_results->ticked().isEmpty());
    m_tableExport->setEnabled(!m_exporting && !m_results->ticked().isEmpty());
    m_fullExport->setEnabled(!m_exporting && !m_results->ticked().isEmpty());
    if (m_load) {
        const bool one = m_results->ticked().size() == 1;
        m_load->setEnabled(one);
        m_load->setToolTip(
            one ? u"Load the selected plan into the voyage planner"_s : u"Select exactly one plan to load it"_s);
    }
    const QString vessel = m_query.vessel ? vesselName(*m_query.vessel) : QString();
    m_vessel->setText(!m_query.vessel || vessel == u"—"_s ? u"Any vessel"_s : vessel);
}

void VoyagePlanSearchView::loadSelectedPlan()
{
    const QList<VoyagePlan> plans = m_results->tickedShown();
    if (plans.isEmpty())
        return;
    if (m_onLoadPlan)
        m_onLoadPlan(plans.first());
    accept();
}

void VoyagePlanSearchView::exportTable()
{
    const QList<VoyagePlan> plans = m_results->tickedShown();
    if (plans.isEmpty())
        return;
    QList<QStringList> rows;
    for (const VoyagePlan &plan : plans)
        rows.append(VoyagePlanSearchExport::row(plan, vesselName(plan.vesselID)));
    const QDateTime now = Clock::now();
    const QString subtitle = VoyagePlanSearchExport::subtitle(plans.size(), now);
    m_exporting = true;
    refresh();
    QPointer<VoyagePlanSearchView> self(this);
    ExportFile::askForDestination(this,
        u"Voyage Plans Search "_s + now.toLocalTime().toString(u"yyyy-MM-dd"_s) + u".pdf"_s, ExportFile::pdfFilter(),
        [self, rows, subtitle](const QString &path) {
            if (!self)
                return;
            ExportFile::writePDFTable(
                self, path, u"Voyage Plans — Search Export"_s, subtitle, VoyagePlanSearchExport::columns(), rows);
        });
    m_exporting = false;
    refresh();
}

void VoyagePlanSearchView::exportFullPlans()
{
    const QList<VoyagePlan> plans = m_results->tickedShown();
    if (plans.isEmpty())
        return;
    QList<std::pair<VoyagePlan, QString>> items;
    for (const VoyagePlan &plan : plans)
        items.append({plan, vesselName(plan.vesselID)});
    const QDateTime now = Clock::now();
    m_exporting = true;
    refresh();
    QPointer<VoyagePlanSearchView> self(this);
    ExportFile::askForDestination(this, u"Voyage Plans "_s + now.toLocalTime().toString(u"yyyy-MM-dd"_s) + u".pdf"_s,
        ExportFile::pdfFilter(), [self, items, now](const QString &path) {
            if (!self)
                return;
            ExportFile::runInBackground(
                self,
                [items, now, path]() -> std::optional<QString> {
                    const QByteArray bytes = VoyagePlanSearchExport::mergedPlans(items, now);
                    if (bytes.isEmpty())
                        return u"The voyage plans could not be drawn; nothing was written."_s;
                    return ExportFile::writeAtomically(path, bytes);
                },
                [self, path](const std::optional<QString> &error) {
                    if (self && error)
                        ExportFile::showWriteError(self, path, *error);
                });
        });
    m_exporting = false;
    refresh();
}
