/*
 * Runs the sheet that lists the tasks of one status filter as a table with search, category
 * filter, sorting and export. The sort column, direction, search text and category are its state;
 * the methods that change them end in refresh(). That method takes a new list from
 * displayedTasks() and brings rows, headings, empty message, export button and footer in line with
 * it. The exports use displayedTasks() too, so a file follows the table's filters and order.
 * Signals of the view model lead to the same refresh(), which is how outside changes reach the
 * table.
 */
#include "features/task_library/TaskStatusDetailView.h"

#include "app/RightsAlert.h"
#include "app/export/ExportFile.h"
#include "app/ui/Card.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/Painting.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "features/task_library/SortHeaderButton.h"
#include "features/task_library/TaskDetailSheet.h"
#include "features/task_library/TaskListSheetParts.h"
#include "features/task_library/TaskListTexts.h"
#include "features/task_library/TaskRowList.h"
#include "features/task_library/TaskSorting.h"
#include "features/task_library/TaskStatusListExports.h"
#include "platform/gui/Symbols.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;
namespace Parts = TaskListSheetParts;
using namespace TaskListTexts;

namespace {

// Used both for the headings and in the row painter, so a changed width moves the two together.
// What these three leave over is split evenly between the task and notes columns.
constexpr int categoryWidth = 120;
constexpr int dueDateWidth = 140;
constexpr int statusWidth = 110;
// The sort column of each heading, left to right.
constexpr TaskStatusDetailView::SortCol headingColumns[]
    = {TaskStatusDetailView::SortCol::title, TaskStatusDetailView::SortCol::category,
        TaskStatusDetailView::SortCol::dueDate, TaskStatusDetailView::SortCol::status};

QString oneLine(QString text)
{
    // The title cell is one line high, so line breaks become spaces. The text is a by-value copy,
    // and the task keeps its own.
    return text.replace(u'\n', u' ');
}

} // namespace

QString TaskStatusDetailView::bucketSymbol(FilterOption filter)
{
    switch (filter) {
    case FilterOption::all: return u"list.bullet.circle.fill"_s;
    case FilterOption::overdue: return u"exclamationmark.circle.fill"_s;
    case FilterOption::dueSoon: return u"clock.fill"_s;
    case FilterOption::onTrack: return u"checkmark.circle.fill"_s;
    }
    // Reached only by a value outside the listed options; it yields an empty symbol name.
    return QString();
}

