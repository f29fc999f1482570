/*
 * Shows the recurring tasks of the selected vessel in a fixed-size sheet with status counts,
 * search, sortable headings, a painted row list and exports. The constructor builds the widgets
 * and connects them; refresh then fills them, and runs again after a change of tasks, vessels,
 * search or sorting. Tasks pass from the view model through recurringTasks, which picks them, to
 * displayedTasks, which filters and sorts them for the rows, the footer and the exports alike.
 * Statuses are not stored but worked out from the current meter readings wherever they are needed.
 */
#include "features/task_library/RecurringTasksSummaryView.h"

#include "app/export/ExportFile.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/Painting.h"
#include "app/ui/PillButton.h"
#include "app/ui/TextRuns.h"
#include "features/task_library/RecurringTaskExports.h"
#include "features/task_library/SortHeaderButton.h"
#include "features/task_library/TaskDetailSheet.h"
#include "features/task_library/TaskListSheetParts.h"
#include "features/task_library/TaskListTexts.h"
#include "features/task_library/TaskRowList.h"
#include "features/task_library/TaskSorting.h"
#include "model/LocaleFormat.h"
#include "platform/gui/Symbols.h"
#include "store/AppViewModel.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;
namespace Parts = TaskListSheetParts;
using namespace TaskListTexts;

namespace {

// The fixed columns, right to left from the row's end: width and side padding.
struct FixedColumn {
    int width;
    // Taken off on both sides: a column 110 wide with padding 6 leaves 98 for its text.
    int padding;
};
// These widths are repeated in the heading list in the constructor. Change both together, or the
// headings no longer stand above their cells.
constexpr FixedColumn categoryColumn {110, 6};
constexpr FixedColumn dueDateColumn {130, 6};
constexpr FixedColumn intervalColumn {140, 6};
constexpr FixedColumn statusColumn {110, 0};
constexpr FixedColumn nextDueColumn {100, 6};

} // namespace

