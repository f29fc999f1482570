#include "features/tasks/MainTaskView.h"

#include "app/AppNotificationNames.h"
#include "app/export/ExportFile.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/RowList.h"
#include "app/ui/SectionHeader.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/ShortWindow.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/SummaryCard.h"
#include "features/tasks/HoursChip.h"
#include "features/tasks/HoursEditorView.h"
#include "features/tasks/TaskCardCounts.h"
#include "features/tasks/TaskDetailView.h"
#include "features/tasks/TaskListExport.h"
#include "features/tasks/TaskListModels.h"
#include "features/tasks/TaskLooks.h"
#include "features/tasks/TaskRowMenus.h"
#include "features/tasks/TaskSheet.h"
#include "features/tasks/TaskStatusLegend.h"
#include "model/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/gui/Symbols.h"
#include "store/VesselRights.h"

#include "features/task_library/CSVImportView.h"
#include "features/task_library/RecurringTasksSummaryView.h"
#include "features/task_library/TaskLibraryView.h"
#include "features/task_library/TaskReportPDF.h"
#include "features/task_library/TaskStatusDetailView.h"
#include "features/tasks/AddTaskView.h"
#include "features/tasks/CompleteTaskView.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

std::atomic<int> filledInStepsFromTasks {0};

void setDimmed(QWidget *widget, bool dimmed)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(dimmed ? 0.4 : 1.0);
}

// The sort menu's label: the current field's symbol and name and the direction arrow on a small
// grey chip.
class SortChipButton : public QToolButton {
public:
    explicit SortChipButton(QWidget *parent) : QToolButton(parent)
    {
        setPopupMode(QToolButton::InstantPopup);
        setAutoRaise(true);
        setCursor(Qt::PointingHandCursor);
    }

    void setState(TaskSortField field, bool ascending)
    {
        m_field = field;
        m_ascending = ascending;
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(ui::font(Text::subheadline.medium()));
        return {
            9 + 11 + 4 + metrics.horizontalAdvance(label(m_field)) + 4 + 10 + 9, std::max(metrics.height(), 11) + 8};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled())
            painter.setOpacity(ui::Metrics::dimmed);
        const ui::Theme theme = ui::Theme::of(this);
        QPainterPath chip;
        chip.addRoundedRect(QRectF(rect()), ui::Metrics::radiusControl, ui::Metrics::radiusControl);
        painter.fillPath(chip, ui::withAlpha(theme.tint(Tint::gray), 0.12));
        const QColor text = theme.color(ColorRole::text);
        double x = 9;
        const double mid = height() / 2.0;
        Symbols::paint(painter, QRectF(x, mid - 5.5, 11, 11), symbol(m_field), text);
        x += 11 + 4;
        painter.setFont(ui::font(Text::subheadline.medium()));
        painter.setPen(text);
        const int advance = painter.fontMetrics().horizontalAdvance(label(m_field));
        painter.drawText(QRectF(x, 0, advance, height()), Qt::AlignVCenter | Qt::AlignLeft, label(m_field));
        x += advance + 4;
        Symbols::paint(painter, QRectF(x, mid - 5, 10, 10), m_ascending ? u"arrow.up"_s : u"arrow.down"_s,
            theme.color(ColorRole::secondaryText));
    }

private:
    TaskSortField m_field = TaskSortField::due;
    bool m_ascending = true;
};

// The task list: rows painted by the delegate, 8 pixels of air above the first and below the last.
class TaskListView : public ui::RowList {
public:
    explicit TaskListView(QWidget *parent) : ui::RowList(parent)
    {
        setViewportMargins(0, 8, 0, 8);
        setFrameShape(QFrame::NoFrame);
        setSelectionMode(QAbstractItemView::NoSelection);
        setFocusPolicy(Qt::NoFocus);
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setBackgroundRole(QPalette::Window);
        viewport()->setBackgroundRole(QPalette::Window);
        viewport()->setCursor(Qt::PointingHandCursor);
        setContextMenuPolicy(Qt::CustomContextMenu);
    }
};

} // namespace

// --- Construction --------------------------------------------------------------------------------

