/*
 * Builds the ISM screen: a header with counts, a tab bar with search, and a stack of pages
 * beneath. Two data paths run through it. The schedule is derived from the check library, the
 * selected vessel and the records, and drawn as one card per check. The log runs from the record
 * collection through ISMRecordColumns into m_filter, which the table, the figures and the exports
 * all read, so they agree on vessel, search text and failed-only state. Log and manage pages are
 * built on demand, so code that touches their widgets must go through logPage or test the pointer
 * first.
 */
#include "features/ism/ISMView.h"

#include "app/export/ExportFile.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/Painting.h"
#include "app/ui/PillButton.h"
#include "app/ui/SearchField.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Theme.h"
#include "app/ui/Typography.h"
#include "app/widgets/OnlySheet.h"
#include "app/widgets/RecordColumns.h"
#include "app/widgets/RowChanges.h"
#include "app/widgets/ScreenTitleRow.h"
#include "features/ism/AddISMCheckView.h"
#include "features/ism/ISMCompletionView.h"
#include "features/ism/ISMFigureStrip.h"
#include "features/ism/ISMHistory.h"
#include "features/ism/ISMRecordDetailView.h"
#include "features/ism/ISMRecordModels.h"
#include "features/ism/ISMSettingsView.h"
#include "features/ism/ISMValues.h"
#include "model/AppTabPermissionKey.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "platform/UserDefaults.h"
#include "platform/gui/Symbols.h"
#include "store/AppViewModel.h"
#include "store/ISMCheckLibrary.h"
#include "store/ISMSchedule.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

// The limits between the colours belong to ISMSchedule::dueStatus. onSchedule leaves the switch
// and shares the final return, which gives the function a value on every path.
ui::Tint statusTint(qint64 daysDue)
{
    switch (ISMSchedule::dueStatus(daysDue)) {
    case ISMSchedule::DueStatus::overdue: return Tint::red;
    case ISMSchedule::DueStatus::dueSoon: return Tint::orange;
    case ISMSchedule::DueStatus::onSchedule: break;
    }
    return Tint::green;
}

// A count above its label on a wash of its colour.
class CountBadge : public ui::Card {
public:
    CountBadge(const QString &label, Tint tint, QWidget *parent) : ui::Card(parent)
    {
        setFill(ui::Ink(tint).withAlpha(0.08));
        setOutline(std::nullopt);
        setRadius(6);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(10, 6, 10, 6);
        column->setSpacing(1);
        count = new ui::Label(u"0"_s, ui::TextStyle {16, QFont::Bold}, tint, this);
        count->setAlignment(Qt::AlignCenter);
        count->setObjectName(u"count:"_s + label);
        column->addWidget(count);
        auto *caption = new ui::Label(label, Text::caption2, ColorRole::secondaryText, this);
        caption->setAlignment(Qt::AlignCenter);
        column->addWidget(caption);
    }
    // Left public so that the view can keep the label and rewrite the figure later; the layout and
    // caption need no further access.
    ui::Label *count;
};