RecurringTasksSummaryView::RecurringTasksSummaryView(AppViewModel &vm, QWidget *parent) : TaskListSheet(vm, parent)
{
    setWindowTitle(u"Task Library"_s);
    setObjectName(u"RecurringTasksSummaryView"_s);
    // The fixed columns use 590 of the 860, so the task column gets what is left, less the status
    // stripe and the scroll bar.
    setFixedSize(860, 580);

    // Header.
    auto *header = Parts::band(this, u"summaryHeader"_s, ColorRole::window);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(24, 16, 24, 16);
    headerLayout->setSpacing(14);
    auto *titleColumn = new QVBoxLayout;
    titleColumn->setSpacing(3);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(new ui::SymbolLabel(u"arrow.clockwise.circle.fill"_s, 18, Tint::libraryGreen, header));
    titleRow->addWidget(new ui::Label(u"Task Library"_s, Text::screenTitle.semibold(), ColorRole::text, header));
    titleRow->addStretch(1);
    titleColumn->addLayout(titleRow);
    m_vesselName = new ui::Label(QString(), Text::body, ColorRole::secondaryText, header);
    titleColumn->addWidget(m_vesselName);
    headerLayout->addLayout(titleColumn);
    headerLayout->addStretch(1);
    // The count capsules: a dot in the status colour, then the count and name.
    for (int i = 0; i < 3; ++i) {
        auto *badge = new ui::Card(header);
        badge->setObjectName(u"badge%1"_s.arg(i));
        badge->setOutline(std::nullopt);
        badge->setRadius(12);
        badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto *badgeRow = new QHBoxLayout(badge);
        badgeRow->setContentsMargins(10, 5, 10, 5);
        auto *runs = new ui::TextRuns(badge);
        badgeRow->addWidget(runs);
        // Kept in the order refresh fills them: overdue, due soon, on track. Each TextRuns must
        // stay a direct child of its card, because refresh reaches the card through the parent.
        m_badges.append(runs);
        headerLayout->addWidget(badge, 0, Qt::AlignVCenter);
    }
    auto *rule = new ui::Divider(header, Qt::Vertical);
    rule->setFixedHeight(28);
    headerLayout->addWidget(rule);
    m_export = Parts::exportMenuButton(Tint::meterBlue, header);
    headerLayout->addWidget(m_export);
    auto *done = new ui::PillButton(u"Done"_s, ColorRole::accent, ui::Fill::solid, header);
    done->setTextStyle(Text::body.medium());
    done->setRadius(ui::Metrics::radiusControl);
    done->setPadding(14, 5);
    // Pressing Return in the dialog triggers this button, which accepts and closes the sheet.
    done->setDefault(true);
    headerLayout->addWidget(done);

    // Search bar.
    const Parts::SearchBar search = Parts::searchBar(this, u"summarySearch"_s, u"Search recurring tasks…"_s, 10, 10);
    m_searchField = search.field;
    m_clearSearch = search.clear;

    // Column headings.
    auto *columns = Parts::band(this, u"summaryColumns"_s, ColorRole::surface);
    columns->setFixedHeight(32);
    auto *columnsLayout = new QHBoxLayout(columns);
    // The right margin holds only until the row list exists; it is then replaced by the width of
    // the list's scroll bar.
    columnsLayout->setContentsMargins(16, 0, 16, 0);
    columnsLayout->setSpacing(0);
    // One field for each heading, by index. Due date appears twice because "Due Date" and "Next
    // Due In" sort by the same field. The array is static so that the click handler can still use
    // it after the constructor has returned.
    static constexpr SortField headingFields[] = {SortField::title, SortField::category, SortField::dueDate,
        SortField::interval, SortField::status, SortField::dueDate};
    m_headers = Parts::addSortHeadings(columnsLayout, columns,
        {{"Task", 0}, {"Category", 110}, {"Due Date", 130}, {"Interval", 140}, {"Status", 110}, {"Next Due In", 100}},
        4, [this](int index) { toggleSort(headingFields[index]); });

    // Body.
    m_body = new QStackedWidget(this);
    // A row is taller for notes under the title, and for both intervals, one above the other: the
    // two on one line do not fit the column.
    m_rows = new TaskRowList(
        [](const MaintenanceTask &task) {
            // Notes and a second interval share the same extra height, so a task with both is
            // still 47 high. The count comes from the function the painter uses, which keeps
            // height and content in step.
            return task.notes.isEmpty() && RecurringTaskExports::intervalParts(task).size() < 2 ? 34 : 47;
        },
        [this](QPainter &p, const QRect &rect, const MaintenanceTask &task, const TaskRowList::RowState &state) {
            // The theme is read at each paint instead of being kept, so the colours follow it.
            // m_rows is already assigned by the time a paint can happen.
            const ui::Theme theme = ui::Theme::of(m_rows);
            const ui::Ink statusInk = this->statusInk(task);
            const QColor status = statusInk.in(theme);
            QColor ground = theme.color(ColorRole::window);
            // Hover wins over the striping of even rows. The tints are blended into an opaque
            // colour because the next-due text below picks its colour against this ground.
            if (state.hovered)
                ground = ui::composite(ui::withAlpha(theme.color(ColorRole::accent), 0.08), ground);
            else if (state.index % 2 == 0)
                ground = ui::composite(ui::withAlpha(theme.color(ColorRole::surface), 0.4), ground);
            p.fillRect(rect, ground);
            // The stripe in the status colour is 3 wide, and the cell area below starts 3 in so
            // that nothing is drawn over it.
            p.fillRect(QRectF(rect.left(), rect.top(), 3, rect.height()), status);
            p.fillRect(QRectF(rect.left(), rect.bottom(), rect.width(), 1), theme.color(ColorRole::separator));
            // Eight is taken off above and below, leaving 18 of a 34 high row and 31 of a 47 high
            // one.
            const QRectF cells = QRectF(rect).adjusted(3, 8, 0, -8);
            double right = cells.right() - 1;
            // Hands out the columns from the right and moves the edge left each time, so the order
            // of the calls decides where each column lands. With the edge at 800, a column 100
            // wide with padding 6 gets 706 to 794, and the edge moves to 700. After the category
            // is taken, the edge marks the end of the task cell.
            auto take = [&](const FixedColumn &c) {
                const QRectF r(right - c.width + c.padding, cells.top(), c.width - 2 * c.padding, cells.height());
                right -= c.width;
                return r;
            };
            const QColor text = theme.color(ColorRole::text);
            const QColor secondary = theme.color(ColorRole::secondaryText);
            ui::paintText(
                p, take(nextDueColumn), nextDueText(task), Text::footnote.medium(), statusInk.textIn(theme, ground));
            Parts::paintStatusChip(p, take(statusColumn).center(),
                statusLabel(task.dueStatus(hoursFor(task.hourSource))), statusInk, m_rows);
            // Taken before the branch, so the column uses up its width whichever way the intervals
            // are drawn.
            const QRectF intervalCell = take(intervalColumn);
            const QStringList intervals = RecurringTaskExports::intervalParts(task);
            // With no interval, value(0) gives an empty text where at(0) would be out of range.
            // The other branch can use at() because it has two entries.
            if (intervals.size() < 2) {
                ui::paintText(p, intervalCell, intervals.value(0), Text::footnote, secondary);
            } else {
                const double lineH = QFontMetricsF(ui::font(Text::footnote)).height();
                const double top = intervalCell.center().y() - lineH;
                for (int line = 0; line < 2; ++line)
                    ui::paintText(p, QRectF(intervalCell.left(), top + line * lineH, intervalCell.width(), lineH),
                        intervals.at(line), Text::footnote, secondary);
            }
            ui::paintText(p, take(dueDateColumn), dueDateText(task), Text::subheadline, text);
            ui::paintText(p, take(categoryColumn), rawValue(task.category), Text::subheadline, secondary);
            // The remaining width, inset by 12 on each side. It depends on the edge left by the
            // last column taken, so it must come after all of them.
            const QRectF taskCell(cells.left() + 12, cells.top(), right - cells.left() - 24, cells.height());
            Symbols::paint(
                p, QRectF(taskCell.left() + 3, taskCell.center().y() - 6, 12, 12), icon(task.category), status);
            // Leaves 26 for the icon, which starts 3 in and is 12 wide.
            const QRectF textCell = taskCell.adjusted(26, 0, 0, 0);
            const ui::TextStyle titleStyle = Text::body.medium();
            if (task.notes.isEmpty()) {
                ui::paintText(p, textCell, task.title, titleStyle, text);
            } else {
                const double titleH = QFontMetricsF(ui::font(titleStyle)).height();
                const double notesH = QFontMetricsF(ui::font(Text::caption)).height();
                // Centres title, a gap of 1 and notes as one block: heights of 16 and 13 make 30,
                // so the block starts 15 above the centre.
                const double top = textCell.center().y() - (titleH + 1 + notesH) / 2;
                ui::paintText(p, QRectF(textCell.left(), top, textCell.width(), titleH), task.title, titleStyle, text);
                QString notes = task.notes;
                // Only the copy that is painted loses its line breaks; the task keeps its notes as
                // they are.
                notes.replace(u'\n', u' ');
                ui::paintText(p, QRectF(textCell.left(), top + titleH + 1, textCell.width(), notesH), notes,
                    Text::caption, secondary);
            }
        },
        QString(), m_body);
    // The list must be added before the empty state, because refresh switches between them by
    // index: 0 for rows, 1 for empty.
    m_body->addWidget(m_rows);
    auto *empty = new ui::EmptyState(u"arrow.clockwise.circle"_s, QString(),
        u"Tasks need a recurring interval (days or engine hours) to appear here."_s, m_body);
    empty->setSpacing(12);
    empty->setSymbolStyle(36, ColorRole::secondaryText);
    empty->setTitleStyle(Text::body, ColorRole::secondaryText);
    empty->setMessageStyle(Text::caption);
    // Created without text and kept, since the wording depends on whether a search is active;
    // refresh sets it.
    m_emptyText = empty->titleLabel();
    m_emptyText->setObjectName(u"emptyText"_s);
    m_emptyHint = empty->messageLabel();
    m_body->addWidget(empty);

    // Footer.
    QWidget *footer = makeFooter(u"summaryFooter"_s);
    m_footerHint = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, footer);
    m_footerHint->setObjectName(u"summaryHint"_s);
    footer->layout()->addWidget(m_footerHint);

    Parts::stackBands(this, {header, search.widget, columns, footer}, m_body);

    // The headings line up with the cells above the row list's scroll bar.
    columnsLayout->setContentsMargins(16, 0, m_rows->verticalScrollBar()->sizeHint().width(), 0);

    Parts::connectExportMenu(
        m_export, this, [this] { exportCSV(); }, [this] { exportExcelCSV(); }, [this] { exportPDF(); });
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    // Typing and the clear button both end in setSearchText, which also writes the field, so the
    // stored text and the field stay equal whichever side changed.
    connect(m_searchField, &QLineEdit::textChanged, this, &RecurringTasksSummaryView::setSearchText);
    connect(m_clearSearch, &QToolButton::clicked, this, [this] { setSearchText(QString()); });
    connect(m_rows, &TaskRowList::taskClicked, this, &RecurringTasksSummaryView::openTask);
    // The rows, counts and vessel name all depend on these three, so each runs the full refresh.
    for (auto signal :
        {&AppViewModel::tasksChanged, &AppViewModel::vesselsChanged, &AppViewModel::selectedVesselIDChanged})
        connect(&m_vm, signal, this, &RecurringTasksSummaryView::refresh);
    // Rights affect only the wording of the tooltip and the hint, so the rows need not be rebuilt.
    connect(&m_vm, &AppViewModel::accountMembersChanged, this, &RecurringTasksSummaryView::refreshRights);

    // Both calls write to widgets made above, including the footer hint and the row list, so they
    // must stay at the end.
    refreshRights();
    refresh();
}

