/*
 * Shows one task in a window-modal sheet with a read mode and an edit mode, and writes changes
 * back through the view model. m_opened holds the stored record last taken over, while m_localTask
 * holds what the sheet shows, including unsaved notes and loaded photos; comparing the two tells
 * what the user changed. The widgets are built once, and refresh() fills them and switches modes
 * by m_isEditing. Store changes arrive through followStored, which the flags for closing, editing
 * and photo writing hold off. Photo files are read on a pool thread, and photo changes are refused
 * until that has ended.
 */
#include "features/tasks/TaskDetailView.h"

#include "app/RightsAlert.h"
#include "app/ui/Badge.h"
#include "app/ui/Divider.h"
#include "app/ui/FormRow.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/DeleteConfirmation.h"
#include "app/widgets/OpenPanel.h"
#include "app/widgets/SheetRights.h"
#include "features/tasks/DetailRow.h"
#include "features/tasks/PhotoFullscreenView.h"
#include "features/tasks/TaskGroupBox.h"
#include "features/tasks/TaskLooks.h"
#include "features/tasks/TaskPhotosGroup.h"
#include "features/tasks/TaskRights.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "platform/AttachmentStore.h"
#include "platform/gui/PhotoImport.h"
#include "store/AppViewModel.h"
#include "store/RecordEdits.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPromise>
#include <QPushButton>
#include <QScrollArea>
#include <QThreadPool>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

const QString photoFolder = u"task_photos"_s;

// Hours as every screen shows them, with their decimal where they have one.
QString shownHours(double hours)
{
    return LocaleFormat::hours(hours);
}

// A recurrence in days: 1 or more (the field takes whole numbers within the stored range);
// anything else is no recurrence.
std::optional<int> recurrenceDays(const ui::NumberField *field)
{
    // An empty field, 0 and negative numbers all give no recurrence, while 30 gives 30. The cast
    // below relies on the int bounds that buildEditForm sets on the field.
    const std::optional<double> value = field->value();
    if (!value || *value < 1)
        return std::nullopt;
    return int(*value);
}

// An hour field's number when above 0: the stored value while the field still shows it (the text
// is only rounded for display), else the typed number.
std::optional<double> positiveHours(const ui::NumberField *field)
{
    // Zero means "not set" here: an entry of 0 gives no value, while 0.5 is kept as it is.
    const std::optional<double> value = field->value();
    return value && *value > 0 ? value : std::nullopt;
}

// A badge of the header: 12-point text on the ink at 12 %.
ui::Badge *capsule(const QString &text, const ui::Ink &ink, QWidget *parent)
{
    auto *badge = new ui::Badge(text, ink, parent);
    badge->setTextStyle(Text::subheadline.medium());
    return badge;
}

// The notes editors: a rounded hairline frame on the surface colour (the style draws it).
void styleNotesEditor(QPlainTextEdit *editor, int minHeight, int maxHeight)
{
    editor->setMinimumHeight(minHeight);
    editor->setMaximumHeight(maxHeight);
    ui::setTextStyle(editor, Text::body);
}

ui::PillButton *headerButton(const QString &text, const QString &symbol, QWidget *parent)
{
    auto *button = new ui::PillButton(text, ColorRole::text, ui::Fill::bordered, parent);
    button->setTextStyle(Text::body);
    button->setRadius(ui::Metrics::radiusBadge);
    button->setPadding(12, 4);
    if (!symbol.isEmpty())
        button->setSymbol(symbol, 14);
    return button;
}

void makeProminent(ui::PillButton *button)
{
    button->setInk(ColorRole::accent);
    button->setFill(ui::Fill::solid);
}

// The stored photos named in `paths`, read in order from `folder`; names that are not plain file
// names, missing files and unreadable files are left out. Runs off the GUI thread: it touches
// nothing but the files.
QList<QByteArray> readPhotoFiles(const QString &folder, const QStringList &paths)
{
    // The result keeps the order of the names but can be shorter than the list: three names with
    // one missing file give two pictures.
    QList<QByteArray> photos;
    // An empty folder stands for "no attachment folder found"; QDir would take an empty path as
    // the current directory, so it is stopped here.
    if (folder.isEmpty())
        return photos;
    const QDir dir(folder);
    for (const QString &path : paths) {
        // Only a plain name is joined to the folder, so a stored path with directories in it
        // cannot lead to a file elsewhere.
        if (path.isEmpty() || !AttachmentStore::isPlainFileName(path))
            continue;
        QFile file(dir.filePath(path));
        if (!file.exists() || !file.open(QIODevice::ReadOnly))
            continue;
        photos.append(file.readAll());
    }
    return photos;
}

} // namespace