// One check of the due schedule: symbol, title over category and last completion, due text over
// the next due date, and "Mark Complete" when the member may add records.
QWidget *scheduleRow(const ISMScheduleItem &item, bool mayAdd, ISMView *view, QWidget *parent)
{
    // The card belongs to `parent` and its labels to the card, so removing the card later takes
    // the whole row with it.
    auto *card = new ui::Card(parent);
    card->setObjectName(u"scheduleRow"_s);
    card->setFill(ui::Ink(ColorRole::control).withAlpha(0.4));
    card->setOutline(std::nullopt);
    card->setRadius(8);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(20, 10, 20, 10);
    row->setSpacing(14);
    const Tint tint = statusTint(item.daysDue);
    auto *symbol = new ui::SymbolLabel(item.definition.icon, 16, tint, card);
    symbol->setFixedWidth(28);
    row->addWidget(symbol);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = new ui::Label(item.definition.title, Text::body.medium(), ColorRole::text, card);
    // Plain text shows characters such as "<" in a check's title as typed, where the label might
    // otherwise take them for markup.
    title->setTextFormat(Qt::PlainText);
    titles->addWidget(title);
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    auto *category = new ui::Label(item.definition.category, Text::footnote, ColorRole::secondaryText, card);
    category->setTextFormat(Qt::PlainText);
    line->addWidget(category);
    if (item.lastCompleted)
        line->addWidget(new ui::Label(u"· Last: "_s + Formatting::mediumDate(*item.lastCompleted), Text::footnote,
            ColorRole::secondaryText, card));
    else
        line->addWidget(new ui::Label(u"· Never completed"_s, Text::footnote, Tint::red, card));
    line->addStretch(1);
    titles->addLayout(line);
    row->addLayout(titles, 1);

    auto *due = new QVBoxLayout;
    due->setSpacing(2);
    // A check without a due date is red whatever its daysDue says. With a date, -1 is red, 0 to 14
    // orange and 15 or more secondary. These limits are set here, apart from the ones statusTint
    // uses for the symbol, so a change to one does not move the other.
    const ui::Ink dueInk = !item.nextDue || item.daysDue < 0 ? ui::Ink(Tint::red)
        : item.daysDue <= 14                                 ? ui::Ink(Tint::orange)
                                                             : ui::Ink(ColorRole::secondaryText);
    auto *dueText = new ui::Label(ISMValues::dueText(item), Text::subheadline.semibold(), dueInk, card);
    dueText->setObjectName(u"dueText"_s);
    dueText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    due->addWidget(dueText);
    auto *below = item.nextDue
        ? new ui::Label(Formatting::mediumDate(*item.nextDue), Text::footnote, ColorRole::secondaryText, card)
        : new ui::Label(u"Overdue"_s, Text::footnote, ui::Ink(Tint::red).withAlpha(0.7), card);
    below->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    due->addWidget(below);
    row->addLayout(due);

    if (mayAdd) {
        auto *complete = new ui::PillButton(u"Mark Complete"_s, Tint::green, ui::Fill::tinted, card);
        complete->setObjectName(u"markComplete"_s);
        complete->setSymbol(u"checkmark.shield"_s, 11);
        complete->setTextStyle(Text::footnote.medium());
        complete->setRadius(6);
        complete->setPadding(8, 4);
        complete->setToolTip(u"Record completion details"_s);
        // The lambda holds its own copy of the item, because the item passed in belongs to a list
        // that is gone by the time of a click. With the view as context, the connection ends with
        // the view.
        QObject::connect(complete, &QPushButton::clicked, view, [view, item] { view->markComplete(item); });
        row->addWidget(complete);
    }
    return card;
}

// Paints a cell of the log: the check with its symbol (accent, red when failed), the status in
// green or red, the rest in the secondary colour.
class LogCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const ui::Theme theme = ui::Theme::of(option.widget);
        painter->save();
        ui::paintRowWash(*painter, option);
        // Passed state and icon are read through roles from whichever column is being painted, so
        // the cell's text stays free for display.
        const bool passed = index.data(ISMRecordColumns::PassedRole).toBool();
        const QColor background = theme.color(ColorRole::window);
        QRectF rect = QRectF(option.rect).adjusted(6, 0, -6, 0);
        const QString text = index.data().toString();
        switch (index.column()) {
        case ISMRecordColumns::date:
            ui::paintText(*painter, rect, text, Text::body, theme.color(ColorRole::text));
            break;
        case ISMRecordColumns::check: {
            const QColor ink = passed ? theme.color(ColorRole::accent) : theme.tint(Tint::red);
            // The symbol is a 12 pixel square centred on the row's height. The text starts 20
            // pixels in, which leaves 8 between them.
            Symbols::paint(*painter, QRectF(rect.left(), rect.center().y() - 6, 12, 12),
                index.data(ISMRecordColumns::IconRole).toString(), ink);
            ui::paintText(
                *painter, rect.adjusted(20, 0, 0, 0), text, Text::body.medium(), theme.color(ColorRole::text));
            break;
        }
        case ISMRecordColumns::status:
            ui::paintText(*painter, rect, text, Text::subheadline.medium(),
                theme.readable(theme.tint(passed ? Tint::green : Tint::red), background));
            break;
        default: ui::paintText(*painter, rect, text, Text::subheadline, theme.color(ColorRole::secondaryText)); break;
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The height is fixed at 28, the same figure given to setUpRecordTable; change both
        // together or the hint and the rows disagree.
        return {QStyledItemDelegate::sizeHint(option, index).width(), 28};
    }
};

