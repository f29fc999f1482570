#include "features/task_library/RecurringTasksSummaryView.h"

#include "app/ShellStyle.h"
#include "features/task_library/ExportFile.h"
#include "features/task_library/RecurringTaskExports.h"
#include "features/task_library/SortHeaderButton.h"
#include "features/task_library/TaskDetailSheet.h"
#include "features/task_library/TaskListTexts.h"
#include "features/task_library/TaskRowList.h"
#include "features/task_library/TaskSheetStyle.h"
#include "features/task_library/TaskSorting.h"
#include "model/Clock.h"
#include "platform/Symbols.h"
#include "store/AppViewModel.h"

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

QFrame *divider(QWidget *parent, double alpha = 0.35)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(u"background: %1; border: none;"_s.arg(ShellStyle::css(S::withAlpha(S::secondary(), alpha))));
    return line;
}

int statusRankOf(TaskDueStatus status)
{
    return statusRank(status);
}

} // namespace

RecurringTasksSummaryView::RecurringTasksSummaryView(AppViewModel &vm, QWidget *parent) : QDialog(parent), m_vm(vm)
{
    setWindowTitle(u"Task Library"_s);
    setObjectName(u"RecurringTasksSummaryView"_s);
    setFixedSize(860, 580);

    // Header.
    auto *header = new QWidget(this);
    header->setObjectName(u"summaryHeader"_s);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(u"#summaryHeader { background: %1; }"_s.arg(ShellStyle::css(S::windowBackground())));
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
    auto *search = new QWidget(this);
    search->setObjectName(u"summarySearch"_s);
    search->setAttribute(Qt::WA_StyledBackground);
    search->setStyleSheet(u"#summarySearch { background: %1; }"_s.arg(ShellStyle::css(S::controlBackground())));
    auto *searchLayout = new QHBoxLayout(search);
    searchLayout->setContentsMargins(14, 10, 14, 10);
    searchLayout->setSpacing(10);
    searchLayout->addWidget(ShellStyle::symbolLabel(u"magnifyingglass"_s, 13, S::secondary(), search));
    m_searchField = new QLineEdit(search);
    m_searchField->setPlaceholderText(u"Search recurring tasks…"_s);
    S::makePlain(m_searchField, 13);
    searchLayout->addWidget(m_searchField, 1);
    m_clearSearch = S::symbolButton(u"xmark.circle.fill"_s, 13, S::secondary(), search);
    searchLayout->addWidget(m_clearSearch);

    // Column headings.
    auto *columns = new QWidget(this);
    columns->setObjectName(u"summaryColumns"_s);
    columns->setAttribute(Qt::WA_StyledBackground);
    columns->setFixedHeight(32);
    columns->setStyleSheet(u"#summaryColumns { background: %1; }"_s.arg(ShellStyle::css(S::controlBackground())));
    auto *columnsLayout = new QHBoxLayout(columns);
    columnsLayout->setContentsMargins(16, 0, 16, 0);
    columnsLayout->setSpacing(0);
    struct Heading {
        const char *title;
        SortField field;
        int width; // 0: the remaining width
    };
    static constexpr Heading headings[] = {{"Task", SortField::title, 0}, {"Category", SortField::category, 110},
        {"Due Date", SortField::dueDate, 130}, {"Interval", SortField::interval, 140},
        {"Status", SortField::status, 110}, {"Next Due In", SortField::dueDate, 100}};
    for (const Heading &h : headings) {
        auto *button = new SortHeaderButton(QString::fromUtf8(h.title), 4, columns);
        if (h.width > 0)
            button->setFixedWidth(h.width);
        columnsLayout->addWidget(button, h.width > 0 ? 0 : 1);
        m_headers.append(button);
        const SortField field = h.field;
        connect(button, &QPushButton::clicked, this, [this, field] { toggleSort(field); });
    }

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
            const QRectF statusCell = take(statusColumn);
            const QFont chipFont = ShellStyle::font(10, QFont::DemiBold);
            const QString label = statusLabel(task.dueStatus(hoursFor(task.hourSource)));
            const QFontMetricsF chipMetrics(chipFont);
            const double chipW = chipMetrics.horizontalAdvance(label) + 16;
            const double chipH = chipMetrics.height() + 6;
            S::paintChip(p,
                QRectF(statusCell.center().x() - chipW / 2, statusCell.center().y() - chipH / 2, chipW, chipH), label,
                chipFont, status, 5);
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
    auto *footer = new QWidget(this);
    footer->setObjectName(u"summaryFooter"_s);
    footer->setAttribute(Qt::WA_StyledBackground);
    footer->setStyleSheet(u"#summaryFooter { background: %1; }"_s.arg(ShellStyle::css(S::controlBackground())));
    auto *footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(20, 8, 20, 8);
    m_footer = S::label(QString(), 11, QFont::Normal, S::secondary(), footer);
    footerLayout->addWidget(m_footer);
    footerLayout->addStretch(1);
    footerLayout->addWidget(
        S::label(u"Click a column header to sort  ·  Click a row to edit"_s, 11, QFont::Normal, S::tertiary(), footer));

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

    // The headings line up with the cells above the row list's scroll bar.
    columnsLayout->setContentsMargins(16, 0, m_rows->verticalScrollBar()->sizeHint().width(), 0);

    QMenu *menu = m_export->menu();
    connect(
        menu->findChild<QAction *>(u"exportCSV"_s), &QAction::triggered, this, &RecurringTasksSummaryView::exportCSV);
    connect(menu->findChild<QAction *>(u"exportExcel"_s), &QAction::triggered, this,
        &RecurringTasksSummaryView::exportExcelCSV);
    connect(
        menu->findChild<QAction *>(u"exportPDF"_s), &QAction::triggered, this, &RecurringTasksSummaryView::exportPDF);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_searchField, &QLineEdit::textChanged, this, &RecurringTasksSummaryView::setSearchText);
    connect(m_clearSearch, &QToolButton::clicked, this, [this] { setSearchText(QString()); });
    connect(m_rows, &TaskRowList::taskClicked, this, &RecurringTasksSummaryView::openTask);
    for (auto signal :
        {&AppViewModel::tasksChanged, &AppViewModel::vesselsChanged, &AppViewModel::selectedVesselIDChanged})
        connect(&m_vm, signal, this, &RecurringTasksSummaryView::refresh);

    refresh();
}