TaskDetailView::TaskDetailView(AppViewModel &vm, MaintenanceTask task, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_opened(task), m_localTask(std::move(task)), m_editDueDate(Clock::now())
{
    setWindowTitle(m_localTask.title);
    setWindowModality(Qt::WindowModal);
    setMinimumSize(540, 500);
    resize(600, 680);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // Both builders must run before refreshRights and refresh, which use the buttons, groups and
    // editors created there without a null check.
    buildHeader(root);
    root->addWidget(new ui::Divider(this));
    buildBody(root);

    refreshRights();
    connect(&m_vm, &AppViewModel::accountMembersChanged, this, &TaskDetailView::refreshRights);

    // The status badge follows the meters of the selected vessel.
    connect(&m_vm, &AppViewModel::vesselsChanged, this, &TaskDetailView::refreshBadges);
    connect(
        &m_vm.collection<MaintenanceTask>(), &RecordListModelBase::recordsChanged, this, &TaskDetailView::followStored);
    connect(&m_vm, &AppViewModel::selectedVesselIDChanged, this, &TaskDetailView::refreshBadges);

    // The sheet is filled first with whatever photos the task carries; pictures read from files
    // are put in later, when the background load ends.
    refresh();
    loadMissingPhotos();
    SheetRights::follow(m_saveButton, m_vm, [this] { return TaskRights::of(m_vm).canEdit; });
}

TaskDetailView::~TaskDetailView() = default;

void TaskDetailView::refreshRights()
{
    // Runs at the start and whenever the account's members change. It does not leave edit mode, so
    // a form that is already open stays up and saveEdits has to refuse the save itself.
    const TaskRights rights = TaskRights::of(m_vm);
    // The member sees only what they may do; the actions check again.
    m_editButton->setVisible(rights.canEdit);
    m_deleteButton->setVisible(rights.canDelete);
    m_notesEditor->setReadOnly(!rights.canEdit);
    m_photosGroup->setEditable(rights.canEdit);
}

void TaskDetailView::buildHeader(QVBoxLayout *root)
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(12);

    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    m_titleLabel = new ui::Label(QString(), Text::screenTitle.semibold(), ColorRole::text, header);
    m_titleLabel->setObjectName(u"taskTitle"_s);
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_titleLabel);

    // The title field sits in the same column as the title label, and refresh shows one of the
    // two, so the header keeps its place when the mode changes.
    m_edit.title = new QLineEdit(header);
    m_edit.title->setObjectName(u"editTitle"_s);
    m_edit.title->setPlaceholderText(u"Task title"_s);
    ui::makePlain(m_edit.title);
    ui::setTextStyle(m_edit.title, Text::screenTitle.semibold());
    column->addWidget(m_edit.title);

    // The badge row starts empty. refreshBadges fills it and later casts its layout back to
    // QHBoxLayout, so the layout type must stay the same in both places.
    m_badgeRow = new QWidget(header);
    auto *badges = new QHBoxLayout(m_badgeRow);
    badges->setContentsMargins(0, 0, 0, 0);
    badges->setSpacing(8);
    column->addWidget(m_badgeRow);
    row->addLayout(column, 1);
    row->setAlignment(column, Qt::AlignTop);

    m_readButtons = new QWidget(header);
    auto *readRow = new QHBoxLayout(m_readButtons);
    readRow->setContentsMargins(0, 0, 0, 0);
    readRow->setSpacing(8);
    ui::PillButton *deleteButton = headerButton(u"Delete"_s, u"trash"_s, m_readButtons);
    deleteButton->setInk(ui::Tint::red);
    m_deleteButton = deleteButton;
    m_deleteButton->setObjectName(u"deleteTaskButton"_s);
    m_editButton = headerButton(u"Edit"_s, u"pencil"_s, m_readButtons);
    m_editButton->setObjectName(u"editTaskButton"_s);
    ui::PillButton *closeButton = headerButton(u"Close"_s, {}, m_readButtons);
    makeProminent(closeButton);
    m_closeButton = closeButton;
    m_closeButton->setObjectName(u"closeTaskButton"_s);
    readRow->addWidget(m_deleteButton);
    readRow->addWidget(m_editButton);
    readRow->addWidget(m_closeButton);
    row->addWidget(m_readButtons, 0, Qt::AlignTop);

    // The second button set shares the header row with the first; refresh makes exactly one of
    // them visible.
    m_editButtons = new QWidget(header);
    auto *editRow = new QHBoxLayout(m_editButtons);
    editRow->setContentsMargins(0, 0, 0, 0);
    editRow->setSpacing(8);
    m_cancelButton = headerButton(u"Cancel"_s, {}, m_editButtons);
    m_cancelButton->setObjectName(u"cancelEditButton"_s);
    ui::PillButton *saveButton = headerButton(u"Save"_s, {}, m_editButtons);
    makeProminent(saveButton);
    m_saveButton = saveButton;
    m_saveButton->setObjectName(u"saveEditButton"_s);
    editRow->addWidget(m_cancelButton);
    editRow->addWidget(m_saveButton);
    row->addWidget(m_editButtons, 0, Qt::AlignTop);

    connect(m_deleteButton, &QPushButton::clicked, this, &TaskDetailView::confirmDelete);
    connect(m_editButton, &QPushButton::clicked, this, &TaskDetailView::beginEditing);
    connect(m_closeButton, &QPushButton::clicked, this, &TaskDetailView::saveAndClose);
    connect(m_cancelButton, &QPushButton::clicked, this, &TaskDetailView::cancelEditing);
    connect(m_saveButton, &QPushButton::clicked, this, &TaskDetailView::saveEdits);
    root->addWidget(header);
}

void TaskDetailView::buildBody(QVBoxLayout *root)
{
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(20);

    m_scheduleGroup = new TaskGroupBox(u"Schedule"_s, u"clock"_s, content);
    m_scheduleGroup->setObjectName(u"scheduleGroup"_s);
    m_scheduleGroup->content()->setSpacing(10);
    stack->addWidget(m_scheduleGroup);

    m_notesGroup = new TaskGroupBox(u"Notes"_s, u"note.text"_s, content);
    m_notesEditor = new QPlainTextEdit(m_notesGroup);
    m_notesEditor->setObjectName(u"notesEditor"_s);
    styleNotesEditor(m_notesEditor, 72, 120);
    m_notesGroup->content()->addWidget(m_notesEditor);
    // Each keystroke goes into m_localTask at once, so a refresh in between finds equal text and
    // leaves the editor alone. Nothing reaches the store until the sheet closes or an edit is
    // saved.
    connect(m_notesEditor, &QPlainTextEdit::textChanged, this,
        [this] { m_localTask.notes = m_notesEditor->toPlainText(); });
    stack->addWidget(m_notesGroup);

    m_editGroup = new TaskGroupBox(u"Edit Task"_s, u"pencil.circle"_s, content);
    m_editGroup->setObjectName(u"editGroup"_s);
    // The form is built with the sheet and stays hidden until beginEditing fills it, so the same
    // widgets serve every edit.
    m_editGroup->content()->addWidget(buildEditForm(m_editGroup));
    stack->addWidget(m_editGroup);

    m_photosGroup = new TaskPhotosGroup(content);
    m_photosGroup->setObjectName(u"photosGroup"_s);
    connect(m_photosGroup, &TaskPhotosGroup::addRequested, this, &TaskDetailView::addPhotos);
    connect(m_photosGroup, &TaskPhotosGroup::openRequested, this, &TaskDetailView::openPhoto);
    connect(m_photosGroup, &TaskPhotosGroup::removeRequested, this, &TaskDetailView::removePhoto);
    stack->addWidget(m_photosGroup);
    stack->addStretch(1);

    scroll->setWidget(content);
    root->addWidget(scroll, 1);
}