// Indexed by the column numbers of ISMRecordColumns, so a reordered column needs its width moved
// too. logPage treats these as starting widths: it may widen the two date columns, and the last
// column stretches.
constexpr int columnWidths[] {100, 200, 130, 140, 130, 110};

} // namespace

// Assembles the screen from top to bottom, then connects the signals, then fills it. The filling
// comes last because refreshSchedule writes to the badges and the schedule column, and setTab to
// the tab buttons, the filter and the stack.
ISMView::ISMView(AppViewModel &vm, ISMCheckLibrary &library, QWidget *parent)
    : QWidget(parent), m_vm(vm), m_library(library)
{
    m_columns = new ISMRecordColumns(vm.collection<ISMRecord>(), this);
    m_filter = new ISMRecordFilter(*m_columns, this);
    // The vessel is set before the table takes the filter: its rows are worked out once, for the
    // vessel, and no view hears a fleet's rows change layout while the screen is being built.
    m_filter->setVessel(vm.selectedVesselID());

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const ScreenTitleRow title(this, u"shield.lefthalf.filled"_s, 18, u"ISM Safety Management"_s);
    // The title row object is a local helper; what is kept from it is the pointer to the vessel
    // name's label and the row layout, which goes into the screen's column below.
    m_vesselName = title.line;
    QHBoxLayout *header = title.row;
    // refreshSchedule writes to these badges by position: 0 overdue, 1 due soon, 2 open
    // non-conformities. A new or moved badge needs the same change there.
    const QList<QPair<QString, Tint>> badges {
        {u"Overdue"_s, Tint::red}, {u"Due Soon"_s, Tint::orange}, {u"Open NCs"_s, Tint::yellow}};
    for (const auto &[label, tint] : badges) {
        auto *badge = new CountBadge(label, tint, this);
        m_countLabels.append(badge->count);
        header->addWidget(badge);
    }
    m_logCheck = new ui::PillButton(u"Log Check"_s, ColorRole::accent, ui::Fill::solid, this);
    m_logCheck->setObjectName(u"logCheckButton"_s);
    m_logCheck->setSymbol(u"checkmark.shield.fill"_s, 12);
    m_logCheck->setTextStyle(Text::subheadline.medium());
    m_logCheck->setRadius(6);
    m_logCheck->setPadding(10, 5);
    connect(m_logCheck, &QPushButton::clicked, this, [this] { present(Sheet::logCheck); });
    header->addWidget(m_logCheck);
    column->addLayout(header);
    column->addWidget(new ui::Divider(this));

    auto *tabBar = new ui::Card(this);
    tabBar->setFill(ui::Ink(ColorRole::control).withAlpha(0.5));
    tabBar->setOutline(std::nullopt);
    tabBar->setRadius(0);
    auto *tabs = new QHBoxLayout(tabBar);
    tabs->setContentsMargins(0, 0, 12, 0);
    tabs->setSpacing(0);
    // The doubled "&" shows as a single one, since a button takes a lone "&" as the mark of a
    // shortcut key. The object name is formed from the same string and so keeps both characters.
    const QList<QPair<QString, Tab>> tabTitles {{u"Due Schedule"_s, Tab::schedule}, {u"Check Log"_s, Tab::log},
        {u"Non-Conformities"_s, Tab::nonConformities}, {u"History && Export"_s, Tab::history},
        {u"Manage Checks"_s, Tab::manage}};
    for (const auto &[title, tab] : tabTitles) {
        auto *button = new ui::PillButton(title, ColorRole::secondaryText, ui::Fill::plain, tabBar);
        button->setObjectName(u"tab:"_s + title);
        button->setRadius(0);
        button->setPadding(16, 8);
        connect(button, &QPushButton::clicked, this, [this, tab] { setTab(tab); });
        m_tabButtons.append({tab, button});
        tabs->addWidget(button);
    }
    tabs->addStretch(1);
    m_search = new ui::SearchField(u"Search…"_s, tabBar);
    m_search->setFixedWidth(190);
    // The filter takes the text on every tab, even before the log page exists. A search typed over
    // the schedule therefore already applies when the log is first opened, while refreshLog simply
    // returns until then.
    connect(m_search->field(), &QLineEdit::textChanged, this, [this](const QString &text) {
        m_filter->setSearchText(text);
        refreshLog();
    });
    tabs->addWidget(m_search);
    column->addWidget(tabBar);
    column->addWidget(new ui::Divider(this));

    m_stack = new QStackedWidget(this);
    auto *scroll = new QScrollArea(m_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_schedulePage = new QWidget(scroll);
    m_schedulePage->setObjectName(u"schedulePage"_s);
    m_scheduleColumn = new QVBoxLayout(m_schedulePage);
    m_scheduleColumn->setContentsMargins(16, 16, 16, 16);
    m_scheduleColumn->setSpacing(8);
    scroll->setWidget(m_schedulePage);
    // Must be the first page added: setTab selects the schedule by index 0, and the pages built on
    // demand are appended after it.
    m_stack->addWidget(scroll);

    column->addWidget(m_stack, 1);

    // A changed record refreshes only the schedule and badges from here. The log follows the
    // filter's own row changes, which logPage connects once there is a table to update.
    connect(&vm, &AppViewModel::ismRecordsChanged, this, &ISMView::refreshSchedule);
    connect(&library, &ISMCheckLibrary::changed, this, &ISMView::refreshSchedule);
    connect(&vm, &AppViewModel::selectedVesselIDChanged, this, &ISMView::refreshVessel);
    connect(&vm, &AppViewModel::vesselsChanged, this, &ISMView::refreshVessel);
    connect(&vm, &AppViewModel::accountMembersChanged, this, &ISMView::refreshRights);
    // What refreshVessel and refreshRights would do, each part once: the schedule is derived and
    // the log's figures counted a single time for the first show.
    const std::optional<Vessel> vessel = vm.selectedVessel();
    m_vesselName->setText(vessel ? vessel->name : QString());
    m_logCheck->setVisible(mayAdd());
    refreshSchedule();
    // Selecting the schedule builds neither of the other pages, and the refreshLog at the end of
    // setTab returns at once, so this costs no pass over the log.
    setTab(Tab::schedule);
}

ISMView::~ISMView() = default;

// Asked anew each time and not kept, since the member's rights can change while the screen is
// open.
bool ISMView::mayAdd() const
{
    return m_vm.canAdd(AppTabPermissionKey::ism);
}

// The filter must have the new vessel before refreshLog runs, because the empty state and the
// figures are taken from the filter's rows.
void ISMView::refreshVessel()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    m_vesselName->setText(vessel ? vessel->name : QString());
    m_filter->setVessel(m_vm.selectedVesselID());
    refreshSchedule();
    refreshLog();
}