double RecurringTasksSummaryView::hoursFor(HourSource source) const
{
    return m_vm.currentHours(source);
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
        if (containsFolded(task.title, m_searchText) || containsFolded(rawValue(task.category), m_searchText))
            shown.append(task);
    }
    switch (m_sortField) {
    case SortField::title:
        return stableSortedByKey(
            shown, [](const MaintenanceTask &t) { return plainKey(t.title); }, m_sortAscending);
    case SortField::category:
        return stableSortedByKey(
            shown, [](const MaintenanceTask &t) { return plainKey(rawValue(t.category)); }, m_sortAscending);
    case SortField::dueDate:
        return stableSortedByKey(
            shown,
            [](const MaintenanceTask &t) {
                return t.dueDate ? t.dueDate->toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
            },
            m_sortAscending);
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
            shown, [this](const MaintenanceTask &t) { return statusRankOf(t.dueStatus(hoursFor(t.hourSource))); },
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
    switch (task.dueStatus(hoursFor(task.hourSource))) {
    case TaskDueStatus::overdue: return S::systemRed();
    case TaskDueStatus::dueSoon: return S::systemOrange();
    case TaskDueStatus::onTrack:
    case TaskDueStatus::notDue: return summaryGreen();
    case TaskDueStatus::completed: return S::secondary();
    }
    return S::secondary();
}

bool RecurringTasksSummaryView::showsEmptyState() const
{
    return m_body->currentIndex() == 1;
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
        this, proposedName(u".csv"_s), [text] { return text; },
        [self = QPointer(this)](const QString &path, const QString &error) {
            if (self)
                emit self->exportFinished(path, error);
        });
}

void RecurringTasksSummaryView::exportExcelCSV()
{
    const QString text
        = RecurringTaskExports::excelText(displayedTasks(), [this](HourSource s) { return hoursFor(s); });
    ExportFile::saveText(
        this, proposedName(u" (Excel).csv"_s), [text] { return text; },
        [self = QPointer(this)](const QString &path, const QString &error) {
            if (self)
                emit self->exportFinished(path, error);
        });
}

void RecurringTasksSummaryView::exportPDF()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    if (!vessel)
        return;
    const QList<MaintenanceTask> tasks = displayedTasks();
    QPointer<RecurringTasksSummaryView> self(this);
    ExportFile::askForDestination(
        this, proposedName(u".pdf"_s), ExportFile::pdfFilter(), [self, tasks, vessel](const QString &path) {
            if (!self)
                return;
            QList<QStringList> rows;
            for (const MaintenanceTask &task : tasks)
                rows.append(RecurringTaskExports::pdfRow(task, [&](HourSource s) { return self->hoursFor(s); }));
            ExportFile::writePDFTable(self, path, RecurringTaskExports::pdfTitle(vessel->name),
                exportedSubtitle(Clock::now(), tasks.size()), RecurringTaskExports::pdfColumns(), rows,
                [self](const QString &written, const QString &error) {
                    if (self)
                        emit self->exportFinished(written, error);
                });
        });
}

void RecurringTasksSummaryView::openTask(const MaintenanceTask &task)
{
    m_editingTask = task;
    QPointer<RecurringTasksSummaryView> self(this);
    openTaskDetailSheet(m_vm, task, this, [self] {
        if (self)
            self->m_editingTask.reset();
    });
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
