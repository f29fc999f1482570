/*
 * Builds the dialog that narrows the whole log to a list of passages and exports the ticked ones.
 * The conditions live in one query: readFilters takes the text, dates and chips from their
 * widgets, while the captain and vessel menus write their own fields and call setQuery. Both hand
 * the query to the results filter, whose ticksChanged signal brings control back to refresh for
 * the summary, the menu texts and the export buttons. An export copies the ticked passages shown,
 * asks for a path and then writes either table rows or trip reports there.
 */
#include "features/ships_log/ShipsLogSearchView.h"

#include "app/export/ExportFile.h"
#include "app/export/TripReportPDF.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SearchField.h"
#include "app/ui/Theme.h"
#include "app/ui/Typography.h"
#include "app/widgets/RowChanges.h"
#include "app/widgets/SearchSheetParts.h"
#include "features/ships_log/ShipsLogValues.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "model/RawEnum.h"
#include "store/AppViewModel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

constexpr auto whole = PDFTableExporter::Fit::whole;
using ui::ColorRole;
namespace Text = ui::Text;

namespace ShipsLogSearchExport {

// Nine columns, matched by position with the nine texts of row(): a column added or moved here
// must be added or moved there too. The widths add up to 676, so widening one column widens the
// table unless another gives way.
QList<PDFTableExporter::Column> columns()
{
    return {{u"Date"_s, 72, whole}, {u"Vessel"_s, 90}, {u"Departure"_s, 90}, {u"Arrival"_s, 90}, {u"Captain"_s, 82},
        {u"Weather"_s, 60}, {u"Sea"_s, 52}, {u"Hrs"_s, 40, whole}, {u"Notes"_s, 100}};
}

// Empty ports and an empty captain become a dash, but empty notes stay an empty cell. The vessel's
// name is passed in because the entry itself holds only the vessel's id.
QStringList row(const ShipsLogEntry &entry, const QString &vesselName)
{
    using ShipsLogValues::orDash;
    return {Formatting::mediumDate(entry.date), vesselName, orDash(entry.departurePort), orDash(entry.arrivalPort),
        orDash(entry.skipper), rawValue(entry.weather), rawValue(entry.seaState),
        ShipsLogValues::measure(entry.hoursUnderway), entry.notes};
}

QString subtitle(qsizetype count, const QDateTime &now)
{
    return LocaleFormat::counted(count, u"trip") + u" · Exported "_s + Formatting::mediumDate(now) + u' '
        + LocaleFormat::timeText(now.toLocalTime().time());
}

// The day is the local one: 23:30 UTC on a machine two hours ahead gives the next day's date.
// Year, month and day in that order make the files sort by age under one prefix. Nothing is put
// between prefix and date, so the prefix brings its own trailing space.
QString proposedName(const QString &prefix, const QDateTime &now)
{
    return prefix + now.toLocalTime().toString(u"yyyy-MM-dd"_s) + u".pdf"_s;
}

} // namespace ShipsLogSearchExport

namespace {

ui::PillButton *chip(const QString &text, QWidget *parent)
{
    auto *button = new ui::Chip(text, ColorRole::accent, parent);
    // Without this the button would neither stay pressed nor emit toggled, and readFilters would
    // find no chip checked.
    button->setCheckable(true);
    button->setTextStyle(Text::footnote);
    return button;
}

ui::PillButton *menuButton(QWidget *parent)
{
    ui::PillButton *button = SearchSheetParts::menuButton(parent);
    button->setMinimumWidth(200);
    return button;
}

QWidget *captioned(const QString &caption, QWidget *control, QWidget *parent)
{
    return SearchSheetParts::captioned(caption, control, parent, Qt::AlignLeft);
}

} // namespace