// Rights reach three places: the header button, the "Mark Complete" button in each schedule row,
// and the hint under an empty log that names "Log Check".
void ISMView::refreshRights()
{
    m_logCheck->setVisible(mayAdd());
    refreshSchedule();
    refreshLog();
}

QList<ISMScheduleItem> ISMView::scheduleItems() const
{
    return ISMSchedule::items(m_library.checks(), m_vm.selectedVesselID(), m_vm.ismRecords());
}

QList<int> ISMView::counts() const
{
    QList<int> values;
    for (const ui::Label *label : m_countLabels)
        values.append(label->text().toInt());
    return values;
}

// Derives the schedule again, always updates the badges, and rebuilds the rows only if needed. The
// badges come before the early return because a failed check can change the third count while
// every row stays the same.
void ISMView::refreshSchedule()
{
    const QList<ISMScheduleItem> items = scheduleItems();
    const ISMSchedule::DueCounts due = ISMSchedule::dueCounts(items);
    int failed = 0;
    // Without a selected vessel the count stays 0, even if the records hold failures. Each record
    // adds 1 only when it is both this vessel's and failed.
    if (const std::optional<QUuid> vessel = m_vm.selectedVesselID()) {
        for (const ISMRecord &record : m_vm.ismRecords())
            failed += record.vesselID == *vessel && !record.passed;
    }
    m_countLabels[0]->setText(LocaleFormat::count(due.overdue));
    m_countLabels[1]->setText(LocaleFormat::count(due.dueSoon));
    m_countLabels[2]->setText(LocaleFormat::count(failed));

    // The rows are built again only when what they show changed: most edits of a logged check
    // (its notes, its crew) leave the schedule as it was.
    const bool add = mayAdd();
    QList<ScheduleRowKey> shown;
    shown.reserve(items.size());
    for (const ISMScheduleItem &item : items)
        shown.append({item.definition, item.lastCompleted, item.nextDue, item.daysDue});
    // m_scheduleBuilt lets the first call through: an empty schedule would otherwise equal the
    // still empty m_shownSchedule and the column would never be laid out. The adding right is
    // compared as well, since it decides whether rows carry a button although their keys are
    // unchanged.
    if (m_scheduleBuilt && shown == m_shownSchedule && add == m_scheduleAllowsAdding)
        return;
    m_scheduleBuilt = true;
    m_shownSchedule = std::move(shown);
    m_scheduleAllowsAdding = add;

    // One row per scheduled check (a few dozen at most), built again from the new schedule.
    while (QLayoutItem *old = m_scheduleColumn->takeAt(0)) {
        // A row's own button may be what changed the list: let it finish before it goes.
        if (QWidget *widget = old->widget()) {
            // takeAt removes only the layout's item, and the widget would stay visible on the
            // page. Hiding and unparenting take it off the screen now, while deleteLater postpones
            // its end until control is back in the event loop.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        // Frees the layout item alone, not the widget it held. Spacings and the closing stretch
        // have no widget and end here.
        delete old;
    }
    bool first = true;
    for (const ISMSchedule::DueGroup &group : ISMSchedule::dueGroups(items)) {
        if (!first)
            m_scheduleColumn->addSpacing(12);
        first = false;
        auto *title = new ui::Label(group.title, Text::body.semibold(), ColorRole::text, m_schedulePage);
        title->setObjectName(u"groupTitle"_s);
        title->setContentsMargins(20, 0, 20, 0);
        m_scheduleColumn->addWidget(title);
        for (const ISMScheduleItem &item : group.items)
            m_scheduleColumn->addWidget(scheduleRow(item, add, this, m_schedulePage));
    }
    // Takes up the free height so that few rows stay at the top. It is an ordinary layout item, so
    // the next rebuild's loop removes it with the rest.
    m_scheduleColumn->addStretch(1);
}

// Brings the page's empty state, its choice between table and message, and the history figures in
// line with m_tab and the filter. Callers may use it at any time, since it does nothing before the
// page is built.
void ISMView::refreshLog()
{
    if (!m_logPage)
        return;
    const bool nonConformities = m_tab == Tab::nonConformities;
    m_empty->titleLabel()->setText(nonConformities ? u"No open non-conformities"_s : u"No checks logged yet"_s);
    // Under a search an empty list says nothing about whether every check passed.
    const bool searching = !m_filter->searchText().isEmpty();
    m_empty->messageLabel()->setText(
        nonConformities ? u"All safety checks have passed."_s : u"Click 'Log Check' to record your first ISM check."_s);
    // The hint names a button only the members who may log checks have.
    m_empty->messageLabel()->setVisible(nonConformities ? !searching : mayAdd());
    // The cast gives both branches one pointer type; a table pointer and an empty-state pointer
    // have no common type for the conditional otherwise.
    m_logStack->setCurrentWidget(m_filter->rowCount() > 0 ? static_cast<QWidget *>(m_table) : m_empty);
    refreshHistory();
}

// The figures cover the rows the filter lets through, not the whole log: with a search that leaves
// 4 records, the total is 4 and the pass rate is that of those 4. Rows are read one by one through
// the callback, without first copying the list.
void ISMView::refreshHistory()
{
    const ISMHistory::Statistics figures = ISMHistory::statistics(
        m_filter->rowCount(), [this](qsizetype row) -> const ISMRecord & { return m_filter->recordAt(int(row)); });
    m_historyCount->setText(LocaleFormat::counted(figures.total, u"total ISM check") + u" logged"_s);
    m_export->setEnabled(figures.total > 0);
    // The positions follow the order of the captions given to ISMFigureStrip in logPage; keep the
    // two in step.
    m_statistics[0]->setText(LocaleFormat::count(figures.total));
    m_statistics[1]->setText(ISMHistory::passRateText(figures.passRate));
    // A rate of 90 is green and 89 orange. The ink is set on every refresh, so it also turns back
    // when the rate recovers.
    m_statistics[1]->setInk(figures.passRate >= 90 ? Tint::green : Tint::orange);
    m_statistics[2]->setText(LocaleFormat::count(figures.nonConformities));
    m_statistics[3]->setText(LocaleFormat::count(figures.drills));
    m_statistics[4]->setText(LocaleFormat::count(figures.audits));
}

// The labels exist only once the page does, so the page is asked for first; without that call the
// list could come back empty.
QStringList ISMView::statisticsTexts()
{
    logPage();
    QStringList texts;
    for (const ui::Label *label : m_statistics)
        texts << label->text();
    return texts;
}

// Writes the rows as listed, with the current search and vessel applied. The vessel's name begins
// the file name, so nothing is exported without a selected vessel.
void ISMView::exportCSV(bool forExcel)
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    if (!vessel)
        return;
    // The text is formed now and the callback holds a copy, so later changes to the log do not
    // reach this export.
    const QString text = ISMHistory::csv(filteredRecords(), forExcel);
    ExportFile::saveText(
        this, vessel->name + (forExcel ? u" ISM Log (Excel).csv"_s : u" ISM Log.csv"_s), [text] { return text; });
}