MainTaskView::MainTaskView(AppViewModel &vm, QWidget *parent) : QWidget(parent), m_vm(vm)
{
    setObjectName(u"mainTaskView"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(buildHeader());
    column->addWidget(new ui::Divider(this));
    m_hoursStrip = new HoursChipStrip(this);
    connect(m_hoursStrip, &QAbstractButton::clicked, this, [this] { present(Sheet::hoursEditor); });
    column->addWidget(m_hoursStrip);
    column->addWidget(buildCards());
    column->addWidget(buildStatusFilter());
    column->addWidget(buildKindFilter());
    column->addWidget(buildSortControls());
    auto *spacer = new QWidget(this);
    spacer->setFixedHeight(8);
    column->addWidget(spacer);
    column->addWidget(new ui::Divider(this));

    column->addWidget(buildList(), 1);

    m_addShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    m_addShortcut->setContext(Qt::WindowShortcut);
    connect(m_addShortcut, &QShortcut::activated, this, [this] { present(Sheet::addTask); });
    // The button names the key the screen binds for it, as this desktop writes keys ("Ctrl+N").
    m_addTask->setToolTip(
        u"Add a new maintenance task (%1)"_s.arg(m_addShortcut->key().toString(QKeySequence::NativeText)));

    // The list follows the models by itself; the cards follow the open tasks' rows.
    const auto readingsChanged = [this] {
        m_bucket->refreshReadings();
        refreshChips();
        refreshCards();
        refreshWindowTitle();
        m_list->viewport()->update(); // the status badges read the meters
    };
    connect(&m_vm, &AppViewModel::vesselsChanged, this, readingsChanged);
    connect(&m_vm, &AppViewModel::selectedVesselIDChanged, this, readingsChanged);
    connect(&m_vm, &AppViewModel::selectedFilterChanged, this, [this] {
        m_bucket->setBucket(m_vm.selectedFilter());
        refreshFilters();
    });
    connect(&m_vm, &AppViewModel::accountMembersChanged, this, [this] { refreshRights(); });
    connect(&m_vm, &AppViewModel::isAuthenticatedChanged, this, [this] { refreshRights(); });
    connect(&m_vm, &AppViewModel::spotlightHighlightIDChanged, this, &MainTaskView::showSpotlightTask);
    observeNotifications();
    refresh();
    showSpotlightTask();
    const int inSteps = filledInStepsFromTasks > 0 ? filledInStepsFromTasks.load() : filledInStepsFrom;
    m_fillsInSteps = m_vm.collection<MaintenanceTask>().count() >= inSteps;
    // In steps, the fill starts once the screen is painted (paintEvent), so that its first step
    // is not worked in the turn that shows it.
    if (!m_fillsInSteps) {
        while (isFilling())
            fill(m_fillStep);
    }
}

void MainTaskView::setFilledInStepsFrom(int tasks)
{
    filledInStepsFromTasks = tasks;
}

void MainTaskView::fill(FillStep step)
{
    if (step != m_fillStep)
        return;
    switch (step) {
    case FillStep::counts:
        // Filters the store's tasks to the vessel's open ones on the way.
        m_cardCounts = new TaskCardCounts(m_vm, *m_open, this);
        connect(m_cardCounts, &TaskCardCounts::changed, this, [this] { refreshCards(); });
        refreshCards();
        m_fillStep = FillStep::bucket;
        break;
    case FillStep::bucket:
        m_bucket->setSourceModel(m_open);
        m_bucket->rowCount(); // filtered now
        m_fillStep = FillStep::order;
        break;
    case FillStep::order:
        m_order->setSourceModel(m_bucket); // ordered as set meanwhile
        m_fillStep = FillStep::rows;
        break;
    case FillStep::rows:
        m_sections->setOrdered(m_order);
        m_fillStep = FillStep::done;
        // A search result's row, asked for before the rows were there.
        if (const std::optional<QUuid> id = m_delegate->highlightedTask(); id && m_fillsInSteps) {
            if (const int row = m_sections->rowOfTask(*id); row >= 0)
                m_list->scrollTo(m_sections->index(row), QAbstractItemView::PositionAtCenter);
        }
        return;
    case FillStep::done: return;
    }
    if (m_fillsInSteps)
        QTimer::singleShot(0, this, [this, next = m_fillStep] { fill(next); });
}

MainTaskView::~MainTaskView() = default;

QList<MainTaskView::FilterOption> MainTaskView::paneFilters()
{
    return {FilterOption::overdue, FilterOption::dueSoon, FilterOption::onTrack};
}

QWidget *MainTaskView::buildList()
{
    // The models are joined by fill(), which works the rows out.
    m_open = new OpenTaskFilter(m_vm, this);
    m_bucket = new TaskBucketFilter(m_vm, this);
    m_order = new TaskOrderProxy(this);
    m_order->setOrder(m_groupByCategory, m_sortField, m_sortAscending);
    m_sections = new TaskSectionModel(m_vm.collection<MaintenanceTask>(), nullptr, this);
    m_sections->setGrouped(m_groupByCategory);

    m_list = new TaskListView(this);
    m_list->setObjectName(u"taskList"_s);
    m_delegate = new TaskRowDelegate(m_vm, m_list);
    m_list->setItemDelegate(m_delegate);
    m_list->setModel(m_sections);
    connect(m_delegate, &TaskRowDelegate::rowClicked, this, &MainTaskView::showDetail);
    connect(m_delegate, &TaskRowDelegate::headerClicked, this, &MainTaskView::toggleCategory);
    connect(m_delegate, &TaskRowDelegate::completeClicked, this, [this](const QUuid &id) {
        if (const MaintenanceTask *task = m_vm.collection<MaintenanceTask>().find(id))
            setCompleteTarget(*task);
    });
    connect(m_delegate, &TaskRowDelegate::snoozeClicked, this, [this](const QUuid &id, const QPoint &below) {
        if (QMenu *menu = snoozeMenu(id))
            menu->popup(below);
    });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const QModelIndex index = m_list->indexAt(at);
        if (!index.isValid() || m_sections->isHeader(index.row()))
            return;
        if (QMenu *menu = contextMenu(index.data(TaskSectionModel::TaskIdRole).value<QUuid>()))
            menu->popup(m_list->viewport()->mapToGlobal(at));
    });
    return m_list;
}