// Builds the bands from top to bottom, then connects the signals, and only then fills in the
// content. The final refresh() writes to widgets from all bands, so it has to stay behind their
// creation.
TaskStatusDetailView::TaskStatusDetailView(
    AppViewModel &vm, FilterOption filter, QString title, ui::Ink ink, QWidget *parent)
    : TaskListSheet(vm, parent), m_filter(filter), m_title(std::move(title)), m_ink(std::move(ink))
{
    setWindowTitle(m_title);
    setObjectName(u"TaskStatusDetailView"_s);
    setFixedSize(820, 540);

    // Header band.
    auto *header = Parts::band(this, u"statusHeader"_s, ColorRole::window);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(24, 16, 24, 16);
    headerLayout->setSpacing(12);
    auto *tile = new ui::Card(header);
    tile->setFixedSize(42, 42);
    tile->setFill(m_ink.withAlpha(0.15));
    tile->setOutline(std::nullopt);
    tile->setRadius(ui::Metrics::radiusPanel);
    auto *tileLayout = new QHBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->addWidget(new ui::SymbolLabel(bucketSymbol(m_filter), 20, m_ink, tile));
    headerLayout->addWidget(tile);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(m_title, Text::screenTitle.semibold(), ColorRole::text, header));
    // Starts empty, because refresh() writes the count and vessel name.
    m_countLine = new ui::Label(QString(), Text::body, ColorRole::secondaryText, header);
    titles->addWidget(m_countLine);
    headerLayout->addLayout(titles);
    headerLayout->addStretch(1);
    m_export = Parts::exportMenuButton(m_ink, header);
    headerLayout->addWidget(m_export);
    auto *done = new ui::PillButton(u"Done"_s, m_ink, ui::Fill::solid, header);
    done->setTextStyle(Text::body.medium());
    done->setRadius(ui::Metrics::radiusControl);
    done->setPadding(14, 5);
    // As the dialog's default button, it answers the Enter key.
    done->setDefault(true);
    headerLayout->addWidget(done);

    // Search bar with the category menu.
    const Parts::SearchBar search = Parts::searchBar(this, u"statusSearch"_s, u"Search tasks…"_s, 9, 8);
    m_searchField = search.field;
    m_clearSearch = search.clear;
    auto *categoryButton = new ui::PillButton(QString(), ColorRole::secondaryText, ui::Fill::tinted, search.widget);
    categoryButton->setSymbol(u"line.3.horizontal.decrease.circle"_s, 12);
    categoryButton->setRadius(ui::Metrics::radiusControl);
    categoryButton->setPadding(10, 5);
    categoryButton->setWash(0.1);
    m_categoryButton = categoryButton;
    m_categoryButton->setObjectName(u"categoryMenu"_s);
    m_categoryButton->setToolTip(u"Filter by category"_s);
    // The button keeps this one menu for its lifetime; rebuildCategoryMenu() only replaces the
    // entries. The button is its parent, since setMenu() does not take ownership.
    m_categoryButton->setMenu(new QMenu(m_categoryButton));
    search.layout->addWidget(m_categoryButton);

    // Column headings.
    auto *columns = Parts::band(this, u"statusColumns"_s, ColorRole::surface);
    columns->setFixedHeight(32);
    auto *columnsLayout = new QHBoxLayout(columns);
    columnsLayout->setSpacing(0);
    // The callback's index is looked up in headingColumns, so the order of this list must match
    // that array. Swapping two headings in one place only would sort by the wrong column.
    m_headers = Parts::addSortHeadings(columnsLayout, columns,
        {{"Task", 0}, {"Category", categoryWidth}, {"Due Date", dueDateWidth}, {"Status", statusWidth}}, 3,
        [this](int index) { toggleSort(headingColumns[index]); });
    auto *notesHeading = new ui::Label(u"Notes"_s, Text::footnote.semibold(), ColorRole::secondaryText, columns);
    notesHeading->setContentsMargins(6, 0, 6, 0);
    columnsLayout->addWidget(notesHeading, 1);

    // Body.
    m_body = new QStackedWidget(this);
    // The painter keeps 8 pixels free above and below, so these heights leave 18 pixels for a row
    // without notes and 30 for one with notes. Any note gets the taller row, even one that fits on
    // a single line.
    m_rows = new TaskRowList([](const MaintenanceTask &task) { return task.notes.isEmpty() ? 34 : 46; },
        [this](QPainter &p, const QRect &rect, const MaintenanceTask &task, const TaskRowList::RowState &state) {
            // The function runs only when a row is painted, by which time m_rows has been
            // assigned. Asking for the theme on each paint lets a changed theme show with the next
            // repaint.
            const ui::Theme theme = ui::Theme::of(m_rows);
            const ui::Ink statusInk = this->statusInk(task);
            const QColor status = statusInk.in(theme);
            // Hover takes precedence over striping; otherwise rows 0, 2, 4 and so on get the faint
            // surface colour.
            if (state.hovered)
                p.fillRect(rect, m_ink.withAlpha(0.08).in(theme));
            else if (state.index % 2 == 0)
                p.fillRect(rect, ui::withAlpha(theme.color(ColorRole::surface), 0.35));
            p.fillRect(QRectF(rect.left(), rect.top(), 3, rect.height()), status);
            // QRect::bottom() is top plus height minus one, so the separator fills the last pixel
            // line inside the row. A row at 34 with height 34 has it at 67.
            p.fillRect(QRectF(rect.left(), rect.bottom(), rect.width(), 1), theme.color(ColorRole::separator));
            const QRectF cells = QRectF(rect).adjusted(3, 8, 0, -8);
            // A row 800 wide leaves 797 after the status bar; minus the 370 of the fixed columns
            // that is 427, so the task and notes columns get 213.5 each. The list's scroll bar is
            // always on, so this width does not jump with the number of rows.
            const double flexible = (cells.width() - categoryWidth - dueDateWidth - statusWidth) / 2;
            double x = cells.left();
            // From here on, x is the left edge of the current column and moves on by that column's
            // full width. The margins are taken inside each cell, here 12 on either side.
            const QRectF taskCell(x + 12, cells.top(), flexible - 24, cells.height());
            x += flexible;
            Symbols::paint(
                p, QRectF(taskCell.left() + 3, taskCell.center().y() - 6, 12, 12), icon(task.category), status);
            // The text starts 26 pixels in, which clears the symbol that occupies pixels 3 to 15
            // of the cell.
            ui::paintText(p, taskCell.adjusted(26, 0, 0, 0), oneLine(task.title), Text::body.medium(),
                theme.color(ColorRole::text));
            ui::paintText(p, QRectF(x + 6, cells.top(), categoryWidth - 12, cells.height()), rawValue(task.category),
                Text::subheadline, theme.color(ColorRole::secondaryText));
            x += categoryWidth;
            ui::paintText(p, QRectF(x + 6, cells.top(), dueDateWidth - 12, cells.height()), dateOrDash(task.dueDate),
                Text::subheadline, theme.color(ColorRole::text));
            x += dueDateWidth;
            // The chip is placed by its centre, so the point is the middle of the status column
            // and of the row.
            Parts::paintStatusChip(p, QPointF(x + statusWidth / 2.0, cells.center().y()),
                statusLabel(task.dueStatus(hoursFor(task.hourSource))), statusInk, m_rows);
            x += statusWidth;
            // Notes: at most two lines.
            const QRectF notesCell(x + 6, cells.top(), cells.right() - x - 12, cells.height());
            const QFont notesFont = ui::font(Text::footnote);
            const QFontMetricsF metrics(notesFont);
            const QString notes = task.notes.isEmpty() ? u"—"_s : task.notes;
            QString shown = notes;
            // The height is measured with the text wrapped at the cell's width. The limit is two
            // line spacings plus one pixel of slack, and text within it is drawn uncut.
            if (metrics.boundingRect(notesCell, Qt::TextWordWrap, notes).height() > 2 * metrics.lineSpacing() + 1) {
                // Cut to what two lines hold, ending in "…".
                qsizetype low = 0, high = notes.size();
                // A binary search for the longest beginning that still fits with the ellipsis
                // added. `low` has been found to fit, or is 0, and nothing above `high` fits. A
                // note of 1000 characters needs about ten measurements on each paint of its row.
                while (low < high) {
                    // Rounding up guarantees progress. With low 4 and high 5, mid is 5, and either
                    // low rises to 5 or high falls to 4; rounding down would give 4 again and the
                    // loop would not end.
                    const qsizetype mid = (low + high + 1) / 2;
                    const QString candidate = notes.left(mid) + u"…"_s;
                    if (metrics.boundingRect(notesCell, Qt::TextWordWrap, candidate).height()
                        <= 2 * metrics.lineSpacing() + 1)
                        low = mid;
                    else
                        high = mid - 1;
                }
                shown = notes.left(low) + u"…"_s;
            }
            p.setFont(notesFont);
            p.setPen(theme.color(ColorRole::secondaryText));
            p.drawText(notesCell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, shown);
        },
        QString(), m_body);
    // The order of adding sets the page numbers refresh() relies on: 0 for the rows, 1 for the
    // empty message.
    m_body->addWidget(m_rows);
    auto *empty = new ui::EmptyState(bucketSymbol(m_filter), QString(), QString(), m_body);
    empty->setSymbolStyle(36, m_ink.withAlpha(0.4));
    empty->setTitleStyle(Text::body, ColorRole::secondaryText);
    // Kept so that refresh() can change the message, which depends on the search text.
    m_emptyLabel = empty->titleLabel();
    m_emptyLabel->setObjectName(u"emptyText"_s);
    m_body->addWidget(empty);

    // Footer.
    QWidget *footer = makeFooter(u"statusFooter"_s);

    Parts::stackBands(this, {header, search.widget, columns, footer}, m_body);

    // The headings line up with the cells: the rows start after the status bar and end at the
    // scroll bar.
    columnsLayout->setContentsMargins(3 + 6, 0, m_rows->verticalScrollBar()->sizeHint().width(), 0);

    Parts::connectExportMenu(
        m_export, this, [this] { exportStatusListCSV(); }, [this] { exportStatusListExcel(); },
        [this] { exportStatusListPDF(); });
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_searchField, &QLineEdit::textChanged, this, &TaskStatusDetailView::setSearch);
    connect(m_clearSearch, &QToolButton::clicked, this, [this] { setSearch(QString()); });
    connect(m_rows, &TaskRowList::taskClicked, this, &TaskStatusDetailView::openTask);
    // popup() returns at once, and the menu deletes itself when it closes.
    connect(m_rows, &TaskRowList::taskContextMenuRequested, this,
        [this](const MaintenanceTask &task, const QPoint &pos) { rowMenu(task)->popup(pos); });
    // The header shows the vessel's name beside the count, so vessel changes matter here as well
    // as task changes. The braced list requires the three signals to have the same pointer type.
    for (auto signal :
        {&AppViewModel::tasksChanged, &AppViewModel::vesselsChanged, &AppViewModel::selectedVesselIDChanged})
        connect(&m_vm, signal, this, &TaskStatusDetailView::refresh);
    // A row opens the task's detail, where only a member who may edit tasks can change it.
    const auto refreshRights = [this] {
        m_rows->setRowToolTip(m_vm.canEdit(AppTabPermissionKey::tasks) ? u"Click to view or edit this task"_s
                                                                       : u"Click to view this task"_s);
    };
    // Rights can change while the sheet is open. Only the tooltip has to be renewed, because
    // rowMenu() and deleteTask() ask the view model each time they run.
    connect(&m_vm, &AppViewModel::accountMembersChanged, this, refreshRights);
    // The signal covers later changes only; until this call the rows have an empty tooltip.
    refreshRights();

    rebuildCategoryMenu();
    refresh();
}

