#include "features/ships_log/ShipsLogSearchView.h"

#include "app/export/ExportFile.h"
#include "app/export/TripReportPDF.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/Metrics.h"
#include "app/ui/PillButton.h"
#include "app/ui/SearchField.h"
#include "app/ui/Theme.h"
#include "app/ui/Typography.h"
#include "features/ships_log/ShipsLogValues.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/RawEnum.h"
#include "store/AppViewModel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace ShipsLogSearchExport {

QList<PDFTableExporter::Column> columns()
{
    return {{u"Date"_s, 72}, {u"Vessel"_s, 90}, {u"Departure"_s, 90}, {u"Arrival"_s, 90}, {u"Captain"_s, 82},
        {u"Weather"_s, 60}, {u"Sea"_s, 52}, {u"Hrs"_s, 40}, {u"Notes"_s, 100}};
}

QStringList row(const ShipsLogEntry &entry, const QString &vesselName)
{
    using ShipsLogValues::orDash;
    return {QLocale().toString(entry.date.toLocalTime().date(), u"MMM d, yyyy"_s), vesselName,
        orDash(entry.departurePort), orDash(entry.arrivalPort), orDash(entry.skipper), rawValue(entry.weather),
        rawValue(entry.seaState), ShipsLogValues::fixed(entry.hoursUnderway, 1), entry.notes};
}

QString subtitle(qsizetype count, const QDateTime &now)
{
    return QString::number(count) + u" trip"_s + (count == 1 ? QString() : u"s"_s) + u" · Exported "_s
        + Formatting::mediumDate(now) + u' ' + QLocale().toString(now.toLocalTime().time(), QLocale::ShortFormat);
}

QString proposedName(const QString &prefix, const QDateTime &now)
{
    return prefix + now.toLocalTime().toString(u"yyyy-MM-dd"_s) + u".pdf"_s;
}

} // namespace ShipsLogSearchExport

namespace {

ui::PillButton *chip(const QString &text, QWidget *parent)
{
    auto *button = new ui::Chip(text, ColorRole::accent, parent);
    button->setCheckable(true);
    button->setTextStyle(Text::footnote);
    return button;
}

ui::PillButton *menuButton(QWidget *parent)
{
    auto *button = new ui::PillButton(QString(), ColorRole::text, ui::Fill::tinted, parent);
    button->setTextStyle(Text::subheadline);
    button->setRadius(ui::Metrics::radiusControl);
    button->setPadding(8, 4);
    button->setMinimumWidth(200);
    return button;
}

QWidget *captioned(const QString &caption, QWidget *control, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(new ui::Label(caption, Text::caption.medium(), ColorRole::secondaryText, box));
    column->addWidget(control, 0, Qt::AlignLeft);
    return box;
}

} // namespace