QWidget *MainTaskView::buildHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(u"taskListHeader"_s);
    header->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(10);
    row->addWidget(new ui::SymbolLabel(u"checkmark.circle"_s, 18, ColorRole::accentText, header));
    row->addWidget(new ui::Label(u"Maintenance Tasks"_s, Text::screenTitle, ColorRole::text, header));
    row->addStretch();

    // The export menu sits where a toolbar's primary action would: at the trailing end of the header.
    // Drawn like the Task Library button beside it.
    auto *exportButton = new ui::PillButton(u"Export PDF"_s, ColorRole::accentText, ui::Fill::tinted, header);
    exportButton->setSymbol(u"square.and.arrow.up"_s, 12);
    m_export = exportButton;
    m_export->setObjectName(u"exportPDFButton"_s);
    m_exportMenu = new QMenu(m_export);
    m_exportMenu->setObjectName(u"exportMenu"_s);
    for (const TaskListExport::Choice &choice : TaskListExport::choices) {
        const FilterOption filter = choice.filter;
        const QString title = QString::fromUtf8(choice.reportTitle);
        QAction *action = m_exportMenu->addAction(ui::symbolIcon(QString::fromUtf8(choice.symbol)),
            QString::fromUtf8(choice.menuTitle), this, [this, filter, title] { exportTaskPDF(filter, title); });
        action->setData(title);
    }
    m_export->setMenu(m_exportMenu);
    row->addWidget(m_export);

    auto *library = new ui::PillButton(u"Task Library"_s, ColorRole::accentText, ui::Fill::tinted, header);
    library->setSymbol(u"books.vertical"_s, 12);
    library->setObjectName(u"taskLibraryButton"_s);
    library->setToolTip(u"Open the Task Library"_s);
    connect(library, &QPushButton::clicked, this, [this] { present(Sheet::recurring); });
    m_taskLibrary = library;
    row->addWidget(library);

    auto *add = new ui::PillButton(u"Add Task"_s, ColorRole::accent, ui::Fill::solid, header);
    add->setSymbol(u"plus"_s, 12);
    add->setObjectName(u"addTaskButton"_s);
    connect(add, &QPushButton::clicked, this, [this] { present(Sheet::addTask); });
    m_addTask = add;
    row->addWidget(add);
    return header;
}

QWidget *MainTaskView::buildCards()
{
    auto *box = new QWidget(this);
    box->setObjectName(u"summaryCards"_s);
    m_cardsRow = new QHBoxLayout(box);
    m_cardsRow->setContentsMargins(14, 14, 14, 14);
    m_cardsRow->setSpacing(10);
    // On a short window the cards take less height, leaving the list more rows.
    ui::whenWindowShort(box, [this](bool isShort) {
        m_compact = isShort;
        m_cardsRow->setContentsMargins(14, isShort ? 8 : 14, 14, isShort ? 8 : 14);
        for (SummaryCard *card : std::as_const(m_cards))
            card->setCompact(isShort);
    });
    return box;
}


