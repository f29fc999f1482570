#include "features/task_library/TaskStatusDetailView.h"

#include "app/ShellStyle.h"
#include "features/task_library/ExportFile.h"
#include "features/task_library/SortHeaderButton.h"
#include "features/task_library/TaskDetailSheet.h"
#include "features/task_library/TaskListTexts.h"
#include "features/task_library/TaskRowList.h"
#include "features/task_library/TaskSheetStyle.h"
#include "features/task_library/TaskSorting.h"
#include "features/task_library/TaskStatusListExports.h"
#include "model/Clock.h"
#include "platform/Symbols.h"

#include <QFontMetricsF>
#include <QFrame>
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

#include <limits>

using namespace Qt::Literals::StringLiterals;
namespace S = TaskSheetStyle;
using namespace TaskListTexts;

namespace {

constexpr int categoryWidth = 120;
constexpr int dueDateWidth = 140;
constexpr int statusWidth = 110;

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(u"background: %1; border: none;"_s.arg(ShellStyle::css(S::withAlpha(S::secondary(), 0.35))));
    return line;
}

QString oneLine(QString text)
{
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
    return QString();
}

TaskStatusDetailView::TaskStatusDetailView(
    AppViewModel &vm, FilterOption filter, QString title, QColor color, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_filter(filter), m_title(std::move(title)), m_color(std::move(color))
{
    setWindowTitle(m_title);
    setObjectName(u"TaskStatusDetailView"_s);
    setFixedSize(820, 540);

    // Header band.
    auto *header = new QWidget(this);
    header->setObjectName(u"statusHeader"_s);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(u"#statusHeader { background: %1; }"_s.arg(ShellStyle::css(S::windowBackground())));
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(24, 16, 24, 16);
    headerLayout->setSpacing(12);
    auto *tile = ShellStyle::symbolLabel(bucketSymbol(m_filter), 20, m_color, header);
    tile->setFixedSize(42, 42);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(u"color: %1; background: %2; border-radius: 10px;"_s.arg(
        ShellStyle::css(m_color), ShellStyle::css(S::withAlpha(m_color, 0.15))));
    headerLayout->addWidget(tile);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(S::label(m_title, 20, QFont::DemiBold, S::primary(), header));
    m_countLine = S::label(QString(), 13, QFont::Normal, S::secondary(), header);
    titles->addWidget(m_countLine);
    headerLayout->addLayout(titles);
    headerLayout->addStretch(1);
    m_export = S::exportMenuButton(m_color, header);
    headerLayout->addWidget(m_export);
    auto *done = new QPushButton(u"Done"_s, header);
    done->setDefault(true);
    S::makeProminent(done, m_color);
    headerLayout->addWidget(done);

    // Search bar with the category menu.
    auto *search = new QWidget(this);
    search->setObjectName(u"statusSearch"_s);
    search->setAttribute(Qt::WA_StyledBackground);
    search->setStyleSheet(u"#statusSearch { background: %1; }"_s.arg(ShellStyle::css(S::controlBackground())));
    auto *searchLayout = new QHBoxLayout(search);
    searchLayout->setContentsMargins(14, 9, 14, 9);
    searchLayout->setSpacing(8);
    searchLayout->addWidget(ShellStyle::symbolLabel(u"magnifyingglass"_s, 13, S::secondary(), search));
    m_searchField = new QLineEdit(search);
    m_searchField->setPlaceholderText(u"Search tasks…"_s);
    S::makePlain(m_searchField, 13);
    searchLayout->addWidget(m_searchField, 1);
    m_clearSearch = S::symbolButton(u"xmark.circle.fill"_s, 13, S::secondary(), search);
    searchLayout->addWidget(m_clearSearch);
    m_categoryButton = new QToolButton(search);
    m_categoryButton->setObjectName(u"categoryMenu"_s);
    m_categoryButton->setToolTip(u"Filter by category"_s);
    m_categoryButton->setPopupMode(QToolButton::InstantPopup);
    m_categoryButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_categoryButton->setFont(ShellStyle::font(12, QFont::Medium));
    m_categoryButton->setIconSize(QSize(12, 12));
    m_categoryButton->setCursor(Qt::PointingHandCursor);
    m_categoryButton->setMenu(new QMenu(m_categoryButton));
    searchLayout->addWidget(m_categoryButton);

    // Column headings.
    auto *columns = new QWidget(this);
    columns->setObjectName(u"statusColumns"_s);
    columns->setAttribute(Qt::WA_StyledBackground);
    columns->setFixedHeight(32);
    columns->setStyleSheet(u"#statusColumns { background: %1; }"_s.arg(ShellStyle::css(S::controlBackground())));
    auto *columnsLayout = new QHBoxLayout(columns);
    columnsLayout->setSpacing(0);
    struct Heading {
        const char *title;
        SortCol column;
        int width;
    };
    static constexpr Heading headings[] = {{"Task", SortCol::title, 0}, {"Category", SortCol::category, categoryWidth},
        {"Due Date", SortCol::dueDate, dueDateWidth}, {"Status", SortCol::status, statusWidth}};
    for (const Heading &h : headings) {
        auto *button = new SortHeaderButton(QString::fromUtf8(h.title), 3, columns);
        if (h.width > 0)
            button->setFixedWidth(h.width);
        columnsLayout->addWidget(button, h.width > 0 ? 0 : 1);
        m_headers.append(button);
        const SortCol column = h.column;
        connect(button, &QPushButton::clicked, this, [this, column] { toggleSort(column); });
    }
    auto *notesHeading = S::label(u"Notes"_s, 11, QFont::DemiBold, S::secondary(), columns);
    notesHeading->setContentsMargins(6, 0, 6, 0);
    columnsLayout->addWidget(notesHeading, 1);

    // Body.
    m_body = new QStackedWidget(this);
    m_rows = new TaskRowList([](const MaintenanceTask &task) { return task.notes.isEmpty() ? 34 : 46; },
        [this](QPainter &p, const QRect &rect, const MaintenanceTask &task, const TaskRowList::RowState &state) {
            const QColor status = statusColor(task);
            if (state.hovered)
                p.fillRect(rect, S::withAlpha(m_color, 0.08));
            else if (state.index % 2 == 0)
                p.fillRect(rect, S::withAlpha(S::controlBackground(), 0.35));
            p.fillRect(QRectF(rect.left(), rect.top(), 3, rect.height()), status);
            p.fillRect(QRectF(rect.left(), rect.bottom(), rect.width(), 1), S::withAlpha(S::secondary(), 0.14));
            const QRectF cells = QRectF(rect).adjusted(3, 8, 0, -8);
            const double flexible = (cells.width() - categoryWidth - dueDateWidth - statusWidth) / 2;
            double x = cells.left();
            const QRectF taskCell(x + 12, cells.top(), flexible - 24, cells.height());
            x += flexible;
            Symbols::paint(
                p, QRectF(taskCell.left() + 3, taskCell.center().y() - 6, 12, 12), icon(task.category), status);
            S::paintText(p, taskCell.adjusted(26, 0, 0, 0), oneLine(task.title), ShellStyle::font(13, QFont::Medium),
                S::primary());
            S::paintText(p, QRectF(x + 6, cells.top(), categoryWidth - 12, cells.height()), rawValue(task.category),
                ShellStyle::font(12), S::secondary());
            x += categoryWidth;
            S::paintText(p, QRectF(x + 6, cells.top(), dueDateWidth - 12, cells.height()), dateOrDash(task.dueDate),
                ShellStyle::font(12), S::primary());
            x += dueDateWidth;
            const QFont chipFont = ShellStyle::font(10, QFont::DemiBold);
            const QString label = statusLabel(task.dueStatus(hoursFor(task.hourSource)));
            const QFontMetricsF chipMetrics(chipFont);
            const double chipW = chipMetrics.horizontalAdvance(label) + 16;
            const double chipH = chipMetrics.height() + 6;
            S::paintChip(p, QRectF(x + statusWidth / 2.0 - chipW / 2, cells.center().y() - chipH / 2, chipW, chipH),
                label, chipFont, status, 5);
            x += statusWidth;
            // Notes: at most two lines.
            const QRectF notesCell(x + 6, cells.top(), cells.right() - x - 12, cells.height());
            const QFont notesFont = ShellStyle::font(11);
            const QFontMetricsF metrics(notesFont);
            const QString notes = task.notes.isEmpty() ? u"—"_s : task.notes;
            QString shown = notes;
            if (metrics.boundingRect(notesCell, Qt::TextWordWrap, notes).height() > 2 * metrics.lineSpacing() + 1) {
                // Cut to what two lines hold, ending in "…".
                qsizetype low = 0, high = notes.size();
                while (low < high) {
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
            p.setPen(S::secondary());
            p.drawText(notesCell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, shown);
        },
        u"Click to view or edit this task"_s, m_body);
    m_body->addWidget(m_rows);
    auto *empty = new QWidget(m_body);
    auto *emptyLayout = new QVBoxLayout(empty);
    emptyLayout->setSpacing(10);
    emptyLayout->addStretch(1);
    emptyLayout->addWidget(
        ShellStyle::symbolLabel(bucketSymbol(m_filter), 36, S::withAlpha(m_color, 0.4), empty), 0, Qt::AlignHCenter);
    m_emptyLabel = S::label(QString(), 13, QFont::Normal, S::secondary(), empty);
    m_emptyLabel->setObjectName(u"emptyText"_s);
    emptyLayout->addWidget(m_emptyLabel, 0, Qt::AlignHCenter);
    emptyLayout->addStretch(1);
    m_body->addWidget(empty);

    // Footer.
    auto *footer = new QWidget(this);
    footer->setObjectName(u"statusFooter"_s);
    footer->setAttribute(Qt::WA_StyledBackground);
    footer->setStyleSheet(u"#statusFooter { background: %1; }"_s.arg(ShellStyle::css(S::controlBackground())));
    auto *footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(20, 8, 20, 8);
    m_footer = S::label(QString(), 11, QFont::Normal, S::secondary(), footer);
    footerLayout->addWidget(m_footer);
    footerLayout->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(divider(this));
    layout->addWidget(search);
    layout->addWidget(divider(this));
    layout->addWidget(columns);
    layout->addWidget(divider(this));
    layout->addWidget(m_body, 1);
    layout->addWidget(divider(this));
    layout->addWidget(footer);

    // The headings line up with the cells: the rows start after the status bar and end at the
    // scroll bar.
    columnsLayout->setContentsMargins(3 + 6, 0, m_rows->verticalScrollBar()->sizeHint().width(), 0);

    QMenu *menu = m_export->menu();
    connect(menu->findChild<QAction *>(u"exportCSV"_s), &QAction::triggered, this,
        &TaskStatusDetailView::exportStatusListCSV);
    connect(menu->findChild<QAction *>(u"exportExcel"_s), &QAction::triggered, this,
        &TaskStatusDetailView::exportStatusListExcel);
    connect(menu->findChild<QAction *>(u"exportPDF"_s), &QAction::triggered, this,
        &TaskStatusDetailView::exportStatusListPDF);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_searchField, &QLineEdit::textChanged, this, &TaskStatusDetailView::setSearch);
    connect(m_clearSearch, &QToolButton::clicked, this, [this] { setSearch(QString()); });
    connect(m_rows, &TaskRowList::taskClicked, this, &TaskStatusDetailView::openTask);
    connect(m_rows, &TaskRowList::taskContextMenuRequested, this,
        [this](const MaintenanceTask &task, const QPoint &pos) { rowMenu(task)->popup(pos); });
    for (auto signal :
        {&AppViewModel::tasksChanged, &AppViewModel::vesselsChanged, &AppViewModel::selectedVesselIDChanged})
        connect(&m_vm, signal, this, &TaskStatusDetailView::refresh);

    rebuildCategoryMenu();
    refresh();
}

double TaskStatusDetailView::hoursFor(HourSource source) const
{
    return m_vm.currentHours(source);
}

QList<MaintenanceTask> TaskStatusDetailView::displayedTasks() const
{
    QList<MaintenanceTask> shown;
    for (const MaintenanceTask &task : m_vm.filteredTasks(m_filter)) {
        if (m_categoryFilter && task.category != *m_categoryFilter)
            continue;
        if (containsFolded(task.title, m_search) || containsFolded(rawValue(task.category), m_search))
            shown.append(task);
    }
    switch (m_sortBy) {
    case SortCol::title:
        return stableSortedByKey(
            shown, [](const MaintenanceTask &t) { return plainKey(t.title); }, m_sortAsc);
    case SortCol::category:
        return stableSortedByKey(
            shown, [](const MaintenanceTask &t) { return plainKey(rawValue(t.category)); }, m_sortAsc);
    case SortCol::dueDate:
        return stableSortedByKey(
            shown,
            [](const MaintenanceTask &t) {
                return t.dueDate ? t.dueDate->toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
            },
            m_sortAsc);
    case SortCol::status:
        return stableSortedByKey(
            shown, [this](const MaintenanceTask &t) { return statusRank(t.dueStatus(hoursFor(t.hourSource))); },
            m_sortAsc);
    }
    return shown;
}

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
    m_search = text;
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
    m_vm.deleteTask(task.id);
}

QColor TaskStatusDetailView::statusColor(const MaintenanceTask &task) const
{
    switch (task.dueStatus(hoursFor(task.hourSource))) {
    case TaskDueStatus::overdue: return S::systemRed();
    case TaskDueStatus::dueSoon: return S::systemOrange();
    case TaskDueStatus::onTrack:
    case TaskDueStatus::notDue: return S::systemGreen();
    case TaskDueStatus::completed: return S::secondary();
    }
    return S::secondary();
}

bool TaskStatusDetailView::showsEmptyState() const
{
    return m_body->currentIndex() == 1;
}

QString TaskStatusDetailView::emptyText() const
{
    return m_emptyLabel->text();
}

QMenu *TaskStatusDetailView::rowMenu(const MaintenanceTask &task)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(u"View / edit task"_s, this, [this, task] { openTask(task); })->setObjectName(u"viewTask"_s);
    QAction *remove = menu->addAction(u"Delete task"_s, this, [this, task] { deleteTask(task); });
    remove->setObjectName(u"deleteTask"_s);
    remove->setIcon(Symbols::icon(u"trash"_s, S::systemRed()));
    return menu;
}

