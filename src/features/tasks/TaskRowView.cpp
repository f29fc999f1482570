#include "features/tasks/TaskRowView.h"

#include "features/tasks/PhotoFullscreenView.h"
#include "features/tasks/TaskDetailView.h"
#include "features/tasks/TaskListStyle.h"
#include "features/tasks/TaskRights.h"
#include "features/tasks/TaskSheet.h"
#include "model/Clock.h"
#include "platform/gui/Symbols.h"
#include "store/AppViewModel.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace TaskListStyle;

namespace {

struct SnoozeChoice {
    const char *title;
    int days;
};
constexpr SnoozeChoice snoozeChoices[] = {{"1 day", 1}, {"3 days", 3}, {"1 week", 7}, {"1 month", 30}};

// A capsule of text (and optionally a leading symbol) on its colour at low opacity.
QFrame *capsule(
    const QString &symbolName, const QString &text, const QColor &color, double backgroundAlpha, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(u"capsule"_s);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(8, 3, 8, 3);
    row->setSpacing(4);
    if (!symbolName.isEmpty())
        row->addWidget(symbolLabel(symbolName, 10, color, frame));
    QLabel *caption = label(text, 11, QFont::Medium, color, frame);
    caption->setObjectName(u"capsuleText"_s);
    row->addWidget(caption);
    const int height = caption->sizeHint().height() + 6;
    frame->setStyleSheet(u"QFrame#capsule { background: %1; border-radius: %2px; }"_s.arg(
        css(withAlpha(color, backgroundAlpha)), QString::number(height / 2)));
    frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return frame;
}

QLabel *indicator(const QString &symbolName, bool lit, const QColor &litColor, const QColor &unlitColor,
    const QString &tooltip, QWidget *parent)
{
    QLabel *cell = symbolLabel(symbolName, 12, lit ? litColor : unlitColor, parent);
    cell->setFixedSize(18, 18);
    cell->setAlignment(Qt::AlignCenter);
    cell->setToolTip(tooltip);
    cell->setProperty("lit", lit);
    return cell;
}

} // namespace