QWidget *MainTaskView::buildStatusFilter()
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(6);
    auto *segments = new ui::SegmentedControl(box);
    segments->setObjectName(u"statusFilter"_s);
    segments->setStretched(true);
    for (FilterOption filter : paneFilters()) {
        QPushButton *segment = segments->addSegment(AppViewModel::rawValue(filter));
        segment->setObjectName(u"filterSegment"_s);
        connect(segment, &QPushButton::clicked, this, [this, filter] {
            m_vm.setSelectedFilter(filter);
            refreshFilters();
        });
        m_segments.append(segment);
    }
    row->addWidget(segments, 1);

    auto *info = new ui::SymbolButton(u"info.circle"_s, 14, ColorRole::secondaryText, box);
    info->setObjectName(u"statusInfoButton"_s);
    info->setToolTip(u"How task status is determined"_s);
    connect(info, &QToolButton::clicked, this, [this] { toggleStatusInfo(); });
    m_infoButton = info;
    row->addWidget(info);
    return box;
}

QWidget *MainTaskView::buildKindFilter()
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(14, 6, 14, 0);
    row->setSpacing(8);
    auto addChip = [&](std::optional<TaskKind> kind) {
        const TaskLooks::KindLook look = kind
            ? TaskLooks::kindLook(*kind)
            : TaskLooks::KindLook {u"rectangle.stack"_s, u"All"_s, QString(), ColorRole::secondaryText};
        auto *chip = new ui::Chip(look.shortLabel, look.ink, box);
        chip->setObjectName(u"kindChip"_s);
        chip->setSymbol(look.symbol, 10);
        connect(chip, &QPushButton::clicked, this, [this, kind] {
            if (kind)
                toggleKind(*kind);
            else
                setKindFilter(std::nullopt);
        });
        m_kindChips.append(chip);
        row->addWidget(chip);
    };
    addChip(std::nullopt);
    for (TaskKind kind : allCases<TaskKind>())
        addChip(kind);
    row->addStretch();
    return box;
}

QWidget *MainTaskView::buildSortControls()
{
    auto *box = new QWidget(this);
    box->setObjectName(u"sortControls"_s);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(14, 6, 14, 0);
    row->setSpacing(8);
    row->addWidget(new ui::Label(u"Sort by"_s, Text::footnote, ColorRole::secondaryText, box));

    auto *sortButton = new SortChipButton(box);
    sortButton->setObjectName(u"sortMenuButton"_s);
    m_sortMenu = new QMenu(sortButton);
    m_sortMenu->setObjectName(u"sortMenu"_s);
    sortButton->setMenu(m_sortMenu);
    m_sortButton = sortButton;
    row->addWidget(sortButton);

    m_reverseButton = new ui::SymbolButton(u"arrow.up.arrow.down"_s, 11, ColorRole::secondaryText, box);
    m_reverseButton->setObjectName(u"reverseSortButton"_s);
    m_reverseButton->setToolTip(u"Reverse sort order"_s);
    connect(m_reverseButton, &QToolButton::clicked, this, [this] { reverseSortOrder(); });
    row->addWidget(m_reverseButton);

    m_groupCheck = new QCheckBox(u"Group by Category"_s, box);
    m_groupCheck->setObjectName(u"groupByCategory"_s);
    ui::setTextStyle(m_groupCheck, Text::footnote);
    m_groupCheck->setIcon(ui::symbolIcon(u"rectangle.3.group"_s));
    m_groupCheck->setIconSize(QSize(11, 11));
    m_groupCheck->setToolTip(u"Group tasks under category headers. Toggle off to see a flat sortable list."_s);
    m_groupCheck->setChecked(m_groupByCategory);
    connect(m_groupCheck, &QCheckBox::toggled, this, [this](bool on) { setGroupByCategory(on); });
    row->addSpacing(12);
    row->addWidget(m_groupCheck);
    row->addStretch();
    return box;
}