// The filter refers to the columns, so the columns are made first. The connections to refresh and
// the first setQuery come last, because refresh touches the result parts, both export buttons and
// both menu buttons.
ShipsLogSearchView::ShipsLogSearchView(AppViewModel &vm, QWidget *parent) : QDialog(parent), m_vm(vm)
{
    setWindowTitle(u"Search Ship's Log"_s);
    setWindowModality(Qt::WindowModal);
    setFixedSize(900, 640);
    // Eight titles, eight cell texts and the eight widths given to addTickedResults below go
    // together by position. The first title and text are empty because that column carries the
    // tick box.
    m_columns = new ShipsLogColumns(vm.collection<ShipsLogEntry>(),
        {QString(), u"Date"_s, u"Vessel"_s, u"Route"_s, u"Captain"_s, u"Weather"_s, u"Sea"_s, u"Eng Hrs"_s},
        [this](const ShipsLogEntry &entry) {
            using ShipsLogValues::orDash;
            return QStringList {QString(), Formatting::mediumDate(entry.date), vesselName(entry.vesselID),
                orDash(entry.departurePort) + u" → "_s + orDash(entry.arrivalPort), orDash(entry.skipper),
                rawValue(entry.weather), rawValue(entry.seaState), ShipsLogValues::measure(entry.hoursUnderway)};
        },
        this);
    m_results = new ShipsLogSearchFilter(*m_columns, this);
    const QDateTime now = Clock::now();
    // The range starts as the year up to today, counted in local days. It only fills the date
    // fields at first: the query ignores both dates until useDateRange is set. From 29 February
    // the start lands on the 28th of the year before.
    m_query.start = now.toLocalTime().date().addYears(-1);
    m_query.end = now.toLocalTime().date();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    SearchSheetParts::addHeader(
        this, outer, u"Search Ship's Log"_s, u"Filter entries, then pick the ones you want to export"_s);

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
    // readFilters also reads the range box and both date fields, which are assigned a few lines
    // below, so the text must not change before then.
    connect(m_search->field(), &QLineEdit::textChanged, this, &ShipsLogSearchView::readFilters);
    column->addWidget(m_search);

    const SearchSheetParts::DateRange range
        = SearchSheetParts::addDateRange(column, m_query.start, m_query.end, filters, this, [this] { readFilters(); });
    m_useRange = range.use;
    m_start = range.start;
    m_end = range.end;

    auto *pickers = new QHBoxLayout;
    pickers->setSpacing(12);
    m_captain = menuButton(filters);
    m_captain->setObjectName(u"captainMenu"_s);
    auto *captains = new QMenu(m_captain);
    // The list is rebuilt each time the menu opens, so it names the captains of the log as it is
    // at that moment. clear() drops the actions of the previous opening, which would otherwise
    // appear twice.
    connect(captains, &QMenu::aboutToShow, this, [this, captains] {
        captains->clear();
        captains->addAction(u"Any captain"_s, this, [this] {
            // An empty captain in the query means any captain.
            m_query.captain.clear();
            setQuery(m_query);
        });
        captains->addSeparator();
        for (const QString &name : captainOptions(m_vm.shipsLog())) {
            // The name is captured by value: the list it comes from is gone by the time an action
            // is chosen.
            captains->addAction(name, this, [this, name] {
                m_query.captain = name;
                setQuery(m_query);
            });
        }
    });
    m_captain->setMenu(captains);
    pickers->addWidget(captioned(u"Captain"_s, m_captain, filters), 1);
    m_vessel = menuButton(filters);
    // An empty id lifts the vessel condition, so passages of every vessel are accepted.
    SearchSheetParts::setVesselMenu(m_vessel, m_vm, this, [this](std::optional<QUuid> id) {
        m_query.vessel = id;
        setQuery(m_query);
    });
    pickers->addWidget(captioned(u"Vessel"_s, m_vessel, filters), 1);
    column->addLayout(pickers);

    // Makes one captioned row of chips and appends them to the given list in the order of the
    // names. readFilters relies on that order to turn a chip's position back into its condition.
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
    // The panel is handed over once its layout is filled. Its scroll area is at most 220 high in a
    // window fixed at 640, so the filters scroll rather than squeeze the results.
    filterScroll->setWidget(filters);
    outer->addWidget(filterScroll);
    outer->addWidget(new ui::Divider(this));

    // Results.
    m_shown = SearchSheetParts::addTickedResults(this, outer, m_results, {28, 90, 130, 180, 130, 100, 80, 65});
    m_shown.summary->setObjectName(u"summary"_s);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    footer->addStretch(1);
    m_tableExport = SearchSheetParts::footerButton(u"Export Table PDF"_s, u"doc.richtext"_s,
        u"One PDF with all selected entries as a table"_s, ColorRole::text, ui::Fill::bordered, this);
    connect(m_tableExport, &QPushButton::clicked, this, &ShipsLogSearchView::exportTable);
    footer->addWidget(m_tableExport);
    m_reportsExport = SearchSheetParts::footerButton(u"Export Trip Reports PDF"_s, u"doc.text.below.ecg"_s,
        u"One detailed trip report per selected entry, concatenated into a single PDF"_s, ColorRole::accent,
        ui::Fill::solid, this);
    connect(m_reportsExport, &QPushButton::clicked, this, &ShipsLogSearchView::exportTripReports);
    footer->addWidget(m_reportsExport);
    outer->addLayout(footer);

    // Three things can make the summary or the buttons stale: rows coming or going, ticks
    // changing, and vessels changing, since the vessel button shows a vessel's name.
    onRowsChanged(m_results, this, &ShipsLogSearchView::refresh);
    connect(m_results, &ShipsLogSearchFilter::ticksChanged, this, &ShipsLogSearchView::refresh);
    connect(&vm, &AppViewModel::vesselsChanged, this, &ShipsLogSearchView::refresh);
    // Gives the filter the starting query and, through refresh, fills in the menu texts and sets
    // the export buttons for the first time.
    setQuery(m_query);
}