// Narrows the tasks by status filter, category and search text, then sorts what is left. Nothing
// is cached, so each call reflects the state and the view model's tasks at that moment.
QList<MaintenanceTask> TaskStatusDetailView::displayedTasks() const
{
    QList<MaintenanceTask> shown;
    for (const MaintenanceTask &task : m_vm.filteredTasks(m_filter)) {
        // Without a chosen category the optional is empty and tasks of every category pass.
        if (m_categoryFilter && task.category != *m_categoryFilter)
            continue;
        if (Parts::matchesSearch(task, m_search))
            shown.append(task);
    }
    // Tasks with equal keys stay in the order the view model gave them, whichever way the column
    // is sorted.
    switch (m_sortBy) {
    case SortCol::title: return stableSortedByKey(shown, Parts::titleKey, m_sortAsc);
    case SortCol::category: return stableSortedByKey(shown, Parts::categoryKey, m_sortAsc);
    case SortCol::dueDate: return stableSortedByKey(shown, Parts::dueDateKey, m_sortAsc);
    case SortCol::status:
        // Sorts by a rank of the due status, not by the label in the column. The status is worked
        // out from the hours that belong to the task's hour source, as in the row painter.
        return stableSortedByKey(
            shown, [this](const MaintenanceTask &t) { return statusRank(t.dueStatus(hoursFor(t.hourSource))); },
            m_sortAsc);
    }
    return shown;
}