void MainTaskView::observeNotifications()
{
    NotificationCenter &center = NotificationCenter::shared();
    center.observe(AppNotificationName::openAddTask, this, [this] { present(Sheet::addTask); });
    center.observe(AppNotificationName::openTaskLibrary, this, [this] { present(Sheet::allTasksLibrary); });
    center.observe(AppNotificationName::openTemplateLibrary, this, [this] { present(Sheet::templateLibrary); });
    center.observe(AppNotificationName::openRecurringTasks, this, [this] { present(Sheet::recurring); });
    center.observe(AppNotificationName::openImportTasksCSV, this, [this] { present(Sheet::import); });
}

// --- Screen state ---------------------------------------------------------------------------------

void MainTaskView::setKindFilter(std::optional<TaskKind> kind)
{
    m_kindFilter = kind;
    refreshFilters();
    m_bucket->setKind(kind);
}

void MainTaskView::toggleKind(TaskKind kind)
{
    setKindFilter(m_kindFilter == kind ? std::nullopt : std::optional<TaskKind>(kind));
}

void MainTaskView::setGroupByCategory(bool grouped)
{
    if (grouped == m_groupByCategory)
        return;
    m_groupByCategory = grouped;
    refreshSortControls();
    applyOrder();
}

void MainTaskView::selectSortField(TaskSortField field)
{
    if (field != m_sortField) {
        m_sortField = field;
        m_sortAscending = field == TaskSortField::name || field == TaskSortField::due;
    } else {
        m_sortAscending = !m_sortAscending;
    }
    refreshSortControls();
    applyOrder();
}

void MainTaskView::reverseSortOrder()
{
    m_sortAscending = !m_sortAscending;
    refreshSortControls();
    applyOrder();
}

void MainTaskView::applyOrder()
{
    m_sections->setGrouped(m_groupByCategory);
    m_order->setOrder(m_groupByCategory, m_sortField, m_sortAscending);
}

void MainTaskView::toggleCategory(TaskCategory category)
{
    m_sections->toggleCategory(category);
}

const QSet<TaskCategory> &MainTaskView::collapsedCategories() const
{
    return m_sections->collapsed();
}

void MainTaskView::showSpotlightTask()
{
    const std::optional<QUuid> id = m_vm.spotlightHighlightID();
    const MaintenanceTask *task = id ? m_vm.collection<MaintenanceTask>().find(*id) : nullptr;
    if (task && (task->isCompleted || task->vesselID != m_vm.selectedVesselID()))
        task = nullptr; // not on this screen
    m_delegate->setHighlightedTask(task ? std::optional<QUuid>(task->id) : std::nullopt);
    m_list->viewport()->update();
    if (!task)
        return;
    switch (bucketOf(task->dueStatus(m_vm.currentHours(task->hourSource)))) {
    case TaskDueStatus::overdue: m_vm.setSelectedFilter(FilterOption::overdue); break;
    case TaskDueStatus::dueSoon: m_vm.setSelectedFilter(FilterOption::dueSoon); break;
    case TaskDueStatus::onTrack: m_vm.setSelectedFilter(FilterOption::onTrack); break;
    case TaskDueStatus::notDue:
    case TaskDueStatus::completed: break; // in no bucket: the list stays as it is
    }
    if (m_kindFilter && *m_kindFilter != task->kind)
        setKindFilter(std::nullopt);
    if (collapsedCategories().contains(task->category))
        toggleCategory(task->category);
    // Once the screen is laid out: before that the list does not know where its rows lie.
    QTimer::singleShot(0, this, [this, taskID = task->id] {
        const int row = m_sections->rowOfTask(taskID);
        if (row >= 0)
            m_list->scrollTo(m_sections->index(row), QAbstractItemView::PositionAtCenter);
    });
}

// --- Derived lists --------------------------------------------------------------------------------

QList<MaintenanceTask> MainTaskView::listTasks() const
{
    return TaskListOrdering::ofKind(m_vm.filteredTasks(m_vm.selectedFilter()), m_kindFilter);
}

QList<MaintenanceTask> MainTaskView::sortedTasks() const
{
    return TaskListOrdering::sorted(listTasks(), m_sortField, m_sortAscending, Clock::now());
}

QList<TaskCategorySection> MainTaskView::categorySections() const
{
    return TaskListOrdering::sections(listTasks(), Clock::now());
}

QList<MaintenanceTask> MainTaskView::shownTasks() const
{
    return m_sections->tasks();
}

QList<TaskCategory> MainTaskView::shownSections() const
{
    return m_sections->sections();
}