TaskRowView::TaskRowView(
    AppViewModel &vm, MaintenanceTask task, std::function<void()> onComplete, QWidget *sheetHost, QWidget *parent)
    : QFrame(parent), m_vm(vm), m_task(std::move(task)), m_onComplete(std::move(onComplete)), m_sheetHost(sheetHost)
{
    setObjectName(u"taskRow"_s);
    setFixedHeight(rowHeight);
    const QPalette pal = palette();
    const TaskDueStatus st = status();
    const QColor statusTint = statusColor(st, pal);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(12);

    // The completion button, a circle in the status colour (a green check once completed).
    auto *complete = new QToolButton(this);
    complete->setObjectName(u"completeButton"_s);
    complete->setAutoRaise(true);
    complete->setStyleSheet(u"QToolButton { border: none; background: transparent; }"_s);
    complete->setIcon(Symbols::icon(m_task.isCompleted ? u"checkmark.circle.fill"_s : u"circle"_s,
        m_task.isCompleted ? named(u"green"_s) : statusTint, 18));
    complete->setIconSize(QSize(18, 18));
    complete->setCursor(Qt::PointingHandCursor);
    connect(complete, &QToolButton::clicked, this, [this] {
        if (m_onComplete)
            m_onComplete();
    });
    m_completeButton = complete;
    row->addWidget(complete);

    // The title (struck through once completed) over its meta line.
    auto *text = new QVBoxLayout;
    text->setSpacing(3);
    text->setContentsMargins(0, 0, 0, 0);
    QLabel *title = label(m_task.title, 14, QFont::Medium, pal.color(QPalette::WindowText), this);
    title->setObjectName(u"taskTitle"_s);
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = title->font();
    titleFont.setStrikeOut(m_task.isCompleted);
    title->setFont(titleFont);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    text->addWidget(title);
    auto *meta = new QHBoxLayout;
    meta->setSpacing(6);
    for (const QString &part : metaParts(m_task)) {
        QLabel *l = label(part, 11, QFont::Normal, secondary(pal), this);
        l->setObjectName(u"metaPart"_s);
        l->setTextFormat(Qt::PlainText);
        l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        meta->addWidget(l);
    }
    meta->addStretch();
    text->addLayout(meta);
    row->addLayout(text, 1);

    // On the right: the kind badge, the indicators and the status badge.
    auto *right = new QHBoxLayout;
    right->setSpacing(10);
    const KindStyle kind = kindStyle(m_task.kind, pal);
    auto *kindBox = new QWidget(this);
    kindBox->setFixedWidth(100);
    auto *kindBoxLayout = new QHBoxLayout(kindBox);
    kindBoxLayout->setContentsMargins(0, 0, 0, 0);
    kindBoxLayout->addStretch();
    QFrame *kindBadge = capsule(kind.symbol, kind.shortLabel, kind.color, 0.12, kindBox);
    kindBadge->setObjectName(u"kindBadge"_s);
    kindBadge->setStyleSheet(kindBadge->styleSheet().replace(u"QFrame#capsule"_s, u"QFrame#kindBadge"_s));
    kindBadge->setToolTip(kind.tooltip);
    kindBoxLayout->addWidget(kindBadge);
    right->addWidget(kindBox);

    auto *cells = new QHBoxLayout;
    cells->setSpacing(6);
    const QColor faint = secondary(pal, 0.18);
    m_notes = indicator(u"note.text"_s, !m_task.notes.isEmpty(), secondary(pal), faint,
        m_task.notes.isEmpty() ? QString() : u"Has notes"_s, this);
    const qsizetype photos = m_task.photoData.size() + m_task.photoPaths.size();
    m_attachments = indicator(u"paperclip"_s, photos > 0, secondary(pal), faint, attachmentTooltip(photos), this);
    const bool critical = m_task.priority == TaskPriority::high;
    m_priority = indicator(u"exclamationmark.triangle.fill"_s, critical, named(u"red"_s), faint,
        critical ? u"Critical priority"_s : QString(), this);
    cells->addWidget(m_notes);
    cells->addWidget(m_attachments);
    cells->addWidget(m_priority);

    const bool isSnoozedNow = snoozed();
    m_snoozeButton = new QToolButton(this);
    m_snoozeButton->setObjectName(u"snoozeButton"_s);
    m_snoozeButton->setFixedSize(18, 18);
    m_snoozeButton->setAutoRaise(true);
    m_snoozeButton->setPopupMode(QToolButton::InstantPopup);
    m_snoozeButton->setStyleSheet(u"QToolButton { border: none; background: transparent; padding: 0; }"
                                  "QToolButton::menu-indicator { image: none; width: 0; }"_s);
    m_snoozeButton->setIcon(Symbols::icon(
        isSnoozedNow ? u"bell.slash.fill"_s : u"bell"_s, isSnoozedNow ? named(u"orange"_s) : secondary(pal, 0.5), 12));
    m_snoozeButton->setIconSize(QSize(12, 12));
    m_snoozeButton->setToolTip(isSnoozedNow ? u"Snoozed — click to change"_s : u"Snooze this task"_s);
    m_snoozeMenu = new QMenu(m_snoozeButton);
    m_snoozeMenu->setObjectName(u"snoozeMenu"_s);
    fillSnoozeMenu(m_snoozeMenu, isSnoozedNow);
    m_snoozeButton->setMenu(m_snoozeMenu);
    cells->addWidget(m_snoozeButton);
    right->addLayout(cells);

    if (!m_task.isCompleted) {
        QFrame *badge = capsule(QString(), statusBadgeText(), statusTint, 0.1, this);
        badge->setObjectName(u"statusBadge"_s);
        badge->setStyleSheet(badge->styleSheet().replace(u"QFrame#capsule"_s, u"QFrame#statusBadge"_s));
        right->addWidget(badge);
    }
    row->addLayout(right);

    if (isSnoozedNow) {
        auto *fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(snoozedOpacity);
        setGraphicsEffect(fade);
    }
    setCursor(Qt::PointingHandCursor);
}