// Counts the whole status filter and ignores category and search, unlike footerText(). With 12
// overdue tasks of which 3 match the search, the header says 12 and the footer 3. Without a
// selected vessel the name is left blank.
QString TaskStatusDetailView::countLine() const
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    return countText(m_vm.filteredTasks(m_filter).size(), u"task"_s) + u"  ·  "_s + (vessel ? vessel->name : QString());
}

QString TaskStatusDetailView::footerText() const
{
    return countText(displayedTasks().size(), u"task"_s);
}

void TaskStatusDetailView::toggleSort(SortCol column)
{
    // A second click on the active heading reverses the direction; a different heading always
    // starts ascending.
    if (column == m_sortBy) {
        m_sortAsc = !m_sortAsc;
    } else {
        m_sortBy = column;
        m_sortAsc = true;
    }
    refresh();
}

void TaskStatusDetailView::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    // Stored before the field is updated, because setText() emits textChanged, which calls this
    // method again. The inner call then finds the same text and returns, leaving a single refresh.
    m_search = text;
    // While the user types, the field already holds the text; it differs when the clear button or
    // other code sets the search.
    if (m_searchField->text() != text)
        m_searchField->setText(text);
    refresh();
}

void TaskStatusDetailView::setCategoryFilter(std::optional<TaskCategory> category)
{
    m_categoryFilter = category;
    rebuildCategoryMenu();
    refresh();
}