ShipsLogSearchView::ShipsLogSearchView(AppViewModel &vm, QWidget *parent) : QDialog(parent), m_vm(vm)
{
    setWindowTitle(u"Search Ship's Log"_s);
    setWindowModality(Qt::WindowModal);
    setFixedSize(900, 640);
    m_columns = new ShipsLogColumns(vm.collection<ShipsLogEntry>(),
        {QString(), u"Date"_s, u"Vessel"_s, u"Route"_s, u"Captain"_s, u"Weather"_s, u"Sea"_s, u"Eng Hrs"_s},
        [this](const ShipsLogEntry &entry) {
            using ShipsLogValues::orDash;
            return QStringList {QString(), Formatting::mediumDate(entry.date), vesselName(entry.vesselID),
                orDash(entry.departurePort) + u" → "_s + orDash(entry.arrivalPort), orDash(entry.skipper),
                rawValue(entry.weather), rawValue(entry.seaState), ShipsLogValues::fixed(entry.hoursUnderway, 1)};
        },
        this);
    m_results = new ShipsLogSearchFilter(*m_columns, this);
    const QDateTime now = Clock::now();
    m_query.start = now.toLocalTime().date().addYears(-1);
    m_query.end = now.toLocalTime().date();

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
    titles->addWidget(new ui::Label(u"Search Ship's Log"_s, Text::sheetTitle.semibold(), ColorRole::text, this));
    titles->addWidget(new ui::Label(
        u"Filter entries, then pick the ones you want to export"_s, Text::subheadline, ColorRole::secondaryText, this));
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

    // Filters.
    auto *filterScroll = new QScrollArea(this);
    filterScroll->setWidgetResizable(true);
    filterScroll->setFrameShape(QFrame::NoFrame);
    filterScroll->setMaximumHeight(220);
    auto *filters = new QWidget(filterScroll);
    auto *column = new QVBoxLayout(filters);
    column->setContentsMargins(20, 12, 20, 12);
    column->setSpacing(12);
    m_search = new ui::SearchField(u"Search port, captain, notes…"_s, filters);
    connect(m_search->field(), &QLineEdit::textChanged, this, &ShipsLogSearchView::readFilters);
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
    connect(m_start, &QDateEdit::dateChanged, this, &ShipsLogSearchView::readFilters);
    connect(m_end, &QDateEdit::dateChanged, this, &ShipsLogSearchView::readFilters);
    dates->addWidget(m_useRange);
    dates->addWidget(m_start);
    dates->addWidget(to);
    dates->addWidget(m_end);
    dates->addStretch(1);
    column->addLayout(dates);

    auto *pickers = new QHBoxLayout;
    pickers->setSpacing(12);
    m_captain = menuButton(filters);
    m_captain->setObjectName(u"captainMenu"_s);
    auto *captains = new QMenu(m_captain);
    connect(captains, &QMenu::aboutToShow, this, [this, captains] {
        captains->clear();
        captains->addAction(u"Any captain"_s, this, [this] {
            m_query.captain.clear();
            setQuery(m_query);
        });
        captains->addSeparator();
        for (const QString &name : captainOptions(m_vm.shipsLog())) {
            captains->addAction(name, this, [this, name] {
                m_query.captain = name;
                setQuery(m_query);
            });
        }
    });
    m_captain->setMenu(captains);
    pickers->addWidget(captioned(u"Captain"_s, m_captain, filters), 1);
    m_vessel = menuButton(filters);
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
    column->addLayout(pickers);

    const auto chipRow = [&](const QString &caption, const QStringList &names, QList<ui::PillButton *> &chips) {
        auto *row = new QWidget(filters);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        for (const QString &name : names) {
            ui::PillButton *button = chip(name, row);
            connect(button, &QPushButton::toggled, this, &ShipsLogSearchView::readFilters);
            line->addWidget(button);
            chips.append(button);
        }
        line->addStretch(1);
        column->addWidget(captioned(caption, row, filters));
    };
    QStringList weatherNames;
    for (const WeatherCondition weather : allCases<WeatherCondition>())
        weatherNames << rawValue(weather);
    QStringList seaNames;
    for (const SeaState sea : allCases<SeaState>())
        seaNames << rawValue(sea);
    chipRow(u"Weather"_s, weatherNames, m_weatherChips);
    chipRow(u"Sea state"_s, seaNames, m_seaChips);
    filterScroll->setWidget(filters);
    outer->addWidget(filterScroll);
    outer->addWidget(new ui::Divider(this));

    // Results.
    auto *summaryRow = new QHBoxLayout;
    summaryRow->setContentsMargins(20, 8, 20, 8);
    m_summary = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, this);
    m_summary->setObjectName(u"summary"_s);
    summaryRow->addWidget(m_summary);
    summaryRow->addStretch(1);
    m_selectAll = new ui::PillButton(u"Select All Filtered"_s, ColorRole::accentText, ui::Fill::plain, this);
    m_selectAll->setTextStyle(Text::footnote);
    connect(m_selectAll, &QPushButton::clicked, m_results, &ShipsLogSearchFilter::tickAllShown);
    summaryRow->addWidget(m_selectAll);
    m_clear = new ui::PillButton(u"Clear Selection"_s, ColorRole::accentText, ui::Fill::plain, this);
    m_clear->setTextStyle(Text::footnote);
    connect(m_clear, &QPushButton::clicked, m_results, &ShipsLogSearchFilter::clearTicks);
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
    const int widths[] {28, 90, 130, 180, 130, 100, 80, 65};
    for (int c = 0; c < 8; ++c)
        m_table->setColumnWidth(c, widths[c]);
    ui::setTextStyle(m_table, Text::subheadline);
    connect(m_table, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == 0) {
            const QUuid id = m_results->entryAt(index.row()).id;
            m_results->setTicked(id, !m_results->ticked().contains(id));
        }
    });
    outer->addWidget(m_table, 1);
    outer->addWidget(new ui::Divider(this));

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    footer->addStretch(1);
    m_tableExport = new ui::PillButton(u"Export Table PDF"_s, ColorRole::text, ui::Fill::bordered, this);
    m_tableExport->setSymbol(u"doc.richtext"_s, 12);
    m_tableExport->setTextStyle(Text::subheadline);
    m_tableExport->setToolTip(u"One PDF with all selected entries as a table"_s);
    connect(m_tableExport, &QPushButton::clicked, this, &ShipsLogSearchView::exportTable);
    footer->addWidget(m_tableExport);
    m_reportsExport = new ui::PillButton(u"Export Trip Reports PDF"_s, ColorRole::accent, ui::Fill::solid, this);
    m_reportsExport->setSymbol(u"doc.text.below.ecg"_s, 12);
    m_reportsExport->setTextStyle(Text::subheadline);
    m_reportsExport->setToolTip(u"One detailed trip report per selected entry, concatenated into a single PDF"_s);
    connect(m_reportsExport, &QPushButton::clicked, this, &ShipsLogSearchView::exportTripReports);
    footer->addWidget(m_reportsExport);
    outer->addLayout(footer);

    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_results, signal, this, &ShipsLogSearchView::refresh);
    connect(m_results, &QAbstractItemModel::modelReset, this, &ShipsLogSearchView::refresh);
    connect(m_results, &QAbstractItemModel::layoutChanged, this, &ShipsLogSearchView::refresh);
    connect(m_results, &ShipsLogSearchFilter::ticksChanged, this, &ShipsLogSearchView::refresh);
    connect(&vm, &AppViewModel::vesselsChanged, this, &ShipsLogSearchView::refresh);
    setQuery(m_query);
}

