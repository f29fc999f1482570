#include "features/tasks/TaskRowView.h"

#include "app/ui/Badge.h"
#include "app/ui/Label.h"
#include "app/ui/SymbolButton.h"
#include "features/tasks/PhotoFullscreenView.h"
#include "features/tasks/TaskDetailView.h"
#include "features/tasks/TaskLooks.h"
#include "features/tasks/TaskRights.h"
#include "features/tasks/TaskSheet.h"
#include "model/Clock.h"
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
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

struct SnoozeChoice {
    const char *title;
    int days;
};
constexpr SnoozeChoice snoozeChoices[] = {{"1 day", 1}, {"3 days", 3}, {"1 week", 7}, {"1 month", 30}};

QLabel *indicator(const QString &symbolName, bool lit, const ui::Ink &litInk, const QString &tooltip, QWidget *parent)
{
    auto *cell
        = new ui::SymbolLabel(symbolName, 12, lit ? litInk : ui::Ink(ColorRole::secondaryText).withAlpha(0.18), parent);
    cell->setFixedSize(18, 18);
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
    const TaskDueStatus st = status();
    const ui::Ink statusInk = TaskLooks::statusInk(st);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(12);

    // The completion button, a circle in the status colour (a green check once completed).
    auto *complete = new ui::SymbolButton(m_task.isCompleted ? u"checkmark.circle.fill"_s : u"circle"_s, 18,
        m_task.isCompleted ? ui::Ink(ui::Tint::green) : statusInk, this);
    complete->setObjectName(u"completeButton"_s);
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
    auto *title = new ui::Label(m_task.title, Text::callout.medium(), ColorRole::text, this);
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
        auto *l = new ui::Label(part, Text::footnote, ColorRole::secondaryText, this);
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
    const TaskLooks::KindLook kind = TaskLooks::kindLook(m_task.kind);
    auto *kindBox = new QWidget(this);
    kindBox->setFixedWidth(100);
    auto *kindBoxLayout = new QHBoxLayout(kindBox);
    kindBoxLayout->setContentsMargins(0, 0, 0, 0);
    kindBoxLayout->addStretch();
    auto *kindBadge = new ui::Badge(kind.shortLabel, kind.ink, kindBox);
    kindBadge->setObjectName(u"kindBadge"_s);
    kindBadge->setSymbol(kind.symbol, 10);
    kindBadge->setToolTip(kind.tooltip);
    kindBoxLayout->addWidget(kindBadge);
    right->addWidget(kindBox);

    auto *cells = new QHBoxLayout;
    cells->setSpacing(6);
    m_notes = indicator(u"note.text"_s, !m_task.notes.isEmpty(), ColorRole::secondaryText,
        m_task.notes.isEmpty() ? QString() : u"Has notes"_s, this);
    const qsizetype photos = m_task.photoData.size() + m_task.photoPaths.size();
    m_attachments = indicator(u"paperclip"_s, photos > 0, ColorRole::secondaryText, attachmentTooltip(photos), this);
    const bool critical = m_task.priority == TaskPriority::high;
    m_priority = indicator(u"exclamationmark.triangle.fill"_s, critical, ui::Tint::red,
        critical ? u"Critical priority"_s : QString(), this);
    cells->addWidget(m_notes);
    cells->addWidget(m_attachments);
    cells->addWidget(m_priority);

    const bool isSnoozedNow = snoozed();
    m_snoozeButton = new ui::SymbolButton(isSnoozedNow ? u"bell.slash.fill"_s : u"bell"_s, 12,
        isSnoozedNow ? ui::Ink(ui::Tint::orange) : ui::Ink(ColorRole::secondaryText).withAlpha(0.5), this);
    m_snoozeButton->setObjectName(u"snoozeButton"_s);
    m_snoozeButton->setFixedSize(18, 18);
    m_snoozeButton->setPopupMode(QToolButton::InstantPopup);
    m_snoozeButton->setToolTip(isSnoozedNow ? u"Snoozed — click to change"_s : u"Snooze this task"_s);
    m_snoozeMenu = new QMenu(m_snoozeButton);
    m_snoozeMenu->setObjectName(u"snoozeMenu"_s);
    fillSnoozeMenu(m_snoozeMenu, isSnoozedNow);
    m_snoozeButton->setMenu(m_snoozeMenu);
    cells->addWidget(m_snoozeButton);
    right->addLayout(cells);

    if (!m_task.isCompleted) {
        auto *badge = new ui::Badge(statusBadgeText(), statusInk, this);
        badge->setObjectName(u"statusBadge"_s);
        badge->setWash(0.1);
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
    remove->setIcon(ui::symbolIcon(u"trash"_s, ui::Tint::red));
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