void ISMView::exportPDF()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    if (!vessel)
        return;
    // Title, subtitle and rows all come from this one list, so they describe the same records even
    // if the log changes before a path is chosen.
    const QList<ISMRecord> listed = filteredRecords();
    QList<QStringList> rows;
    rows.reserve(listed.size());
    for (const ISMRecord &record : listed)
        rows.append(ISMHistory::pdfRow(record));
    const QString title = u"ISM Safety Log — "_s + vessel->name;
    const QString subtitle = ISMHistory::pdfSubtitle(listed);
    // The callback may run after the view is gone, so it holds a guarded pointer that turns null
    // with the view, and writes only while it is set. Everything else it needs is captured by
    // value.
    ExportFile::askForDestination(this, vessel->name + u" ISM Log.pdf"_s, ExportFile::pdfFilter(),
        [self = QPointer(this), title, subtitle, rows](const QString &path) {
            if (self)
                ExportFile::writePDFTable(self, path, title, subtitle, ISMHistory::pdfColumns(), rows);
        });
}

// m_tab is set first because logPage and refreshLog both read it further down.
void ISMView::setTab(Tab tab)
{
    m_tab = tab;
    for (const auto &[which, button] : m_tabButtons) {
        const bool current = which == tab;
        button->setInk(current ? ui::Ink(ColorRole::accent) : ui::Ink(ColorRole::secondaryText));
        button->setFill(current ? ui::Fill::tinted : ui::Fill::plain);
        button->setTextStyle(current ? Text::subheadline.semibold() : Text::subheadline);
    }
    // Set before the page is fetched, so a table built by this very call starts with the right
    // rows. Each other tab passes false, which lifts the restriction on leaving the
    // non-conformities.
    m_filter->setFailedOnly(tab == Tab::nonConformities);
    switch (tab) {
    case Tab::schedule: m_stack->setCurrentIndex(0); break;
    case Tab::log:
    case Tab::nonConformities:
    case Tab::history: m_stack->setCurrentWidget(logPage()); break;
    case Tab::manage: m_stack->setCurrentWidget(managePage()); break;
    }
    // A page that already exists keeps the bar as the previous tab left it, so it is switched on
    // each change. The three log tabs share one page and differ in this bar, the failed-only
    // filter and the empty texts.
    if (m_logPage)
        m_historyBar->setVisible(tab == Tab::history);
    refreshLog();
}