QRect MainTaskView::rowPartRect(const QUuid &taskID, TaskRowDelegate::Part part)
{
    const int row = m_sections->rowOfTask(taskID);
    if (row < 0)
        return {};
    const QModelIndex index = m_sections->index(row);
    m_list->scrollTo(index);
    return m_delegate->partRect(part, index, m_list->visualRect(index), m_list->viewport());
}

QRect MainTaskView::headerRect(TaskCategory category)
{
    const int row = m_sections->rowOfHeader(category);
    if (row < 0)
        return {};
    const QModelIndex index = m_sections->index(row);
    m_list->scrollTo(index);
    return m_list->visualRect(index);
}

// --- Row actions ----------------------------------------------------------------------------------

void MainTaskView::showDetail(const QUuid &taskID)
{
    if (m_details.value(taskID))
        return;
    const MaintenanceTask *task = m_vm.collection<MaintenanceTask>().find(taskID);
    if (!task)
        return;
    m_details.insert(taskID, presentTaskSheet(new TaskDetailView(m_vm, *task, this), this));
}

QMenu *MainTaskView::contextMenu(const QUuid &taskID)
{
    const MaintenanceTask *task = m_vm.collection<MaintenanceTask>().find(taskID);
    if (!task)
        return nullptr;
    return TaskRowMenus::contextMenu(
        m_vm, *task, [this, taskID] { showDetail(taskID); }, this);
}

QMenu *MainTaskView::snoozeMenu(const QUuid &taskID)
{
    const MaintenanceTask *task = m_vm.collection<MaintenanceTask>().find(taskID);
    return task ? TaskRowMenus::snoozeMenu(m_vm, *task, this) : nullptr;
}

// --- Sheets ---------------------------------------------------------------------------------------

bool MainTaskView::isSheetShown(Sheet which) const
{
    return !m_sheets.value(which).isNull();
}

QDialog *MainTaskView::sheet(Sheet which) const
{
    return m_sheets.value(which);
}

void MainTaskView::present(Sheet which)
{
    if (isSheetShown(which))
        return;
    // Reached by a command or a notification as well as by the screen's own controls: without the
    // right, nothing opens.
    const bool adds = which == Sheet::addTask || which == Sheet::templateLibrary || which == Sheet::import;
    if (adds && !rights().canAdd)
        return;
    if (which == Sheet::hoursEditor && !VesselRights::canChange(m_vm))
        return;
    if (which == Sheet::complete && (!m_completeTarget || !rights().canEdit))
        return;
    QDialog *dialog = makeSheet(which);
    if (!dialog)
        return;
    m_sheets.insert(which, dialog);
    connect(dialog, &QDialog::finished, this, [this, which] {
        m_sheets.remove(which);
        if (which == Sheet::complete)
            m_completeTarget.reset();
    });
}

void MainTaskView::setCompleteTarget(const MaintenanceTask &task)
{
    if (isSheetShown(Sheet::complete))
        return;
    m_completeTarget = task;
    present(Sheet::complete);
    if (!isSheetShown(Sheet::complete))
        m_completeTarget.reset();
}

QDialog *MainTaskView::makeSheet(Sheet which)
{
    QWidget *view = nullptr;
    switch (which) {
    case Sheet::addTask: view = new AddTaskView(m_vm, this); break;
    case Sheet::complete: view = new CompleteTaskView(m_vm, *m_completeTarget, this); break;
    case Sheet::hoursEditor: view = new HoursEditorView(m_vm, this); break;
    case Sheet::templateLibrary: view = new TaskLibraryView(m_vm, this); break;
    case Sheet::recurring: view = new RecurringTasksSummaryView(m_vm, this); break;
    case Sheet::import:
        view = new CSVImportView(m_vm, TaskListExport::formatNote(), TaskListExport::sampleCSV(), this);
        break;
    case Sheet::allTasksLibrary:
        view = new TaskStatusDetailView(m_vm, FilterOption::all, u"Task Library"_s, ColorRole::accentText, this);
        break;
    case Sheet::overdueDetail:
        view = new TaskStatusDetailView(m_vm, FilterOption::overdue, u"Overdue Tasks"_s, Tint::statusRed, this);
        break;
    case Sheet::dueSoonDetail:
        view = new TaskStatusDetailView(m_vm, FilterOption::dueSoon, u"Due Soon Tasks"_s, Tint::orange, this);
        break;
    case Sheet::onTrackDetail:
        view = new TaskStatusDetailView(m_vm, FilterOption::onTrack, u"On Track Tasks"_s, Tint::green, this);
        break;
    }
    return view ? presentTaskSheet(view, this) : nullptr;
}