QWidget *TaskDetailView::buildEditForm(QWidget *parent)
{
    auto *form = new QWidget(parent);
    auto *stack = new QVBoxLayout(form);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(14);

    // A labelled row: the label right-aligned in a 110-point column, then the controls.
    auto addRow = [&](const QString &label, const QList<QWidget *> &controls, int controlSpacing = 8) {
        auto *row = new ui::FormRow(label, controls, form);
        row->setControlSpacing(controlSpacing);
        stack->addWidget(row);
        return row;
    };
    auto unitLabel
        = [&](const QString &text) { return new ui::Label(text, Text::subheadline, ColorRole::secondaryText, form); };
    auto numberField = [&](const QString &placeholder, ui::NumberField::Kind kind = ui::NumberField::Kind::decimal) {
        auto *field = new ui::NumberField(kind, form);
        field->setPlaceholderText(placeholder);
        field->setFixedWidth(80);
        return field;
    };
    // A number field with its unit text, 6 points apart, as one piece that can be dimmed.
    auto fieldWithUnit = [&](QLineEdit *field, QLabel *unit) {
        // Field and unit move under a parent of their own, which carries the opacity effect.
        // applyKindToRecurrenceRows looks for that effect on the field's parent, so the field must
        // stay a direct child of this widget.
        auto *pair = new QWidget(form);
        auto *line = new QHBoxLayout(pair);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        field->setParent(pair);
        unit->setParent(pair);
        line->addWidget(field);
        line->addWidget(unit);
        auto *opacity = new QGraphicsOpacityEffect(pair);
        opacity->setOpacity(1.0);
        pair->setGraphicsEffect(opacity);
        return pair;
    };

    m_edit.category = new QComboBox(form);
    m_edit.category->setObjectName(u"editCategory"_s);
    // Each entry carries its enum value as an int. beginEditing finds the entry by that number and
    // saveEdits casts it back, so neither depends on the entry's text or position.
    for (TaskCategory category : allCases<TaskCategory>())
        m_edit.category->addItem(
            ui::symbolIcon(icon(category)), rawValue(category), QVariant::fromValue(int(category)));
    m_edit.category->setMaxVisibleItems(16);
    addRow(u"Category"_s, {m_edit.category});
    stack->addWidget(new ui::Divider(form));

    m_edit.priority = new QComboBox(form);
    m_edit.priority->setObjectName(u"editPriority"_s);
    for (TaskPriority priority : allCases<TaskPriority>())
        m_edit.priority->addItem(displayName(priority), QVariant::fromValue(int(priority)));
    addRow(u"Priority"_s, {m_edit.priority});
    stack->addWidget(new ui::Divider(form));

    m_edit.kind = new QComboBox(form);
    m_edit.kind->setObjectName(u"editKind"_s);
    for (TaskKind kind : allCases<TaskKind>())
        m_edit.kind->addItem(label(kind), QVariant::fromValue(int(kind)));
    addRow(u"Type"_s, {m_edit.kind});
    stack->addWidget(new ui::Divider(form));

    // "Schedule Type" as a segmented control of three joined buttons.
    auto *segments = new ui::SegmentedControl(form);
    segments->setTextStyle(Text::subheadline);
    // The button ids are the TriggerType values, which lets selectedTrigger turn the checked id
    // straight back into the enum.
    m_edit.trigger = segments->group();
    const QList<std::pair<TriggerType, QString>> triggers {{TriggerType::date, u"By Date"_s},
        {TriggerType::engineHours, u"By Engine Hours"_s}, {TriggerType::both, u"Both"_s}};
    for (const auto &[trigger, text] : triggers)
        segments->addSegment(text, int(trigger));
    addRow(u"Schedule Type"_s, {segments});

    m_edit.hasDueDate = new QCheckBox(u"Set due date"_s, form);
    m_edit.hasDueDate->setObjectName(u"editHasDueDate"_s);
    m_edit.dueDate = new QDateEdit(form);
    m_edit.dueDate->setObjectName(u"editDueDate"_s);
    m_edit.dueDate->setCalendarPopup(true);
    m_edit.dueDate->setDisplayFormat(LocaleFormat::dateFormat());
    m_edit.dueDateRow = addRow(u"Due Date"_s, {m_edit.hasDueDate, m_edit.dueDate}, 10);

    m_edit.recurDays = numberField(u"e.g. 30"_s, ui::NumberField::Kind::whole);
    // The bounds are those of int, so converting the number in recurrenceDays cannot overflow.
    m_edit.recurDays->setBounds(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    m_edit.recurDays->setObjectName(u"editRecurDays"_s);
    // The unit text starts empty because it depends on the task type; applyKindToRecurrenceRows
    // sets it.
    m_edit.recurDaysUnit = unitLabel({});
    m_edit.recurDaysRow = addRow(u"Repeat Every"_s, {fieldWithUnit(m_edit.recurDays, m_edit.recurDaysUnit)});

    m_edit.hourSource = new QComboBox(form);
    m_edit.hourSource->setObjectName(u"editHourSource"_s);
    for (HourSource source : allCases<HourSource>())
        m_edit.hourSource->addItem(rawValue(source), QVariant::fromValue(int(source)));
    m_edit.hourSourceRow = addRow(u"Hour Source"_s, {m_edit.hourSource});

    m_edit.dueHours = numberField(u"e.g. 500"_s);
    m_edit.dueHours->setObjectName(u"editDueHours"_s);
    m_edit.dueHoursRow = addRow(u"Due at Hours"_s, {fieldWithUnit(m_edit.dueHours, unitLabel(u"hours"_s))});

    m_edit.recurHours = numberField(u"e.g. 100"_s);
    m_edit.recurHours->setObjectName(u"editRecurHours"_s);
    m_edit.recurHoursUnit = unitLabel({});
    m_edit.recurHoursRow = addRow(u"Repeat Interval"_s, {fieldWithUnit(m_edit.recurHours, m_edit.recurHoursUnit)});
    stack->addWidget(new ui::Divider(form));

    m_edit.notes = new QPlainTextEdit(form);
    m_edit.notes->setObjectName(u"editNotes"_s);
    styleNotesEditor(m_edit.notes, 60, 100);
    m_edit.notes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    {
        auto *row = new ui::FormRow(u"Notes"_s, {}, form);
        row->setControlsStretched(true);
        row->addControl(m_edit.notes);
        stack->addWidget(row);
    }

    // Unticking only hides the picker. m_editDueDate keeps its moment, so ticking the box again
    // offers the same date.
    connect(m_edit.hasDueDate, &QCheckBox::toggled, this, [this](bool on) { m_edit.dueDate->setVisible(on); });
    connect(m_edit.dueDate, &QDateEdit::dateChanged, this, [this](QDate date) {
        // The picker shows the day only: the time of day of the offered moment stays.
        const QDateTime local = m_editDueDate.toTimeZone(Clock::timeZone());
        // If the offered moment is 3 March 14:30 and the user picks 10 March, the result is 10
        // March 14:30 in the zone of Clock.
        m_editDueDate = QDateTime(date, local.time(), Clock::timeZone());
    });
    // Leaving planned maintenance empties both repeat fields, and switching back does not restore
    // the numbers. These handlers are connected after the lists are filled, so building the form
    // does not trigger them.
    connect(m_edit.kind, &QComboBox::currentIndexChanged, this, [this] {
        if (selectedKind() != TaskKind::plannedMaintenance) {
            m_edit.recurDays->clear();
            m_edit.recurHours->clear();
        }
        applyKindToRecurrenceRows();
    });
    // Switching segments reports two toggles, one for the button going off and one for the button
    // coming on. Acting on the second alone updates the rows once, with the new choice already in
    // place.
    connect(m_edit.trigger, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            applyTriggerToRows();
    });
    return form;
}