void ShipsLogSearchView::readFilters()
{
    m_query.text = m_search->field()->text();
    m_query.useDateRange = m_useRange->isChecked();
    m_query.start = m_start->date();
    m_query.end = m_end->date();
    m_query.weather.clear();
    for (qsizetype i = 0; i < m_weatherChips.size(); ++i) {
        if (m_weatherChips[i]->isChecked())
            m_query.weather.insert(WeatherCondition(i));
    }
    m_query.sea.clear();
    for (qsizetype i = 0; i < m_seaChips.size(); ++i) {
        if (m_seaChips[i]->isChecked())
            m_query.sea.insert(SeaState(i));
    }
    m_results->setQuery(m_query);
}

void ShipsLogSearchView::setQuery(const ShipsLogQuery &query)
{
    m_query = query;
    m_results->setQuery(query);
    refresh();
}

QString ShipsLogSearchView::vesselName(const QUuid &vesselID) const
{
    for (const Vessel &vessel : m_vm.vessels()) {
        if (vessel.id == vesselID)
            return vessel.name;
    }
    return u"—"_s;
}

QString ShipsLogSearchView::summaryText() const
{
    return u"%1 of %2 entries  ·  %3 selected"_s.arg(m_results->rowCount())
        .arg(m_vm.collection<ShipsLogEntry>().count())
        .arg(m_results->ticked().size());
}

void ShipsLogSearchView::refresh()
{
    m_summary->setText(summaryText());
    m_selectAll->setEnabled(m_results->rowCount() > 0);
    m_clear->setEnabled(!m_results->ticked().isEmpty());
    // An export of nothing is not offered: the ticks must include a shown passage.
    const bool any = !m_exporting && m_results->anyTickedShown();
    m_tableExport->setEnabled(any);
    m_reportsExport->setEnabled(any);
    m_captain->setText(m_query.captain.isEmpty() ? u"Any captain"_s : m_query.captain);
    const QString vessel = m_query.vessel ? vesselName(*m_query.vessel) : QString();
    m_vessel->setText(!m_query.vessel || vessel == u"—"_s ? u"Any vessel"_s : vessel);
}

void ShipsLogSearchView::exportTable()
{
    const QList<ShipsLogEntry> entries = m_results->tickedShown();
    if (entries.isEmpty())
        return;
    QList<QStringList> rows;
    for (const ShipsLogEntry &entry : entries)
        rows.append(ShipsLogSearchExport::row(entry, vesselName(entry.vesselID)));
    const QDateTime now = Clock::now();
    const QString subtitle = ShipsLogSearchExport::subtitle(entries.size(), now);
    m_exporting = true;
    refresh();
    QPointer<ShipsLogSearchView> self(this);
    ExportFile::askForDestination(this, ShipsLogSearchExport::proposedName(u"Ships Log Search "_s, now),
        ExportFile::pdfFilter(), [self, rows, subtitle](const QString &path) {
            if (!self)
                return;
            ExportFile::writePDFTable(self, path, u"Ship's Log — Search Export"_s, subtitle,
                ShipsLogSearchExport::columns(), rows);
        });
    // The panel has closed (answered or cancelled) when the call returns or its answer arrives.
    m_exporting = false;
    refresh();
}

void ShipsLogSearchView::exportTripReports()
{
    const QList<ShipsLogEntry> entries = m_results->tickedShown();
    if (entries.isEmpty())
        return;
    QList<TripReportPDF::Report> reports;
    for (const ShipsLogEntry &entry : entries)
        reports.append({entry, vesselName(entry.vesselID)});
    m_exporting = true;
    refresh();
    QPointer<ShipsLogSearchView> self(this);
    ExportFile::askForDestination(this, ShipsLogSearchExport::proposedName(u"Trip Reports "_s, Clock::now()),
        ExportFile::pdfFilter(), [self, reports](const QString &path) {
            if (!self)
                return;
            const QDateTime now = Clock::now();
            ExportFile::runInBackground(
                self,
                [reports, path, now]() -> std::optional<QString> {
                    const QByteArray bytes = TripReportPDF::render(reports, now);
                    if (bytes.isEmpty())
                        return u"The trip reports could not be drawn; nothing was written."_s;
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
