#include "features/voyage/VoyagePlanSearchView.h"

#include "app/export/ExportFile.h"
#include "app/ui/Divider.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "app/ui/SearchField.h"
#include "app/ui/Style.h"
#include "app/ui/Typography.h"
#include "app/widgets/RecordColumns.h"
#include "app/widgets/RowChanges.h"
#include "app/widgets/SearchSheetParts.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

using SearchSheetParts::captioned;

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
            case 1:
                return QLocale().toString(
                    plan.dateCreated.toTimeZone(Clock::timeZone()).date(), LocaleFormat::dateFormat());
            case 2: return vesselName(plan.vesselID);
            case 3: return plan.planName;
            case 4: return routeSummary(plan);
            case 5: return QString::number(plan.legs.size());
            case 6: return LocaleFormat::number(plan.totalDistanceNM(), 0);
            case 7: return LocaleFormat::number(plan.totalHours(), 1);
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

    SearchSheetParts::addHeader(
        this, outer, u"Search Voyage Plans"_s, u"Filter plans, then pick the ones you want to export"_s);

    auto *filters = new QWidget(this);
    auto *column = new QVBoxLayout(filters);
    column->setContentsMargins(20, 12, 20, 12);
    column->setSpacing(12);
    m_search = new ui::SearchField(u"Search plan name, ports, notes…"_s, filters);
    connect(m_search->field(), &QLineEdit::textChanged, this, &VoyagePlanSearchView::readFilters);
    column->addWidget(m_search);

    const SearchSheetParts::DateRange range
        = SearchSheetParts::addDateRange(column, m_query.start, m_query.end, filters, this, [this] { readFilters(); });
    m_useRange = range.use;
    m_start = range.start;
    m_end = range.end;

    auto *pickers = new QHBoxLayout;
    pickers->setSpacing(12);
    m_vessel = SearchSheetParts::menuButton(filters);
    SearchSheetParts::setVesselMenu(m_vessel, m_vm, this, [this](std::optional<QUuid> id) {
        m_query.vessel = id;
        setQuery(m_query);
    });
    pickers->addWidget(captioned(u"Vessel"_s, m_vessel, filters), 1);
    m_minDistance = new ui::NumberField(filters);
    m_minDistance->setFilter(true);
    m_minDistance->setPlaceholderText(u"e.g. 100"_s);
    ui::setTextStyle(m_minDistance, Text::subheadline);
    connect(m_minDistance, &QLineEdit::textChanged, this, &VoyagePlanSearchView::readFilters);
    pickers->addWidget(captioned(u"Min total distance (NM)"_s, m_minDistance, filters), 1);
    column->addLayout(pickers);
    outer->addWidget(filters);
    outer->addWidget(new ui::Divider(this));

    m_shown = SearchSheetParts::addTickedResults(this, outer, m_results, {28, 100, 130, 180, 200, 40, 70, 60});

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    footer->setSpacing(10);
    if (m_onLoadPlan) {
        m_load = SearchSheetParts::footerButton(
            u"Load Plan"_s, u"tray.and.arrow.down.fill"_s, QString(), ColorRole::accent, ui::Fill::solid, this);
        connect(m_load, &QPushButton::clicked, this, &VoyagePlanSearchView::loadSelectedPlan);
        footer->addWidget(m_load);
        auto *divider = new ui::Divider(this, Qt::Vertical);
        divider->setFixedHeight(20);
        footer->addWidget(divider);
    }
    footer->addStretch(1);
    m_tableExport = SearchSheetParts::footerButton(u"Export Table PDF"_s, u"doc.richtext"_s,
        u"One PDF summarising all selected plans as a table"_s, ColorRole::text, ui::Fill::bordered, this);
    connect(m_tableExport, &QPushButton::clicked, this, &VoyagePlanSearchView::exportTable);
    footer->addWidget(m_tableExport);
    m_fullExport = SearchSheetParts::footerButton(u"Export Full Plan PDFs"_s, u"doc.text.below.ecg"_s,
        u"Full detailed PDF per selected plan, merged into a single document"_s, ColorRole::text, ui::Fill::bordered,
        this);
    connect(m_fullExport, &QPushButton::clicked, this, &VoyagePlanSearchView::exportFullPlans);
    footer->addWidget(m_fullExport);
    outer->addLayout(footer);

    onRowsChanged(m_results, this, &VoyagePlanSearchView::refresh);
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
    m_query.minDistance = m_minDistance->value();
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
    return SearchSheetParts::vesselName(m_vm, vesselID);
}

QString VoyagePlanSearchView::summaryText() const
{
    return LocaleFormat::count(m_results->rowCount()) + u" of "_s
        + LocaleFormat::counted(m_vm.collection<VoyagePlan>().count(), u"plan") + u"  ·  "_s
        + LocaleFormat::count(m_results->ticked().size()) + u" selected"_s;
}

void VoyagePlanSearchView::refresh()
{
    m_shown.refresh(*m_results, summaryText());
    m_tableExport->setEnabled(!m_exporting && !m_results->ticked().isEmpty());
    m_fullExport->setEnabled(!m_exporting && !m_results->ticked().isEmpty());
    if (m_load) {
        const bool one = m_results->ticked().size() == 1;
        m_load->setEnabled(one);
        m_load->setToolTip(
            one ? u"Load the selected plan into the voyage planner"_s : u"Select exactly one plan to load it"_s);
    }
    m_vessel->setText(SearchSheetParts::vesselChoiceText(m_vm, m_query.vessel));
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