// Rewrites the parts of the query that have a widget to read. Captain and vessel are left alone:
// their menu actions have already stored them in m_query, and they must survive a keystroke in the
// search field. No call to refresh is needed, because the filter's setQuery emits ticksChanged.
void ShipsLogSearchView::readFilters()
{
    m_query.text = m_search->field()->text();
    m_query.useDateRange = m_useRange->isChecked();
    m_query.start = m_start->date();
    m_query.end = m_end->date();
    m_query.weather.clear();
    // A chip's position is taken as the enum's value: the third weather chip, i = 2, inserts
    // WeatherCondition(2). This holds while allCases lists the values in order, counting from 0
    // without gaps. With no chip checked the set stays empty, which accepts any weather.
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

// The menu actions pass m_query itself, so the first assignment may be one of the object to
// itself, which changes nothing. The filter keeps its own copy of the query.
void ShipsLogSearchView::setQuery(const ShipsLogQuery &query)
{
    m_query = query;
    m_results->setQuery(query);
    refresh();
}

QString ShipsLogSearchView::vesselName(const QUuid &vesselID) const
{
    return SearchSheetParts::vesselName(m_vm, vesselID);
}

// Sets the rows the filter shows against the passages of the whole log, of every vessel. The last
// figure is the size of ticked(), whereas the exports go by tickedShown().
QString ShipsLogSearchView::summaryText() const
{
    return LocaleFormat::count(m_results->rowCount()) + u" of "_s
        + LocaleFormat::counted(m_vm.collection<ShipsLogEntry>().count(), u"entry", u"entries") + u"  ·  "_s
        + LocaleFormat::count(m_results->ticked().size()) + u" selected"_s;
}

void ShipsLogSearchView::refresh()
{
    m_shown.refresh(*m_results, summaryText());
    // An export of nothing is not offered: the ticks must include a shown passage.
    const bool any = !m_exporting && m_results->anyTickedShown();
    m_tableExport->setEnabled(any);
    m_reportsExport->setEnabled(any);
    m_captain->setText(m_query.captain.isEmpty() ? u"Any captain"_s : m_query.captain);
    m_vessel->setText(SearchSheetParts::vesselChoiceText(m_vm, m_query.vessel));
}

// The rows become plain text before the destination is asked for, so a later change to the ticks,
// the log or a vessel's name does not alter what is written.
void ShipsLogSearchView::exportTable()
{
    const QList<ShipsLogEntry> entries = m_results->tickedShown();
    if (entries.isEmpty())
        return;
    QList<QStringList> rows;
    for (const ShipsLogEntry &entry : entries)
        rows.append(ShipsLogSearchExport::row(entry, vesselName(entry.vesselID)));
    // One instant serves both the subtitle and the proposed file name, so the two cannot fall on
    // different days around midnight.
    const QDateTime now = Clock::now();
    const QString subtitle = ShipsLogSearchExport::subtitle(entries.size(), now);
    // refresh reads this flag and switches both export buttons off, so that no second export
    // starts while the call below is running.
    m_exporting = true;
    refresh();
    // The answer may arrive after the dialog is gone. The guarded pointer is then null and the
    // callback returns without writing.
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

// Follows the same course as exportTable, but keeps whole entries instead of cell texts, each with
// its vessel's name looked up now.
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
            // Taken when the path arrives, so the time given to the reports can be later than the
            // one in the proposed file name.
            const QDateTime now = Clock::now();
            ExportFile::runInBackground(
                self,
                [reports, path, now]() -> std::optional<QString> {
                    const QByteArray bytes = TripReportPDF::render(reports, now);
                    // No bytes means the drawing failed. Returning here leaves the chosen path
                    // untouched, and the text goes to the callback below as the error.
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