void RecurringTasksSummaryView::refreshRights()
{
    // A row opens the task's detail, where only a member who may edit tasks can change it.
    const bool mayEdit = m_vm.canEdit(AppTabPermissionKey::tasks);
    m_rows->setRowToolTip(mayEdit ? u"Click to edit this recurring task"_s : u"Click to view this recurring task"_s);
    m_footerHint->setText(mayEdit ? u"Click a column header to sort  ·  Click a row to edit"_s
                                  : u"Click a column header to sort  ·  Click a row to view"_s);
}

// The base set for the list, the counts and the footer total: open tasks of the selected vessel
// with at least one interval. It is empty when no vessel is selected.
QList<MaintenanceTask> RecurringTasksSummaryView::recurringTasks() const
{
    QList<MaintenanceTask> result;
    const std::optional<QUuid> vesselID = m_vm.selectedVesselID();
    if (!vesselID)
        return result;
    for (const MaintenanceTask &task : m_vm.tasks()) {
        if (task.vesselID == *vesselID && !task.isCompleted && (task.recurringDays || task.recurringEngineHours))
            result.append(task);
    }
    return result;
}

// Filters first, then sorts what is left. The sort is stable, so tasks with equal keys keep the
// order the view model gives them. The result is built anew at each call, which lets an export
// follow the search and sorting of that moment.
QList<MaintenanceTask> RecurringTasksSummaryView::displayedTasks() const
{
    QList<MaintenanceTask> shown;
    for (const MaintenanceTask &task : recurringTasks()) {
        if (Parts::matchesSearch(task, m_searchText))
            shown.append(task);
    }
    switch (m_sortField) {
    case SortField::title: return stableSortedByKey(shown, Parts::titleKey, m_sortAscending);
    case SortField::category: return stableSortedByKey(shown, Parts::categoryKey, m_sortAscending);
    case SortField::dueDate: return stableSortedByKey(shown, Parts::dueDateKey, m_sortAscending);
    case SortField::interval:
        return stableSortedByKey(
            shown,
            [](const MaintenanceTask &t) -> qint64 {
                // Days and hours are compared as plain numbers, and days win when both are set: a
                // task every 30 days and 250 hours sorts as 30, one with 250 hours alone as 250.
                if (t.recurringDays)
                    return *t.recurringDays;
                return t.recurringEngineHours ? wholeHours(*t.recurringEngineHours) : 0;
            },
            m_sortAscending);
    case SortField::status:
        // The rank depends on the meter reading, so the same tasks can come out in another order
        // once the hours have changed.
        return stableSortedByKey(
            shown, [this](const MaintenanceTask &t) { return statusRank(t.dueStatus(hoursFor(t.hourSource))); },
            m_sortAscending);
    }
    // Reached only if the field matches none of the cases; the tasks then stay unsorted.
    return shown;
}