TaskKind TaskDetailView::selectedKind() const
{
    return TaskKind(m_edit.kind->currentData().toInt());
}

TriggerType TaskDetailView::selectedTrigger() const
{
    // A button group reports -1 while nothing is checked; that counts as a schedule by date.
    const int id = m_edit.trigger->checkedId();
    return id < 0 ? TriggerType::date : TriggerType(id);
}

void TaskDetailView::applyKindToRecurrenceRows()
{
    const bool planned = selectedKind() == TaskKind::plannedMaintenance;
    m_edit.recurDaysUnit->setText(planned ? u"days (0 = no repeat)"_s : u"days  ·  only for Planned Maintenance"_s);
    m_edit.recurHoursUnit->setText(planned ? u"hours (0 = no repeat)"_s : u"hours  ·  only for Planned Maintenance"_s);
    // Both fields were placed in a pair widget by buildEditForm. Disabling stops input, while the
    // effect on the parent dims the number and its unit together.
    for (QLineEdit *field : {m_edit.recurDays, m_edit.recurHours}) {
        field->setEnabled(planned);
        if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(field->parentWidget()->graphicsEffect()))
            effect->setOpacity(planned ? 1.0 : 0.45);
    }
}

void TaskDetailView::applyTriggerToRows()
{
    // Choosing "Both" shows all five rows. Rows are only hidden, not cleared, and saveEdits reads
    // them all the same, so a due date survives a switch to engine hours.
    const TriggerType trigger = selectedTrigger();
    const bool byDate = trigger != TriggerType::engineHours;
    const bool byHours = trigger != TriggerType::date;
    m_edit.dueDateRow->setVisible(byDate);
    m_edit.recurDaysRow->setVisible(byDate);
    m_edit.hourSourceRow->setVisible(byHours);
    m_edit.dueHoursRow->setVisible(byHours);
    m_edit.recurHoursRow->setVisible(byHours);
}

QString TaskDetailView::statusText(TaskDueStatus status, std::optional<int> days)
{
    switch (status) {
    case TaskDueStatus::overdue:
        // Days are negative once the date has passed: -3 reads "Overdue (3d ago)". A task overdue
        // by its meter may have no days or a date still ahead, and then gets the plain text.
        // Widening to qint64 before the minus keeps the smallest int from overflowing.
        if (days && *days < 0)
            return u"Overdue (%1d ago)"_s.arg(-qint64(*days));
        return u"Overdue"_s;
    case TaskDueStatus::dueSoon:
        if (!days)
            return u"Due Soon"_s;
        // 0 days reads "today" and 2 days reads "in 2d".
        return *days == 0 ? u"Due Soon (today)"_s : u"Due Soon (in %1d)"_s.arg(*days);
    case TaskDueStatus::completed: return u"Completed"_s;
    case TaskDueStatus::onTrack:
    case TaskDueStatus::notDue: break;
    }
    // On-track and not-due tasks share this text, just as they share a summary card. Without a day
    // count only the bare words remain.
    if (!days)
        return u"On Schedule"_s;
    return *days == 0 ? u"On Schedule (today)"_s : u"On Schedule (in %1d)"_s.arg(*days);
}

