#include "features/task_library/RecurringTasksSummaryView.h"

#include "app/ShellStyle.h"
#include "app/export/ExportFile.h"
#include "features/task_library/RecurringTaskExports.h"
#include "features/task_library/SortHeaderButton.h"
#include "features/task_library/TaskDetailSheet.h"
#include "features/task_library/TaskListSheetParts.h"
#include "features/task_library/TaskListTexts.h"
#include "features/task_library/TaskRowList.h"
#include "features/task_library/TaskSheetStyle.h"
#include "features/task_library/TaskSorting.h"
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
namespace S = TaskSheetStyle;
namespace Parts = TaskListSheetParts;
using namespace TaskListTexts;

namespace {

QColor summaryGreen()
{
    return ShellStyle::rgb(0.25, 0.55, 0.45);
}

QColor exportBlue()
{
    return ShellStyle::rgb(0.09, 0.37, 0.65);
}

// The fixed columns, right to left from the row's end: width and side padding.
struct FixedColumn {
    int width;
    int padding;
};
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
    setFixedSize(860, 580);

    // Header.
    auto *header = Parts::band(this, u"summaryHeader"_s, S::windowBackground());
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(24, 16, 24, 16);
    headerLayout->setSpacing(14);
    auto *titleColumn = new QVBoxLayout;
    titleColumn->setSpacing(3);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(ShellStyle::symbolLabel(u"arrow.clockwise.circle.fill"_s, 18, summaryGreen(), header));
    titleRow->addWidget(S::label(u"Task Library"_s, 20, QFont::DemiBold, S::primary(), header));
    titleRow->addStretch(1);
    titleColumn->addLayout(titleRow);
    m_vesselName = S::label(QString(), 13, QFont::Normal, S::secondary(), header);
    titleColumn->addWidget(m_vesselName);
    headerLayout->addLayout(titleColumn);
    headerLayout->addStretch(1);
    for (int i = 0; i < 3; ++i) {
        auto *badge = new QLabel(header);
        badge->setObjectName(u"badge%1"_s.arg(i));
        badge->setTextFormat(Qt::RichText);
        badge->setFont(ShellStyle::font(11, QFont::Medium));
        badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_badges.append(badge);
        headerLayout->addWidget(badge, 0, Qt::AlignVCenter);
    }
    auto *rule = new QFrame(header);
    rule->setFixedSize(1, 28);
    rule->setStyleSheet(u"background: %1;"_s.arg(ShellStyle::css(S::withAlpha(S::secondary(), 0.35))));
    headerLayout->addWidget(rule);
    m_export = S::exportMenuButton(exportBlue(), header);
    headerLayout->addWidget(m_export);
    auto *done = new QPushButton(u"Done"_s, header);
    done->setDefault(true);
    S::makeProminent(done, ShellStyle::accent());
    headerLayout->addWidget(done);

    // Search bar.
    const Parts::SearchBar search = Parts::searchBar(this, u"summarySearch"_s, u"Search recurring tasks…"_s, 10, 10);
    m_searchField = search.field;
    m_clearSearch = search.clear;

    // Column headings.
    auto *columns = Parts::band(this, u"summaryColumns"_s, S::controlBackground());
    columns->setFixedHeight(32);
    auto *columnsLayout = new QHBoxLayout(columns);
    columnsLayout->setContentsMargins(16, 0, 16, 0);
    columnsLayout->setSpacing(0);
    static constexpr SortField headingFields[] = {SortField::title, SortField::category, SortField::dueDate,
        SortField::interval, SortField::status, SortField::dueDate};
    m_headers = Parts::addSortHeadings(columnsLayout, columns,
        {{"Task", 0}, {"Category", 110}, {"Due Date", 130}, {"Interval", 140}, {"Status", 110}, {"Next Due In", 100}},
        4, [this](int index) { toggleSort(headingFields[index]); });