QString TaskStatusDetailView::statusListCSVText() const
{
    return TaskStatusListExports::csvText(displayedTasks(), [this](HourSource s) { return hoursFor(s); });
}

QString TaskStatusDetailView::proposedName(const QString &suffix) const
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    return (vessel ? vessel->name : u"Vessel"_s) + u' ' + m_title + suffix;
}

void TaskStatusDetailView::exportStatusListCSV()
{
    QPointer<TaskStatusDetailView> self(this);
    ExportFile::saveText(
        this, proposedName(u".csv"_s), [self] { return self ? self->statusListCSVText() : QString(); },
        [self](const QString &path, const QString &error) {
            if (self)
                emit self->exportFinished(path, error);
        });
}

void TaskStatusDetailView::exportStatusListExcel()
{
    const QString text
        = TaskStatusListExports::excelText(displayedTasks(), [this](HourSource s) { return hoursFor(s); });
    QPointer<TaskStatusDetailView> self(this);
    ExportFile::saveText(
        this, proposedName(u" (Excel).csv"_s), [text] { return text; },
        [self](const QString &path, const QString &error) {
            if (self)
                emit self->exportFinished(path, error);
        });
}

void TaskStatusDetailView::exportStatusListPDF()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    if (!vessel)
        return;
    const QList<MaintenanceTask> tasks = displayedTasks();
    const QString title = m_title;
    QPointer<TaskStatusDetailView> self(this);
    ExportFile::askForDestination(this, vessel->name + u' ' + title + u".pdf"_s, ExportFile::pdfFilter(),
        [self, tasks, vessel, title](const QString &path) {
            if (!self)
                return;
            QList<QStringList> rows;
            for (const MaintenanceTask &task : tasks)
                rows.append(TaskStatusListExports::pdfRow(task, [&](HourSource s) { return self->hoursFor(s); }));
            ExportFile::writePDFTable(self, path, TaskStatusListExports::pdfTitle(title, vessel->name),
                exportedSubtitle(Clock::now(), tasks.size()), TaskStatusListExports::pdfColumns(), rows,
                [self](const QString &written, const QString &error) {
                    if (self)
                        emit self->exportFinished(written, error);
                });
        });
}