QString TaskDetailView::statusText() const
{
    // The status depends on the meter that the task names, so it is worked out from the current
    // reading at each call and not kept.
    return statusText(m_localTask.dueStatus(m_vm.currentHours(m_localTask.hourSource)), m_localTask.daysUntilDue());
}

ui::Ink TaskDetailView::statusInk() const
{
    return TaskLooks::statusInk(m_localTask.dueStatus(m_vm.currentHours(m_localTask.hourSource)));
}

void TaskDetailView::refresh()
{
    // Each widget below belongs to one mode and is shown or hidden from m_isEditing alone, so
    // callers must set that flag before they call refresh.
    m_titleLabel->setVisible(!m_isEditing);
    m_edit.title->setVisible(m_isEditing);
    m_badgeRow->setVisible(!m_isEditing);
    m_readButtons->setVisible(!m_isEditing);
    m_editButtons->setVisible(m_isEditing);
    m_scheduleGroup->setVisible(!m_isEditing);
    m_notesGroup->setVisible(!m_isEditing);
    m_editGroup->setVisible(m_isEditing);
    // The Enter key follows the mode: it presses Close while reading and Save while editing.
    m_closeButton->setDefault(!m_isEditing);
    m_saveButton->setDefault(m_isEditing);

    QFont titleFont = m_titleLabel->font();
    titleFont.setStrikeOut(m_localTask.isCompleted);
    m_titleLabel->setFont(titleFont);
    m_titleLabel->setText(m_localTask.title);
    // Setting the text resets the cursor and the undo history, so it happens only when the text
    // differs. The blocker keeps the textChanged handler from writing back what was just read from
    // m_localTask.
    if (m_notesEditor->toPlainText() != m_localTask.notes) {
        const QSignalBlocker block(m_notesEditor);
        m_notesEditor->setPlainText(m_localTask.notes);
    }
    refreshBadges();
    refreshSchedule();
    m_photosGroup->setPhotos(m_localTask.photoData);
}