void TaskStatusDetailView::deleteTask(const MaintenanceTask &task)
{
    // Checked again although rowMenu() leaves out the entry without this right: the right may go
    // while the menu is open, and the method can be called without the menu.
    if (!m_vm.canDelete(AppTabPermissionKey::tasks)) {
        RightsAlert::show(this, u"delete tasks"_s);
        return;
    }
    // The table is not changed here; the row goes once a signal from the view model leads to
    // refresh().
    m_vm.deleteTask(task.id);
}

ui::Ink TaskStatusDetailView::statusInk(const MaintenanceTask &task) const
{
    return Parts::dueStatusInk(task.dueStatus(hoursFor(task.hourSource)), ui::Tint::green);
}

QString TaskStatusDetailView::emptyText() const
{
    // refresh() sets this text even when rows are shown, so a non-empty result does not mean the
    // table is empty.
    return m_emptyLabel->text();
}

// Builds a new menu for each request and leaves showing it to the caller. The sheet is its parent,
// so a menu that is never shown is deleted with the sheet.
QMenu *TaskStatusDetailView::rowMenu(const MaintenanceTask &task)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The actions hold a copy of the task, so they still mean the same one if the list is replaced
    // while the menu is open.
    menu->addAction(u"View / edit task"_s, this, [this, task] { openTask(task); })->setObjectName(u"viewTask"_s);
    if (m_vm.canDelete(AppTabPermissionKey::tasks)) {
        QAction *remove = menu->addAction(u"Delete task"_s, this, [this, task] { deleteTask(task); });
        remove->setObjectName(u"deleteTask"_s);
        remove->setIcon(ui::symbolIcon(u"trash"_s, ui::Tint::red));
    }
    return menu;
}

QString TaskStatusDetailView::statusListCSVText() const
{
    return TaskStatusListExports::csvText(displayedTasks(), [this](HourSource s) { return hoursFor(s); });
}

// Joins vessel, sheet title and suffix: "Aurora", "Overdue" and ".csv" give "Aurora Overdue.csv".
// Without a vessel the name begins with "Vessel".
QString TaskStatusDetailView::proposedName(const QString &suffix) const
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    return (vessel ? vessel->name : u"Vessel"_s) + u' ' + m_title + suffix;
}