bool MainTaskView::isStatusInfoShown() const
{
    return m_statusInfo && m_statusInfo->isVisible();
}

void MainTaskView::toggleStatusInfo()
{
    if (isStatusInfoShown()) {
        m_statusInfo->close();
        return;
    }
    auto *popover = new QFrame(this, Qt::Popup);
    popover->setObjectName(u"statusInfoPopover"_s);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(popover);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new TaskStatusLegend(popover));
    popover->adjustSize();
    // Above the button, pointing at its top edge; below it when the window has no room above;
    // always inside the window (and so on its screen).
    const QPoint top = m_infoButton->mapToGlobal(QPoint(m_infoButton->width() / 2, 0));
    const QRect inside = QRect(window()->mapToGlobal(QPoint(0, 0)), window()->size()).adjusted(8, 8, -8, -8);
    int y = top.y() - popover->height() - 4;
    if (y < inside.top())
        y = top.y() + m_infoButton->height() + 4;
    y = std::max(inside.top(), std::min(y, inside.bottom() - popover->height()));
    const int x = std::max(inside.left(), std::min(top.x() - popover->width() / 2, inside.right() - popover->width()));
    popover->move(x, y);
    m_statusInfo = popover;
    popover->show();
}

// --- Export ---------------------------------------------------------------------------------------

void MainTaskView::exportTaskPDF(FilterOption filter, const QString &title)
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    if (!vessel)
        return;
    const TaskReportDocument document = drawTaskReportPDF(
        *vessel, m_vm.filteredTasks(filter), title, [this](HourSource source) { return m_vm.currentHours(source); });
    const QString proposed = TaskListExport::proposedFileName(vessel->name, title);
    if (!document.isValid()) {
        // Nothing could be made to save: say so instead of offering an empty file.
        ExportFile::showWriteError(
            this, proposed, document.error.isEmpty() ? u"The report could not be made."_s : document.error);
        return;
    }
    QPointer<MainTaskView> guard(this);
    ExportFile::askForDestination(this, proposed, ExportFile::pdfFilter(), [guard, document](const QString &path) {
        const std::optional<QString> error = document.writeTo(path);
        if (error && guard)
            ExportFile::showWriteError(guard, path, *error);
    });
}

// --- Redrawing ------------------------------------------------------------------------------------

void MainTaskView::refresh()
{
    refreshRights();
    refreshChips();
    refreshCards();
    refreshFilters();
    refreshSortControls();
    refreshWindowTitle();
}

void MainTaskView::refreshRights()
{
    const bool canAdd = rights().canAdd;
    m_addTask->setVisible(canAdd);
    m_addShortcut->setEnabled(canAdd);
    m_hoursStrip->setEditable(VesselRights::canChange(m_vm));
    m_list->viewport()->update(); // the rows' completion and snooze buttons follow the rights
}

void MainTaskView::refreshChips()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    QList<double> readings;
    for (HourSource source : allCases<HourSource>())
        readings.append(vessel ? vessel->hours(source) : 0.0);
    m_hoursStrip->setReadings(readings);
}

void MainTaskView::refreshCards()
{
    // The counts follow the open tasks row by row; the cards are rebuilt only when a figure changed.
    if (!m_cardCounts)
        return; // made as the list fills
    const TaskCardCounts::Figures figures = m_cardCounts->figures();
    if (figures == m_cardFigures && !m_cards.isEmpty())
        return;
    m_cardFigures = figures;

    for (int i = 0; i < m_cards.size(); ++i) {
        if (m_cards[i]->isExpanded())
            m_expandedCards.insert(i);
        else
            m_expandedCards.remove(i);
        m_cardsRow->removeWidget(m_cards[i]);
        m_cards[i]->hide();
        m_cards[i]->deleteLater();
    }
    m_cards.clear();
    struct CardRow {
        QString label;
        TaskDueStatus status;
        Tint tint;
        std::optional<QString> subtitle;
        Sheet sheet;
    };
    const CardRow rows[] = {
        {u"Overdue"_s, TaskDueStatus::overdue, Tint::statusRed, std::nullopt, Sheet::overdueDetail},
        {u"Due soon"_s, TaskDueStatus::dueSoon, Tint::orange, u"due within 7 days"_s, Sheet::dueSoonDetail},
        {u"On track"_s, TaskDueStatus::onTrack, Tint::green, u"not due within 7 days"_s, Sheet::onTrackDetail},
    };
    const ui::Theme theme = ui::Theme::of(this);
    for (const CardRow &row : rows) {
        const Sheet which = row.sheet;
        const auto &[count, categories] = m_cardFigures[m_cards.size()];
        auto *card = new SummaryCard(
            row.label, count, theme.tint(row.tint), row.subtitle, categories, [this, which] { present(which); }, this);
        if (m_expandedCards.contains(int(m_cards.size())) && card->hasExpander())
            card->setExpanded(true);
        card->setCompact(m_compact);
        m_cards.append(card);
        m_cardsRow->addWidget(card, 1, Qt::AlignTop);
    }
}