void TaskStatusDetailView::openTask(const MaintenanceTask &task)
{
    openTaskDetailSheet(m_vm, task, this);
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
        entry->setChecked(m_categoryFilter == category);
    }
    const QColor ink = m_categoryFilter ? m_color : S::secondary();
    m_categoryButton->setText(m_categoryFilter ? rawValue(*m_categoryFilter) : u"All categories"_s);
    m_categoryButton->setIcon(Symbols::icon(u"line.3.horizontal.decrease.circle"_s, ink, 12));
    m_categoryButton->setStyleSheet(u"QToolButton { color: %1; background: %2; border: none; border-radius: 6px;"
                                    u" padding: 5px 10px; }"
                                    u"QToolButton::menu-indicator { image: none; width: 0; }"_s.arg(
                                        ShellStyle::css(ink), ShellStyle::css(S::withAlpha(ink, 0.1))));
}

void TaskStatusDetailView::refresh()
{
    m_countLine->setText(countLine());
    m_clearSearch->setVisible(!m_search.isEmpty());
    static constexpr SortCol order[] = {SortCol::title, SortCol::category, SortCol::dueDate, SortCol::status};
    for (int i = 0; i < m_headers.size(); ++i)
        m_headers[i]->setSortState(order[i] == m_sortBy, m_sortAsc);
    const QList<MaintenanceTask> shown = displayedTasks();
    m_rows->setTasks(shown);
    m_body->setCurrentIndex(shown.isEmpty() ? 1 : 0);
    m_emptyLabel->setText(
        m_search.isEmpty() ? u"No tasks in this category"_s : u"No matches for \"%1\""_s.arg(m_search));
    m_export->setEnabled(!shown.isEmpty());
    m_footer->setText(footerText());
}