QWidget *ISMView::logPage()
{
    // The log's page (the tabs over the check log) is built when first shown or asked for: the
    // first show of the screen is its schedule, and a fleet's log waits until it is looked at.
    if (m_logPage)
        return m_logPage;
    // From this assignment on, refreshLog no longer returns early and would use the labels, table
    // and empty state. Nothing may call it until they are all created below.
    m_logPage = new QWidget(m_stack);
    QWidget *logPage = m_logPage;
    auto *logColumn = new QVBoxLayout(logPage);
    logColumn->setContentsMargins(0, 0, 0, 0);
    logColumn->setSpacing(0);
    m_historyBar = new QWidget(logPage);
    auto *historyColumn = new QVBoxLayout(m_historyBar);
    historyColumn->setContentsMargins(0, 0, 0, 0);
    historyColumn->setSpacing(0);
    auto *countBar = new ui::Card(m_historyBar);
    countBar->setFill(ui::Ink(ColorRole::control).withAlpha(0.5));
    countBar->setOutline(std::nullopt);
    countBar->setRadius(0);
    auto *countLine = new QHBoxLayout(countBar);
    countLine->setContentsMargins(20, 10, 20, 10);
    countLine->setSpacing(12);
    m_historyCount = new ui::Label(QString(), Text::body, ColorRole::secondaryText, countBar);
    m_historyCount->setObjectName(u"historyCount"_s);
    countLine->addWidget(m_historyCount);
    countLine->addStretch(1);
    m_export = new ui::PillButton(u"Export"_s, Tint::blue, ui::Fill::tinted, countBar);
    m_export->setObjectName(u"exportButton"_s);
    m_export->setSymbol(u"square.and.arrow.up"_s, 12);
    m_export->setTextStyle(Text::subheadline.medium());
    m_export->setRadius(7);
    m_export->setPadding(11, 7);
    auto *exports = new QMenu(m_export);
    connect(exports->addAction(ui::symbolIcon(u"doc.text"_s), u"Export CSV"_s), &QAction::triggered, this,
        [this] { exportCSV(false); });
    connect(exports->addAction(ui::symbolIcon(u"tablecells"_s), u"Export for Excel (.csv)"_s), &QAction::triggered,
        this, [this] { exportCSV(true); });
    connect(exports->addAction(ui::symbolIcon(u"doc.richtext"_s), u"Export PDF"_s), &QAction::triggered, this,
        &ISMView::exportPDF);
    m_export->setMenu(exports);
    countLine->addWidget(m_export);
    historyColumn->addWidget(countBar);
    historyColumn->addWidget(new ui::Divider(m_historyBar));
    // The strip object is local, but its label pointers are kept in m_statistics for
    // refreshHistory, which fills them by position from 0, total checks, to 4, audits.
    const ISMFigureStrip strip(m_historyBar,
        {{u"Total Checks"_s, ColorRole::accentText}, {u"Pass Rate"_s, Tint::green}, {u"Non-Conformities"_s, Tint::red},
            {u"Drills Logged"_s, Tint::blue}, {u"Audits Logged"_s, Tint::purple}},
        {0.3, 50, 12, 3, 20}, u"statistic:"_s);
    m_statistics = strip.figures;
    historyColumn->addWidget(strip.strip);
    historyColumn->addWidget(new ui::Divider(m_historyBar));
    logColumn->addWidget(m_historyBar);

    m_logStack = new QStackedWidget(logPage);
    m_table = new QTableView(m_logStack);
    m_table->setModel(m_filter);
    m_table->setItemDelegate(new LogCellDelegate(m_table));
    setUpRecordTable(m_table, 28);
    // The last column takes the remaining width, so its entry in columnWidths does not decide how
    // wide it is shown.
    m_table->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < int(std::size(columnWidths)); ++c)
        m_table->setColumnWidth(c, columnWidths[c]);
    // Dates must fit in the current font and format. If they need 115 pixels, the date column
    // grows from 100 to 115; if they need 90, it stays at 100.
    const int dateWidth = mediumDateColumnWidth(Text::body, 12);
    for (const int c : {ISMRecordColumns::date, ISMRecordColumns::nextDue})
        m_table->setColumnWidth(c, std::max(columnWidths[c], dateWidth));
    // The row number is turned into the record's id at once, and openRecord looks the id up again
    // in the list.
    connect(m_table, &QAbstractItemView::clicked, this,
        [this](const QModelIndex &index) { openRecord(m_filter->recordAt(index.row()).id); });
    m_logStack->addWidget(m_table);
    m_empty = new ui::EmptyState(u"shield.slash"_s, QString(), QString(), m_logStack);
    m_empty->setSymbolStyle(40, ColorRole::secondaryText);
    m_empty->setTitleStyle(Text::headline.medium());
    m_empty->setMessageStyle(Text::body);
    m_empty->setSpacing(14);
    m_logStack->addWidget(m_empty);
    logColumn->addWidget(m_logStack, 1);
    m_stack->addWidget(logPage);
    // The page can also be built by table, emptyState or exportButton while another tab is
    // current, so the bar takes its state from m_tab here and not from setTab alone.
    m_historyBar->setVisible(m_tab == Tab::history);
    // Connected only after the widgets exist. Row changes before this point were missed, which the
    // direct call below makes up for.
    onRowsChanged(m_filter, this, &ISMView::refreshLog);
    refreshLog();
    return m_logPage;
}