void TaskDetailView::refreshBadges()
{
    QLayout *row = m_badgeRow->layout();
    // Items taken from a layout belong to the caller, so each is deleted here, including the
    // stretch, which has no widget. The old badges themselves go with deleteLater, once control is
    // back in the event loop.
    while (QLayoutItem *item = row->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    m_badges.clear();

    ui::Badge *category = capsule(rawValue(m_localTask.category), ColorRole::text, m_badgeRow);
    category->setBackground(ui::Ink(ColorRole::secondaryText).withAlpha(0.12));
    category->setObjectName(u"categoryBadge"_s);

    const TaskLooks::KindLook kind = TaskLooks::kindLook(m_localTask.kind);
    ui::Badge *kindBadge = capsule(kind.shortLabel, kind.ink, m_badgeRow);
    kindBadge->setObjectName(u"kindBadge"_s);
    kindBadge->setToolTip(kind.tooltip);
    kindBadge->setSymbol(kind.symbol, 10);

    ui::Badge *status = capsule(statusText(), statusInk(), m_badgeRow);
    status->setObjectName(u"statusBadge"_s);

    // The cast holds because buildHeader gave this widget a QHBoxLayout. The stretch at the end
    // keeps the badges to the left.
    auto *layout = static_cast<QHBoxLayout *>(row);
    layout->addWidget(category);
    layout->addWidget(kindBadge);
    layout->addWidget(status);
    layout->addStretch(1);
    m_badges = {category, kindBadge, status};
}

void TaskDetailView::refreshSchedule()
{
    // Deleting a row widget also takes it out of the group's layout, so only the list of pointers
    // is left to clear.
    for (DetailRow *old : std::as_const(m_scheduleRows))
        delete old;
    m_scheduleRows.clear();
    const MaintenanceTask &task = m_localTask;
    auto add = [&](const QString &icon, const QString &label, const QString &value) {
        auto *row = new DetailRow(icon, label, value, m_scheduleGroup);
        m_scheduleGroup->content()->addWidget(row);
        m_scheduleRows.append(row);
    };
    // A row appears for each value the task has, whatever its trigger type, so a schedule by hours
    // still shows a due date that is set.
    if (task.dueDate)
        add(u"calendar"_s, u"Due date"_s, Formatting::mediumDate(*task.dueDate, QLocale(), Clock::timeZone()));
    if (task.recurringDays)
        add(u"arrow.clockwise"_s, u"Recurring"_s, u"Every "_s + LocaleFormat::counted(*task.recurringDays, u"day"));
    if (task.dueAtEngineHours)
        add(u"gauge.with.needle"_s, u"Due at hours"_s,
            u"%1 hrs (%2)"_s.arg(shownHours(*task.dueAtEngineHours), rawValue(task.hourSource)));
    if (task.recurringEngineHours)
        add(u"arrow.clockwise"_s, u"Hour interval"_s, u"Every %1 hrs"_s.arg(shownHours(*task.recurringEngineHours)));
}

void TaskDetailView::beginEditing()
{
    const MaintenanceTask &task = m_localTask;
    // The type handler would clear the repeat fields and relabel the units. Both are done by hand
    // further down, after all the fields have been filled.
    const QSignalBlocker blockKind(m_edit.kind);
    // The form is filled from m_localTask and not from m_opened, so notes typed in read mode come
    // along into the edit.
    m_edit.title->setText(task.title);
    m_edit.title->setCursorPosition(0); // a long title shows its start, not its end
    m_edit.notes->setPlainText(task.notes);
    m_edit.category->setCurrentIndex(m_edit.category->findData(int(task.category)));
    m_edit.priority->setCurrentIndex(m_edit.priority->findData(int(task.priority)));
    m_edit.kind->setCurrentIndex(m_edit.kind->findData(int(task.kind)));
    m_edit.hourSource->setCurrentIndex(m_edit.hourSource->findData(int(task.hourSource)));
    if (QAbstractButton *segment = m_edit.trigger->button(int(task.triggerType)))
        segment->setChecked(true);
    // Without a due date m_editDueDate keeps its earlier moment, at first the time the sheet was
    // created, and that is what the picker offers once the box is ticked.
    if (task.dueDate)
        m_editDueDate = *task.dueDate;
    m_edit.hasDueDate->setChecked(task.dueDate.has_value());
    // The box sends toggled only when its state changes. For an undated task it may already be
    // unticked, and the picker would then stay visible without this call.
    m_edit.dueDate->setVisible(task.dueDate.has_value());
    {
        // Unblocked, the dateChanged handler would rebuild m_editDueDate from a day and a time.
        // Blocked, a due date the user does not touch is saved as exactly the stored moment.
        const QSignalBlocker blockDate(m_edit.dueDate);
        m_edit.dueDate->setDate(m_editDueDate.toTimeZone(Clock::timeZone()).date());
    }
    const auto stored = [](std::optional<int> days) { return days ? std::optional<double>(*days) : std::nullopt; };
    m_edit.recurDays->setValue(stored(task.recurringDays));
    // The hours show as stored ("300,5"); left so, the field gives back the stored value.
    m_edit.dueHours->setHours(task.dueAtEngineHours);
    m_edit.recurHours->setHours(task.recurringEngineHours);
    if (task.kind != TaskKind::plannedMaintenance) {
        // Only planned maintenance repeats; the form shows other kinds without a recurrence.
        m_edit.recurDays->clear();
        m_edit.recurHours->clear();
    }
    // Both calls are needed even when nothing changed: the type signal is blocked above, and
    // checking a segment that is already checked sends no toggle.
    applyKindToRecurrenceRows();
    applyTriggerToRows();
    // From here followStored ignores store changes, so a sync cannot overwrite the form while the
    // user types.
    m_isEditing = true;
    refresh();
    m_edit.title->setFocus();
}

void TaskDetailView::saveEdits()
{
    if (!m_isEditing)
        return;
    if (!TaskRights::of(m_vm).canEdit) {
        // The form was up when the member's rights changed.
        RightsAlert::show(this, u"change tasks"_s);
        return;
    }
    if (ui::NumberField::refusesSave(this))
        return;
    // The form's fields over the task as the edit began; only what differs from it is written,
    // onto the task as stored now.
    MaintenanceTask task = m_opened;
    const QString title = m_edit.title->text();
    // An emptied title is not saved; the task keeps the one it had.
    if (!title.isEmpty())
        task.title = title;
    task.category = TaskCategory(m_edit.category->currentData().toInt());
    task.priority = TaskPriority(m_edit.priority->currentData().toInt());
    task.kind = selectedKind();
    task.notes = m_edit.notes->toPlainText();
    task.triggerType = selectedTrigger();
    task.hourSource = HourSource(m_edit.hourSource->currentData().toInt());
    // An unticked box removes the due date, even though m_editDueDate still holds a moment.
    task.dueDate = m_edit.hasDueDate->isChecked() ? std::optional<QDateTime>(m_editDueDate) : std::nullopt;
    // Other types are saved without a recurrence in days or hours, whatever the stored task had
    // before.
    const bool planned = task.kind == TaskKind::plannedMaintenance;
    task.recurringDays = planned ? recurrenceDays(m_edit.recurDays) : std::nullopt;
    task.dueAtEngineHours = positiveHours(m_edit.dueHours);
    task.recurringEngineHours = planned ? positiveHours(m_edit.recurHours) : std::nullopt;
    const std::optional<MaintenanceTask> saved
        = RecordEdits::ontoStored(m_vm.collection<MaintenanceTask>(), m_opened, task);
    if (!saved) {
        closeWithoutSaving(); // deleted meanwhile: nothing is written
        return;
    }
    // m_isEditing is still set during this call, so if the store reports the change at once,
    // followStored does nothing and the takeover happens once, below.
    m_vm.updateTask(*saved);
    m_isEditing = false;
    // The record is read back from the store, as the saved one may differ from what was passed in.
    // Passing false matters: the read-mode editor still holds the notes from before the edit, and
    // they would otherwise count as freshly typed.
    if (const MaintenanceTask *stored = m_vm.collection<MaintenanceTask>().find(m_opened.id))
        takeStored(*stored, false);
    reportPhotoWriteProblem();
    setWindowTitle(m_localTask.title);
    refresh();
}

void TaskDetailView::takeStored(const MaintenanceTask &stored, bool keepTypedNotes)
{
    // The typed notes, the photo comparison and the shown pictures must all be worked out before
    // m_opened and m_localTask are replaced, since each depends on the old values.
    const QString typed = m_notesEditor->toPlainText();
    // The notes count as typed when the editor differs from the record last taken over. If that
    // was "A", the editor says "AB" and a sync brings "C", the sheet goes on showing "AB".
    const bool notesTyped = keepTypedNotes && typed != m_opened.notes;
    const bool samePhotos = stored.photoPaths == m_opened.photoPaths && stored.photoData == m_opened.photoData;
    const QList<QByteArray> shownPhotos = m_localTask.photoData;
    // m_opened takes the new stored notes even when typed ones are kept, so the difference remains
    // and saveAndClose still writes them.
    m_opened = stored;
    m_localTask = stored;
    if (notesTyped)
        m_localTask.notes = typed; // written on Close, as typed
    // The photos read from their files stay while the task names the same files.
    if ((samePhotos || m_loadingPhotos) && stored.photoData.isEmpty())
        m_localTask.photoData = shownPhotos;
    // With a changed list of files the pictures on show no longer belong to the task, so they are
    // read again.
    if (!samePhotos && !m_loadingPhotos)
        loadMissingPhotos();
}

void TaskDetailView::followStored()
{
    // A closing sheet needs no update, an open form must not lose its input, and savePhotos takes
    // over the result of its own write.
    if (m_closed || m_isEditing || m_writingPhotos)
        return;
    const MaintenanceTask *stored = m_vm.collection<MaintenanceTask>().find(m_opened.id);
    if (!stored) {
        closeWithoutSaving(); // deleted here or by a sync: the sheet of a removed task closes
        return;
    }
    // The signal covers the whole collection, so it also comes when some other task changed.
    // Comparing the encoded records skips those cases and saves a rebuild of badges and rows.
    if (encodeJSON(*stored) == encodeJSON(m_opened))
        return;
    takeStored(*stored, true);
    setWindowTitle(m_localTask.title);
    refresh();
}

void TaskDetailView::closeWithoutSaving()
{
    if (m_closed)
        return;
    // The flag is set before anything closes, so a store signal or a second close request that
    // arrives in between finds the sheet already finished.
    m_closed = true;
    if (m_photoViewer)
        m_photoViewer->close();
    done(QDialog::Rejected);
}

void TaskDetailView::cancelEditing()
{
    if (!m_isEditing)
        return;
    // The flag must be cleared first, because followStored returns at once while editing. The form
    // keeps its abandoned input, which beginEditing overwrites next time.
    m_isEditing = false;
    refresh();
    followStored(); // what changed meanwhile shows now
}

void TaskDetailView::saveAndClose()
{
    if (m_closed)
        return;
    // Set before the write below, so the store's signal about this sheet's own change does not
    // bring followStored into play while it closes.
    m_closed = true;
    // Closing writes the notes typed in read mode, and nothing else, onto the task as stored now.
    const QString notes = m_notesEditor->toPlainText();
    // Comparing with m_opened means that unchanged notes cause no write at all, even when a sync
    // has changed other fields of the task.
    if (notes != m_opened.notes) {
        // The alert is given the parent window because this sheet closes right afterwards. Closing
        // goes on after a refusal, and the typed notes are dropped.
        if (!TaskRights::of(m_vm).canEdit) {
            // Typed before the member's rights changed: not written, and not in silence.
            RightsAlert::show(parentWidget(), u"change tasks"_s);
        } else if (const MaintenanceTask *stored = m_vm.collection<MaintenanceTask>().find(m_opened.id)) {
            // The whole stored record is copied and only the notes replaced, so changes made
            // elsewhere to the other fields survive.
            MaintenanceTask task = *stored;
            task.notes = notes;
            m_vm.updateTask(task);
        }
    }
    if (m_photoViewer)
        m_photoViewer->close();
    done(QDialog::Accepted);
}

void TaskDetailView::reject()
{
    // Closing the window (no cancel key in read mode) closes as the Close button does.
    saveAndClose();
}

void TaskDetailView::keyPressEvent(QKeyEvent *event)
{
    // QDialog would answer Escape with reject(), which here closes the sheet even in the middle of
    // an edit, so the key is taken before the base class sees it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape leaves editing first, then closes the detail as its Close button does.
        if (m_isEditing)
            cancelEditing();
        else
            saveAndClose();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TaskDetailView::confirmDelete()
{
    // While the question is open, another click on Delete does nothing.
    if (m_deleteAlert)
        return;
    auto *alert = new QMessageBox(QMessageBox::Warning, u"Delete Task?"_s,
        u"\"%1\" will be permanently deleted. This cannot be undone."_s.arg(m_localTask.title), QMessageBox::NoButton,
        this);
    alert->setObjectName(u"deleteTaskAlert"_s);
    alert->setTextFormat(Qt::PlainText);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *remove = alert->addButton(u"Delete"_s, QMessageBox::DestructiveRole);
    remove->setObjectName(u"confirmDeleteButton"_s);
    addCancelAsDefault(alert);
    // The delete is queued, so the alert can finish handling its click before deleteTask closes
    // the sheet that is its parent. Cancel needs no branch, as the alert closes by itself.
    connect(alert, &QMessageBox::buttonClicked, this, [this, remove](QAbstractButton *clicked) {
        if (clicked == remove)
            QMetaObject::invokeMethod(this, &TaskDetailView::deleteTask, Qt::QueuedConnection);
    });
    m_deleteAlert = alert;
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
}

void TaskDetailView::deleteTask()
{
    // Rights are read again because they may have changed while the question was open; in that
    // case the sheet stays and nothing is deleted.
    if (!TaskRights::of(m_vm).canDelete)
        return;
    // The flag goes up before the delete. Otherwise followStored could find the task gone and
    // close the sheet as rejected while this method is still running. Typed notes are not written
    // on this path.
    m_closed = true;
    m_vm.deleteTask(m_localTask.id);
    if (m_photoViewer)
        m_photoViewer->close();
    done(QDialog::Accepted);
}

// --- Photos -------------------------------------------------------------------------------------

void TaskDetailView::loadMissingPhotos()
{
    // Three names with three pictures in memory, or no names, leave nothing to read; three names
    // with none start a load. The signal is sent either way, so a listener need not tell the cases
    // apart.
    if (m_localTask.photoPaths.isEmpty() || m_localTask.photoData.size() >= m_localTask.photoPaths.size()) {
        emit photosLoaded();
        return;
    }
    // The folder is found (and made) here; the background only reads files inside it.
    const std::optional<QString> folder
        = m_vm.attachments().attachmentDirectory(photoFolder, m_vm.currentStorageUserKey());
    // The worker gets its own copy of the names and the folder, so it never touches the dialog or
    // its task.
    const QStringList paths = m_localTask.photoPaths;
    // While this is set, adding and removing photos is refused, because the finished load replaces
    // the whole photo list and would wipe out such a change.
    m_loadingPhotos = true;
    m_photosGroup->setBusy(true);
    m_photoLoad = new QFutureWatcher<QList<QByteArray>>(this);
    // Connected before the future is set, so even a read that ends at once is not missed. The
    // watcher is a child of the sheet and goes with it, so this handler cannot run on a destroyed
    // sheet.
    connect(m_photoLoad, &QFutureWatcherBase::finished, this, [this] {
        m_localTask.photoData = m_photoLoad->result();
        m_loadingPhotos = false;
        m_photosGroup->setBusy(false);
        m_photosGroup->setPhotos(m_localTask.photoData);
        emit photosLoaded();
    });
    // On the shared thread pool (the one QtConcurrent::run uses); the result comes back through the
    // watcher on the GUI thread, and a sheet closed meanwhile just drops it.
    auto promise = std::make_shared<QPromise<QList<QByteArray>>>();
    m_photoLoad->setFuture(promise->future());
    // The task holds the promise through a shared pointer because QPromise can only be moved,
    // while the pool's function must be copyable. Without a folder it passes an empty string,
    // which yields an empty list.
    QThreadPool::globalInstance()->start([promise, folder = folder.value_or(QString()), paths] {
        promise->start();
        promise->addResult(readPhotoFiles(folder, paths));
        // This ends the future and leads to the watcher's finished signal, so it has to follow
        // addResult.
        promise->finish();
    });
}

void TaskDetailView::addPhotos()
{
    if (!TaskRights::of(m_vm).canEdit || m_loadingPhotos)
        return;
    // The answer may come after the sheet is gone; the guarded pointer is then null and the chosen
    // files are ignored.
    QPointer<TaskDetailView> self(this);
    OpenPanel::askForFiles(this, u"Choose photos"_s, PhotoImport::fileDialogFilter(), [self](const QStringList &files) {
        if (self)
            self->addPhotosFromFiles(files);
    });
}

void TaskDetailView::addPhotosFromFiles(const QStringList &paths)
{
    // Checked again although addPhotos did so, because rights or a running load may have changed
    // while the file panel was open.
    if (!TaskRights::of(m_vm).canEdit || m_loadingPhotos)
        return;
    m_localTask.photoData.append(PhotoImport::importFiles(paths));
    savePhotos();
}

void TaskDetailView::removePhoto(int index)
{
    // The index comes from the photo group and must fit the list held now, so negative numbers and
    // those past the end are ignored.
    if (!TaskRights::of(m_vm).canEdit || m_loadingPhotos || index < 0 || index >= m_localTask.photoData.size())
        return;
    m_localTask.photoData.removeAt(index);
    // Empty photo data beside remaining file names looks like photos not loaded yet, and
    // loadMissingPhotos would read them back. Removing the last photo therefore clears the names
    // too.
    if (m_localTask.photoData.isEmpty())
        m_localTask.photoPaths.clear();
    savePhotos();
}

void TaskDetailView::savePhotos()
{
    // Only the photos change, on the task as stored now.
    const MaintenanceTask *stored = m_vm.collection<MaintenanceTask>().find(m_opened.id);
    if (!stored)
        return;
    // Title, notes and schedule come from the store unchanged. Notes typed but not yet saved stay
    // out of this write and are still pending afterwards.
    MaintenanceTask task = *stored;
    task.photoData = m_localTask.photoData;
    task.photoPaths = m_localTask.photoPaths;
    // Without the flag, a change signal sent during the write would let followStored replace the
    // sheet's state halfway through this method.
    m_writingPhotos = true; // the sheet already shows these photos
    m_vm.updateTask(task);
    m_writingPhotos = false;
    if (const MaintenanceTask *after = m_vm.collection<MaintenanceTask>().find(m_opened.id)) {
        // Only the photo fields of m_opened move on, so its notes still serve to detect typed
        // ones. The pictures in m_localTask stay, since the stored record may now hold just file
        // names.
        m_opened.photoPaths = after->photoPaths;
        m_opened.photoData = after->photoData;
        m_localTask.photoPaths = after->photoPaths;
    }
    reportPhotoWriteProblem();
    m_photosGroup->setPhotos(m_localTask.photoData);
}

void TaskDetailView::reportPhotoWriteProblem()
{
    // The store keeps photos it could not write to files in the task itself; say so.
    QString problem;
    // Photo data left in the stored record means the files were not written. If none is found, the
    // text stays empty and replaces a message from an earlier save.
    if (!m_localTask.photoData.isEmpty()) {
        for (const MaintenanceTask &stored : m_vm.tasks()) {
            if (stored.id == m_localTask.id && !stored.photoData.isEmpty())
                problem
                    = u"The photos could not be saved to disk. They are kept with the task and saved again with the next change."_s;
        }
    }
    m_photosGroup->setErrorText(problem);
}

void TaskDetailView::openPhoto(int index)
{
    if (index < 0 || index >= m_localTask.photoData.size())
        return;
    // The index is kept while the viewer is open and reset when it finishes.
    m_selectedPhotoIndex = index;
    auto *viewer = new PhotoFullscreenView(m_localTask.photoData, index, this);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    connect(viewer, &QDialog::finished, this, [this] { m_selectedPhotoIndex.reset(); });
    // The pointer is kept so that each way of closing the sheet can close the viewer first.
    m_photoViewer = viewer;
    viewer->open();
}