    // Body.
    m_body = new QStackedWidget(this);
    m_rows = new TaskRowList([](const MaintenanceTask &task) { return task.notes.isEmpty() ? 34 : 47; },
        [this](QPainter &p, const QRect &rect, const MaintenanceTask &task, const TaskRowList::RowState &state) {
            const QColor status = statusColor(task);
            if (state.hovered)
                p.fillRect(rect, S::withAlpha(ShellStyle::accent(), 0.08));
            else if (state.index % 2 == 0)
                p.fillRect(rect, S::withAlpha(S::controlBackground(), 0.4));
            p.fillRect(QRectF(rect.left(), rect.top(), 3, rect.height()), status);
            p.fillRect(QRectF(rect.left(), rect.bottom(), rect.width(), 1), S::withAlpha(S::secondary(), 0.18));
            const QRectF cells = QRectF(rect).adjusted(3, 8, 0, -8);
            double right = cells.right() - 1;
            auto take = [&](const FixedColumn &c) {
                const QRectF r(right - c.width + c.padding, cells.top(), c.width - 2 * c.padding, cells.height());
                right -= c.width;
                return r;
            };
            S::paintText(p, take(nextDueColumn), nextDueText(task), ShellStyle::font(11, QFont::Medium), status);
            Parts::paintStatusChip(
                p, take(statusColumn).center(), statusLabel(task.dueStatus(hoursFor(task.hourSource))), status);
            S::paintText(p, take(intervalColumn), intervalText(task), ShellStyle::font(11), S::secondary());
            S::paintText(p, take(dueDateColumn), dueDateText(task), ShellStyle::font(12), S::primary());
            S::paintText(p, take(categoryColumn), rawValue(task.category), ShellStyle::font(12), S::secondary());
            const QRectF taskCell(cells.left() + 12, cells.top(), right - cells.left() - 24, cells.height());
            Symbols::paint(
                p, QRectF(taskCell.left() + 3, taskCell.center().y() - 6, 12, 12), icon(task.category), status);
            const QRectF text = taskCell.adjusted(26, 0, 0, 0);
            const QFont titleFont = ShellStyle::font(13, QFont::Medium);
            if (task.notes.isEmpty()) {
                S::paintText(p, text, task.title, titleFont, S::primary());
            } else {
                const double titleH = QFontMetricsF(titleFont).height();
                const double notesH = QFontMetricsF(ShellStyle::font(10)).height();
                const double top = text.center().y() - (titleH + 1 + notesH) / 2;
                S::paintText(p, QRectF(text.left(), top, text.width(), titleH), task.title, titleFont, S::primary());
                QString notes = task.notes;
                notes.replace(u'\n', u' ');
                S::paintText(p, QRectF(text.left(), top + titleH + 1, text.width(), notesH), notes,
                    ShellStyle::font(10), S::secondary());
            }
        },
        u"Click to edit this recurring task"_s, m_body);
    m_body->addWidget(m_rows);
    auto *empty = new QWidget(m_body);
    auto *emptyLayout = new QVBoxLayout(empty);
    emptyLayout->setSpacing(12);
    emptyLayout->addStretch(1);
    emptyLayout->addWidget(
        ShellStyle::symbolLabel(u"arrow.clockwise.circle"_s, 36, S::secondary(), empty), 0, Qt::AlignHCenter);
    m_emptyText = S::label(QString(), 13, QFont::Normal, S::secondary(), empty);
    m_emptyText->setObjectName(u"emptyText"_s);
    emptyLayout->addWidget(m_emptyText, 0, Qt::AlignHCenter);
    m_emptyHint = S::label(u"Tasks need a recurring interval (days or engine hours) to appear here."_s, 10,
        QFont::Normal, S::tertiary(), empty);
    m_emptyHint->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(m_emptyHint, 0, Qt::AlignHCenter);
    emptyLayout->addStretch(1);
    m_body->addWidget(empty);

    // Footer.
    QWidget *footer = makeFooter(u"summaryFooter"_s);
    footer->layout()->addWidget(
        S::label(u"Click a column header to sort  ·  Click a row to edit"_s, 11, QFont::Normal, S::tertiary(), footer));

    Parts::stackBands(this, {header, search.widget, columns, footer}, m_body);

    // The headings line up with the cells above the row list's scroll bar.
    columnsLayout->setContentsMargins(16, 0, m_rows->verticalScrollBar()->sizeHint().width(), 0);

    Parts::connectExportMenu(
        m_export, this, [this] { exportCSV(); }, [this] { exportExcelCSV(); }, [this] { exportPDF(); });
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_searchField, &QLineEdit::textChanged, this, &RecurringTasksSummaryView::setSearchText);
    connect(m_clearSearch, &QToolButton::clicked, this, [this] { setSearchText(QString()); });
    connect(m_rows, &TaskRowList::taskClicked, this, &RecurringTasksSummaryView::openTask);
    for (auto signal :
        {&AppViewModel::tasksChanged, &AppViewModel::vesselsChanged, &AppViewModel::selectedVesselIDChanged})
        connect(&m_vm, signal, this, &RecurringTasksSummaryView::refresh);

    refresh();
}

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
                if (t.recurringDays)
                    return *t.recurringDays;
                return t.recurringEngineHours ? wholeHours(*t.recurringEngineHours) : 0;
            },
            m_sortAscending);
    case SortField::status:
        return stableSortedByKey(
            shown, [this](const MaintenanceTask &t) { return statusRank(t.dueStatus(hoursFor(t.hourSource))); },
            m_sortAscending);
    }
    return shown;
}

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