// Counts over all recurring tasks and not the displayed ones, so the badges do not change while
// the user searches.
int RecurringTasksSummaryView::overdueCount() const
{
    int n = 0;
    for (const MaintenanceTask &task : recurringTasks())
        n += task.dueStatus(hoursFor(task.hourSource)) == TaskDueStatus::overdue;
    return n;
}

int RecurringTasksSummaryView::dueSoonCount() const
{
    int n = 0;
    for (const MaintenanceTask &task : recurringTasks())
        n += task.dueStatus(hoursFor(task.hourSource)) == TaskDueStatus::dueSoon;
    return n;
}

// Counted by its own status and not as the remainder after the other two, so a task with any
// further status would appear in none of the badges.
int RecurringTasksSummaryView::onTrackCount() const
{
    int n = 0;
    for (const MaintenanceTask &task : recurringTasks())
        n += task.dueStatus(hoursFor(task.hourSource)) == TaskDueStatus::onTrack;
    return n;
}

void RecurringTasksSummaryView::toggleSort(SortField field)
{
    // A new field starts ascending and a second click reverses it. As two headings share the due
    // date, clicking "Due Date" and then "Next Due In" also reverses the order.
    if (field == m_sortField) {
        m_sortAscending = !m_sortAscending;
    } else {
        m_sortField = field;
        m_sortAscending = true;
    }
    refresh();
}