QString TaskRowView::statusText(TaskDueStatus status, std::optional<int> daysUntilDue)
{
    QString base;
    switch (status) {
    case TaskDueStatus::overdue: return u"Overdue"_s;
    case TaskDueStatus::dueSoon: base = u"Due Soon"_s; break;
    case TaskDueStatus::onTrack:
    case TaskDueStatus::notDue: base = u"On Track"_s; break;
    case TaskDueStatus::completed: return QString();
    }
    if (!daysUntilDue)
        return base;
    if (*daysUntilDue == 0)
        return base + u" (today)"_s;
    return base + u" (in "_s + QString::number(*daysUntilDue) + u"d)"_s;
}

QStringList TaskRowView::metaParts(const MaintenanceTask &task)
{
    QStringList parts {rawValue(task.category)};
    // A recurrence of 0 or less is no recurrence, and an interval that is not a finite number has
    // no whole-hour form: neither is shown.
    if (task.recurringDays && *task.recurringDays > 0)
        parts << u"· "_s + QString::number(*task.recurringDays) + u"d cycle"_s;
    if (task.recurringEngineHours && std::isfinite(*task.recurringEngineHours) && *task.recurringEngineHours > 0)
        parts << u"· every "_s + QString::asprintf("%.0f", std::trunc(*task.recurringEngineHours)) + u"h"_s;
    return parts;
}

bool TaskRowView::isSnoozed(const MaintenanceTask &task, const QDateTime &now)
{
    return task.snoozedUntil && *task.snoozedUntil > now;
}

QString TaskRowView::attachmentTooltip(qsizetype count)
{
    if (count <= 0)
        return QString();
    return QString::number(count) + u" photo"_s + (count == 1 ? QString() : u"s"_s);
}

TaskDueStatus TaskRowView::status() const
{
    return m_task.dueStatus(m_vm.currentHours(m_task.hourSource));
}

bool TaskRowView::snoozed() const
{
    return isSnoozed(m_task, Clock::now());
}

QString TaskRowView::statusBadgeText() const
{
    if (m_task.isCompleted)
        return QString();
    return statusText(status(), m_task.daysUntilDue());
}

void TaskRowView::fillSnoozeMenu(QMenu *menu, bool withUnsnoozeFirst)
{
    if (withUnsnoozeFirst) {
        menu->addAction(u"Un-snooze"_s, this, [this] { unsnooze(); });
        menu->addSeparator();
    }
    for (const SnoozeChoice &choice : snoozeChoices) {
        const int days = choice.days;
        menu->addAction(QString::fromUtf8(choice.title), this, [this, days] { snooze(days); });
    }
}

QMenu *TaskRowView::makeContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(u"taskRowContextMenu"_s);
    menu->addAction(u"View details"_s, this, [this] { showDetail(); });
    menu->addSeparator();
    QMenu *snoozeSub = menu->addMenu(u"Snooze"_s);
    fillSnoozeMenu(snoozeSub, false);
    if (snoozed())
        menu->addAction(u"Un-snooze"_s, this, [this] { unsnooze(); });
    menu->addSeparator();
    QAction *remove = menu->addAction(u"Delete task"_s, this, [this] { deleteTask(); });
    remove->setObjectName(u"deleteTaskAction"_s);
    remove->setIcon(Symbols::icon(u"trash"_s, named(u"red"_s)));
    return menu;
}

void TaskRowView::snooze(int days)
{
    if (TaskRights::of(m_vm).canEdit)
        m_vm.snoozeTask(m_task.id, days);
}

void TaskRowView::unsnooze()
{
    if (TaskRights::of(m_vm).canEdit)
        m_vm.unsnoozeTask(m_task.id);
}

void TaskRowView::deleteTask()
{
    if (TaskRights::of(m_vm).canDelete)
        m_vm.deleteTask(m_task.id);
}

void TaskRowView::showDetail()
{
    if (m_detail)
        return;
    QWidget *host = m_sheetHost ? m_sheetHost.data() : this;
    m_detail = presentTaskSheet(new TaskDetailView(m_vm, m_task, host), host);
}

void TaskRowView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        showDetail();
    QFrame::mouseReleaseEvent(event);
}

void TaskRowView::contextMenuEvent(QContextMenuEvent *event)
{
    // Shown without a nested event loop: the list may rebuild this row while the menu is up.
    QMenu *menu = makeContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}