void MainTaskView::refreshFilters()
{
    const FilterOption current = m_vm.selectedFilter();
    const QList<FilterOption> filters = paneFilters();
    for (qsizetype i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setChecked(filters[i] == current);

    for (qsizetype i = 0; i < m_kindChips.size(); ++i) {
        const std::optional<TaskKind> kind
            = i == 0 ? std::nullopt : std::optional<TaskKind>(allCases<TaskKind>()[i - 1]);
        const bool active = m_kindFilter == kind;
        m_kindChips[i]->setChecked(active);
        m_kindChips[i]->setProperty("active", active);
    }
}

void MainTaskView::refreshSortControls()
{
    static_cast<SortChipButton *>(m_sortButton)->setState(m_sortField, m_sortAscending);
    m_sortButton->setEnabled(!m_groupByCategory);
    m_sortButton->setToolTip(m_groupByCategory
            ? u"Sort field is overridden while Group by Category is on. Within each section, tasks are sorted by "
              "urgency."_s
            : u"Pick a field to sort by"_s);
    static_cast<ui::SymbolButton *>(m_reverseButton)
        ->setSymbol(m_sortAscending ? u"arrow.up.arrow.down"_s : u"arrow.down.arrow.up"_s);
    m_reverseButton->setEnabled(!m_groupByCategory);
    setDimmed(m_reverseButton, m_groupByCategory);
    if (m_groupCheck->isChecked() != m_groupByCategory)
        m_groupCheck->setChecked(m_groupByCategory);
    rebuildSortMenu();
}

void MainTaskView::rebuildSortMenu()
{
    m_sortMenu->clear();
    for (TaskSortField field : allCases<TaskSortField>()) {
        QString text = label(field);
        if (field == m_sortField)
            text += m_sortAscending ? u"  ↑"_s : u"  ↓"_s;
        QAction *action = m_sortMenu->addAction(
            ui::symbolIcon(symbol(field)), text, this, [this, field] { selectSortField(field); });
        action->setData(rawValue(field));
    }
}

void MainTaskView::refreshWindowTitle()
{
    if (!isVisible() || window() == this)
        return;
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    if (!vessel)
        return;
    if (!m_ownsWindowTitle) {
        m_previousWindowTitle = window()->windowTitle();
        m_ownsWindowTitle = true;
    }
    window()->setWindowTitle(vessel->name);
}

void MainTaskView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // One segment of the picker is always selected: "all" is not one of them.
    if (m_vm.selectedFilter() == FilterOption::all)
        m_vm.setSelectedFilter(FilterOption::overdue);
    applyOrder(); // urgency counts from now
    refreshWindowTitle();
    if (m_fillsInSteps && m_fillStep == FillStep::counts) // a screen that is not painted fills all the same
        QTimer::singleShot(100, this, [this] { fill(FillStep::counts); });
}

void MainTaskView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Posted from the paint, the first step waits for the next turn.
    if (m_fillsInSteps && m_fillStep == FillStep::counts && !m_fillStarting) {
        m_fillStarting = true;
        QTimer::singleShot(0, this, [this] { fill(FillStep::counts); });
    }
}

void MainTaskView::hideEvent(QHideEvent *event)
{
    if (m_ownsWindowTitle && window() != this) {
        window()->setWindowTitle(m_previousWindowTitle);
        m_ownsWindowTitle = false;
    }
    QWidget::hideEvent(event);
}