void RecurringTasksSummaryView::setSearchText(const QString &text)
{
    // Ends the round trip with the field: setText below emits textChanged, which calls this method
    // again with the text already stored. For that reason m_searchText must be assigned before the
    // field is written.
    if (text == m_searchText)
        return;
    m_searchText = text;
    // When the user is typing, the field already holds the text. Setting it again would move the
    // cursor to the end.
    if (m_searchField->text() != text)
        m_searchField->setText(text);
    refresh();
}

QString RecurringTasksSummaryView::footerText() const
{
    // The total ignores the search and the first number follows it, so 3 matches among 12 tasks
    // read as 3 of 12.
    const qsizetype all = recurringTasks().size();
    return LocaleFormat::count(displayedTasks().size()) + u" of "_s + LocaleFormat::counted(all, u"recurring task");
}

QString RecurringTasksSummaryView::dueDateText(const MaintenanceTask &task)
{
    return dateOrDash(task.dueDate);
}

QString RecurringTasksSummaryView::intervalText(const MaintenanceTask &task)
{
    return RecurringTaskExports::intervalText(task);
}

QString RecurringTasksSummaryView::nextDueText(const MaintenanceTask &task)
{
    // No meter reading goes in here, unlike the status, which is given the hours of the task's
    // meter.
    return nextDueLong(task.daysUntilDue());
}

ui::Ink RecurringTasksSummaryView::statusInk(const MaintenanceTask &task) const
{
    return Parts::dueStatusInk(task.dueStatus(hoursFor(task.hourSource)), Tint::libraryGreen);
}

QString RecurringTasksSummaryView::proposedName(const QString &suffix) const
{
    // The suffix carries the extension. With no vessel selected, a CSV is proposed as "Vessel
    // Recurring Tasks.csv".
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    return (vessel ? vessel->name : u"Vessel"_s) + u" Recurring Tasks"_s + suffix;
}

void RecurringTasksSummaryView::exportCSV()
{
    // The text is complete before the save starts and the callback only hands it over, so later
    // changes to tasks or hours do not reach the file. The PDF export differs in this.
    const QString text = RecurringTaskExports::csvText(displayedTasks(), [this](HourSource s) { return hoursFor(s); });
    ExportFile::saveText(
        this, proposedName(u".csv"_s), [text] { return text; }, exportReporter());
}

void RecurringTasksSummaryView::exportExcelCSV()
{
    const QString text
        = RecurringTaskExports::excelText(displayedTasks(), [this](HourSource s) { return hoursFor(s); });
    ExportFile::saveText(
        this, proposedName(u" (Excel).csv"_s), [text] { return text; }, exportReporter());
}