int RecurringTasksSummaryView::onTrackCount() const
{
    int n = 0;
    for (const MaintenanceTask &task : recurringTasks())
        n += task.dueStatus(hoursFor(task.hourSource)) == TaskDueStatus::onTrack;
    return n;
}

void RecurringTasksSummaryView::toggleSort(SortField field)
{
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
    if (text == m_searchText)
        return;
    m_searchText = text;
    if (m_searchField->text() != text)
        m_searchField->setText(text);
    refresh();
}

QString RecurringTasksSummaryView::footerText() const
{
    const qsizetype all = recurringTasks().size();
    return u"%1 of %2 recurring task"_s.arg(displayedTasks().size()).arg(all) + (all == 1 ? QString() : u"s"_s);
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
    return nextDueLong(task.daysUntilDue());
}

QColor RecurringTasksSummaryView::statusColor(const MaintenanceTask &task) const
{
    return Parts::dueStatusColor(task.dueStatus(hoursFor(task.hourSource)), summaryGreen());
}

QString RecurringTasksSummaryView::proposedName(const QString &suffix) const
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    return (vessel ? vessel->name : u"Vessel"_s) + u" Recurring Tasks"_s + suffix;
}

void RecurringTasksSummaryView::exportCSV()
{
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
    if (!vessel)
        return;
    // The rows are made once the destination is chosen, with the meter readings of that moment.
    Parts::exportPDFTable(
        this, proposedName(u".pdf"_s), RecurringTaskExports::pdfTitle(vessel->name), displayedTasks(),
        RecurringTaskExports::pdfColumns(),
        [this](const MaintenanceTask &task) {
            return RecurringTaskExports::pdfRow(task, [this](HourSource s) { return hoursFor(s); });
        },
        exportReporter());
}

void RecurringTasksSummaryView::openTask(const MaintenanceTask &task)
{
    m_editingTask = task;
    QPointer<RecurringTasksSummaryView> self(this);
    const bool opened = openTaskDetailSheet(task.id, this, [self] {
        if (self)
            self->m_editingTask.reset();
    });
    if (!opened)
        m_editingTask.reset();
}

void RecurringTasksSummaryView::refresh()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    m_vesselName->setText(vessel ? vessel->name : QString());

    const int counts[3] = {overdueCount(), dueSoonCount(), onTrackCount()};
    const QColor colors[3] = {S::systemRed(), S::systemOrange(), summaryGreen()};
    static const QString labels[3] = {u"Overdue"_s, u"Due Soon"_s, u"On Track"_s};
    for (int i = 0; i < 3; ++i) {
        const bool any = counts[i] > 0;
        const QColor text = any ? colors[i] : S::secondary();
        m_badges[i]->setText(
            u"<span style=\"color:%1\">●</span>&nbsp;<span style=\"color:%2\">%3&nbsp;&nbsp;%4</span>"_s.arg(
                colors[i].name(), text.name(QColor::HexArgb), QString::number(counts[i]), labels[i]));
        m_badges[i]->setStyleSheet(u"QLabel { background: %1; border-radius: 12px; padding: 5px 10px; }"_s.arg(
            ShellStyle::css(any ? S::withAlpha(colors[i], 0.08) : S::controlBackground())));
    }

    m_clearSearch->setVisible(!m_searchText.isEmpty());
    for (SortHeaderButton *button : m_headers) {
        const QString title = button->objectName().mid(5);
        const SortField field = title == u"Next Due In"_s ? SortField::dueDate
                                                          : fromRawValue<SortField>(title).value_or(SortField::title);
        button->setSortState(field == m_sortField, m_sortAscending);
    }

    const QList<MaintenanceTask> shown = displayedTasks();
    m_rows->setTasks(shown);
    m_body->setCurrentIndex(shown.isEmpty() ? 1 : 0);
    m_emptyText->setText(
        m_searchText.isEmpty() ? u"No recurring tasks found"_s : u"No matches for \"%1\""_s.arg(m_searchText));
    m_emptyHint->setVisible(m_searchText.isEmpty());
    m_export->setEnabled(!shown.isEmpty());
    m_footer->setText(footerText());
}