void TaskStatusDetailView::exportStatusListCSV()
{
    // The text is built when saveText() calls the function, not at this point. If the sheet has
    // been destroyed by then, the pointer is null and the function returns an empty text.
    QPointer<TaskStatusDetailView> self(this);
    ExportFile::saveText(
        this, proposedName(u".csv"_s), [self] { return self ? self->statusListCSVText() : QString(); },
        exportReporter());
}

void TaskStatusDetailView::exportStatusListExcel()
{
    // Unlike the plain CSV, the text is built right away and captured by value, so it holds the
    // rows as they are now and the function does not need the sheet.
    const QString text
        = TaskStatusListExports::excelText(displayedTasks(), [this](HourSource s) { return hoursFor(s); });
    ExportFile::saveText(
        this, proposedName(u" (Excel).csv"_s), [text] { return text; }, exportReporter());
}

void TaskStatusDetailView::exportStatusListPDF()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    // The document title needs the vessel's name, so without a vessel nothing is exported and no
    // message appears.
    if (!vessel)
        return;
    Parts::exportPDFTable(
        this, proposedName(u".pdf"_s), TaskStatusListExports::pdfTitle(m_title, vessel->name), displayedTasks(),
        TaskStatusListExports::pdfColumns(),
        [this](const MaintenanceTask &task) {
            return TaskStatusListExports::pdfRow(task, [this](HourSource s) { return hoursFor(s); });
        },
        exportReporter());
}

void TaskStatusDetailView::openTask(const MaintenanceTask &task)
{
    // Only the id is passed on, so the copy held by a row or menu serves merely to say which task
    // is meant.
    openTaskDetailSheet(task.id, this);
}

void TaskStatusDetailView::rebuildCategoryMenu()
{
    QMenu *menu = m_categoryButton->menu();
    menu->clear();
    QAction *all = menu->addAction(u"All categories"_s, this, [this] { setCategoryFilter(std::nullopt); });
    all->setCheckable(true);
    all->setChecked(!m_categoryFilter);
    menu->addSeparator();
    for (TaskCategory category : allCases<TaskCategory>()) {
        QAction *entry = menu->addAction(rawValue(category), this, [this, category] { setCategoryFilter(category); });
        entry->setCheckable(true);
        // Comparing an empty optional with a category gives false, so without a filter only "All
        // categories" is ticked.
        entry->setChecked(m_categoryFilter == category);
    }
    m_categoryButton->setText(m_categoryFilter ? rawValue(*m_categoryFilter) : u"All categories"_s);
    // The ink setter belongs to PillButton, so the cast relies on the constructor having created
    // the button as one. An active filter shows in the sheet's own colour, otherwise in the
    // secondary text colour.
    static_cast<ui::PillButton *>(m_categoryButton)
        ->setInk(m_categoryFilter ? m_ink : ui::Ink(ColorRole::secondaryText));
}

void TaskStatusDetailView::refresh()
{
    m_countLine->setText(countLine());
    m_clearSearch->setVisible(!m_search.isEmpty());
    // Headings and headingColumns are matched by position, so there must not be more headings than
    // entries in that array.
    for (int i = 0; i < m_headers.size(); ++i)
        m_headers[i]->setSortState(headingColumns[i] == m_sortBy, m_sortAsc);
    // One list serves the rows, the choice of page and the export button, so these three cannot
    // disagree.
    const QList<MaintenanceTask> shown = displayedTasks();
    m_rows->setTasks(shown);
    m_body->setCurrentIndex(shown.isEmpty() ? 1 : 0);
    // A search text takes precedence in the message: with "oil" typed and nothing found it reads
    // No matches for "oil", even if a category is chosen too.
    m_emptyLabel->setText(
        m_search.isEmpty() ? u"No tasks in this category"_s : u"No matches for \"%1\""_s.arg(m_search));
    // With no rows there is nothing to write, so the export menu is disabled.
    m_export->setEnabled(!shown.isEmpty());
    m_footer->setText(footerText());
}