void RecurringTasksSummaryView::exportPDF()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    // The title needs the vessel's name, so without a vessel nothing is exported.
    if (!vessel)
        return;
    // The rows are made once the destination is chosen, with the meter readings of that moment.
    Parts::exportPDFTable(
        this, proposedName(u".pdf"_s), RecurringTaskExports::pdfTitle(vessel->name), displayedTasks(),
        RecurringTaskExports::pdfColumns(),
        [this](const MaintenanceTask &task) {
            // Only the cells wait for this call; which tasks are exported, and in what order, was
            // settled when the export started.
            return RecurringTaskExports::pdfRow(task, [this](HourSource s) { return hoursFor(s); });
        },
        exportReporter());
}

void RecurringTasksSummaryView::openTask(const MaintenanceTask &task)
{
    // Set before the sheet opens, so that a reset from the callback comes after it and is not
    // overwritten.
    m_editingTask = task;
    // The callback may run after this view has been destroyed. The guarded pointer is then null
    // and the callback does nothing.
    QPointer<RecurringTasksSummaryView> self(this);
    const bool opened = openTaskDetailSheet(task.id, this, [self] {
        if (self)
            self->m_editingTask.reset();
    });
    // If no sheet opened, there is no closing to wait for, so the task is cleared here. Clearing
    // it twice does no harm.
    if (!opened)
        m_editingTask.reset();
}

// Rebuilds all the changing content from the view model and the current search and sort state. It
// keeps no record of what changed, so callers update their state first and then call it.
void RecurringTasksSummaryView::refresh()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    m_vesselName->setText(vessel ? vessel->name : QString());

    // Counts, tints and labels share one index with m_badges, so all of them must keep the same
    // order.
    const int counts[3] = {overdueCount(), dueSoonCount(), onTrackCount()};
    const Tint tints[3] = {Tint::red, Tint::orange, Tint::libraryGreen};
    static const QString labels[3] = {u"Overdue"_s, u"Due Soon"_s, u"On Track"_s};
    for (int i = 0; i < 3; ++i) {
        // A zero count turns the text and the background neutral, while the dot keeps its status
        // colour.
        const bool any = counts[i] > 0;
        const ui::Ink text = any ? ui::Ink(tints[i]) : ui::Ink(ColorRole::secondaryText);
        const ui::TextStyle style = Text::footnote.medium();
        m_badges[i]->setRuns({{u"●\u00a0"_s, style, tints[i]},
            {LocaleFormat::count(counts[i]) + u"\u00a0\u00a0"_s + labels[i], style, text}});
        // The cast is unchecked and relies on the constructor having made each TextRuns a child of
        // a ui::Card.
        static_cast<ui::Card *>(m_badges[i]->parentWidget())
            ->setFill(any ? ui::Ink(tints[i]).withAlpha(0.08) : ui::Ink(ColorRole::surface));
    }

    m_clearSearch->setVisible(!m_searchText.isEmpty());
    for (SortHeaderButton *button : m_headers) {
        // The heading is recognised by its object name without the first five characters, so
        // renaming a heading affects this match. "Next Due In" is mapped by hand to the due date,
        // and a title that matches no field counts as the title column.
        const QString title = button->objectName().mid(5);
        const SortField field = title == u"Next Due In"_s ? SortField::dueDate
                                                          : fromRawValue<SortField>(title).value_or(SortField::title);
        // When sorting by due date, each heading mapped to that field is marked, with the same
        // direction.
        button->setSortState(field == m_sortField, m_sortAscending);
    }

    const QList<MaintenanceTask> shown = displayedTasks();
    m_rows->setTasks(shown);
    // The indexes follow the order in which the constructor added the two pages.
    m_body->setCurrentIndex(shown.isEmpty() ? 1 : 0);
    // An empty list has two causes, told apart by the search text: no recurring tasks at all, or
    // none that match.
    m_emptyText->setText(
        m_searchText.isEmpty() ? u"No recurring tasks found"_s : u"No matches for \"%1\""_s.arg(m_searchText));
    // The advice about intervals would mislead during a search, when suitable tasks may exist but
    // not match.
    m_emptyHint->setVisible(m_searchText.isEmpty());
    // The displayed tasks are what gets exported, so a search without matches turns the export off
    // too.
    m_export->setEnabled(!shown.isEmpty());
    m_footer->setText(footerText());
}