// Like the two accessors after it, this builds the page if needed but leaves the visible tab
// alone: adding a page to a stack that already has one does not change the current page.
QTableView *ISMView::table()
{
    logPage();
    return m_table;
}

ui::EmptyState *ISMView::emptyState()
{
    logPage();
    return m_empty;
}

ui::PillButton *ISMView::exportButton()
{
    logPage();
    return m_export;
}

// The page is kept after its first showing, so later visits to the tab return the same widget with
// its state.
QWidget *ISMView::managePage()
{
    // Built when first shown: the library's rows are a page of their own that the first show of
    // the screen never shows.
    if (!m_manage) {
        m_manage = new ISMSettingsView(m_vm, m_library, m_stack);
        m_stack->addWidget(m_manage);
    }
    return m_manage;
}

// Goes through the field, so the visible text and the filter cannot part: textChanged passes it
// on. Setting the text already there emits no signal and changes nothing.
void ISMView::setSearchText(const QString &text)
{
    m_search->field()->setText(text);
}

QList<ISMRecord> ISMView::filteredRecords() const
{
    return m_filter->records();
}

// The right is checked here too, since this can be reached by other ways than the button that
// refreshRights hides.
void ISMView::present(Sheet sheet)
{
    switch (sheet) {
    case Sheet::logCheck:
        if (!mayAdd())
            return;
        showSheet(new AddISMCheckView(m_vm, m_library, this));
        return;
    }
}

// Searches the filtered rows from the top, so a record hidden by the search, the vessel or the
// failed-only state counts as not listed. In that case the clicked row's selection is cleared, as
// no sheet will close and do so.
void ISMView::openRecord(const QUuid &id)
{
    // The record as the list shows it now; one no longer listed opens nothing.
    for (int row = 0; row < m_filter->rowCount(); ++row) {
        if (m_filter->recordAt(row).id == id) {
            showSheet(new ISMRecordDetailView(m_vm, m_filter->recordAt(row), this));
            return;
        }
    }
    if (m_table)
        m_table->clearSelection();
}

// Stores nothing itself: it prepares a passed record dated now and hands it to the completion
// sheet. The completer's name is derived from the stored e-mail address, so "anna.berg" before the
// "@" is offered as "Anna.Berg".
void ISMView::markComplete(const ISMScheduleItem &item)
{
    if (!mayAdd())
        return;
    const ISMRecord prepared = ISMValues::completionRecord(item.definition, m_vm.selectedVesselID(),
        ISMValues::defaultCompleterName(m_vm.defaults().string(u"sb_user_email"_s)), Clock::now());
    showSheet(new ISMCompletionView(m_vm, prepared, this));
}

void ISMView::showSheet(QDialog *sheet)
{
    // The handler is attached only when this sheet was really opened. QDialog emits finished on
    // accept and on reject, so either way the row loses its selection.
    if (openAsOnlySheet(m_sheet, sheet))
        connect(sheet, &QDialog::finished, this, [this] {
            // A sheet can be opened from the schedule before the log page exists, and then there
            // is no table to clear.
            if (m_table)
                m_table->clearSelection();
        });
}
