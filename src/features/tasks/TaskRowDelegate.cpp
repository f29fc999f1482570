/*
 * Draws the task list's rows and section headers, and turns clicks and hovering into signals and
 * tooltips. `layout` works out where each part of a task row lies; painting, `partRect` and
 * `partAt` all go through it, so what is drawn and what can be clicked stay aligned. What to show
 * comes from the index's `TaskSectionModel` roles, with the header role tested first, while
 * status, snooze and rights are worked out anew on each call from the view model and the clock.
 * The delegate changes no task itself: it emits the task's id or the header's category.
 */
#include "features/tasks/TaskRowDelegate.h"

#include "app/ui/Metrics.h"
#include "app/ui/Painting.h"
#include "app/ui/Style.h"
#include "app/ui/Theme.h"
#include "features/tasks/TaskListModels.h"
#include "features/tasks/TaskLooks.h"
#include "features/tasks/TaskRights.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

constexpr int padX = 10; // inside the row
constexpr int completeSize = 18;
constexpr int cellSize = 18;
constexpr int cellSymbol = 12;
constexpr int cellGap = 6;
// Reserved for the kind badge whatever its label, so rows of different kinds end their text at the
// same distance from the indicators.
constexpr int kindBoxWidth = 100;
constexpr int headerMargin = 6;
constexpr int headerSpacing = 8;

// Used both to measure a badge in `layout` and to draw it in `paintTask`. Text and symbol must be
// the same in both places, or the badge will not fit its box.
ui::KitOption badgeOption(const QString &text, const ui::Ink &ink, double wash, const QString &symbol = {})
{
    ui::KitOption option;
    option.text = text;
    option.ink = ink;
    option.fill = ui::Fill::tinted;
    option.washAlpha = wash;
    option.radius = -1;
    option.padding = {ui::Metrics::badgePaddingX, ui::Metrics::badgePaddingY};
    option.symbol = symbol;
    option.symbolSize = 10;
    option.textStyle = Text::footnote.medium();
    return option;
}

QSize badgeSize(const ui::KitOption &option, const QWidget *widget)
{
    return ui::Style::of(widget)->sizeFromContents(QStyle::ContentsType(ui::CT_KitBadge), &option, QSize(), widget);
}

// Draws the symbol in a square of `size` centred in `box`, so the box may be larger, as a click
// area is.
void paintSymbol(QPainter &painter, const QRect &box, int size, const QString &symbol, const ui::Ink &ink,
    const QWidget *widget, double rotation = 0)
{
    ui::KitOption option;
    if (widget)
        option.initFrom(widget);
    // `initFrom` copies the widget's state; this keeps the symbol looking enabled even in a
    // disabled view. Callers dim through the painter's opacity instead.
    option.state |= QStyle::State_Enabled;
    option.symbol = symbol;
    option.ink = ink;
    option.symbolRotation = rotation;
    // Must follow `initFrom`, which sets `rect` to the whole widget's.
    option.rect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(size, size), box);
    ui::Style::of(widget)->drawControl(QStyle::ControlElement(ui::CE_KitSymbol), &option, &painter, widget);
}

// The whole pixels a text needs: the fractional advance rounded up, so painting it in that width
// never elides it.
int textWidth(const QString &text, const ui::TextStyle &style)
{
    return int(std::ceil(QFontMetricsF(ui::font(style)).horizontalAdvance(text)));
}

// Centres only vertically; `left` is taken as given. A box 18 high within 40 starts (40 - 18) / 2
// = 11 below the top.
QRect centeredBox(int left, int width, int height, const QRect &within)
{
    return QRect(left, within.top() + (within.height() - height) / 2, width, height);
}

} // namespace

// The places of one row's parts, in the coordinates of the rectangle given to `layout`, with the
// status and snooze state they were worked out from. A part that is not shown keeps a default
// rectangle, which contains no point and so cannot be hit.
struct TaskRowDelegate::Layout {
    QRect frame, complete, title, meta, kindBadge, notes, attachments, priority, snooze, statusBadge;
    TaskDueStatus status = TaskDueStatus::onTrack;
    bool snoozed = false;
};

TaskRowDelegate::TaskRowDelegate(AppViewModel &vm, QObject *parent) : QStyledItemDelegate(parent), m_vm(vm) { }

// The days are added only to the due-soon and on-track texts: 3 gives "Due Soon (in 3d)", 0 gives
// "Due Soon (today)", and no value gives "Due Soon". Overdue stands alone, and a completed task
// has no text.
QString TaskRowDelegate::statusText(TaskDueStatus status, std::optional<int> daysUntilDue)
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
    return base + u" (in "_s + LocaleFormat::number(*daysUntilDue, 0) + u"d)"_s;
}

// Returns separate pieces, each with its own leading dot after the first, because `paintTask`
// spaces and cuts them one by one. A 30-day recurrence adds "· 30d cycle".
QStringList TaskRowDelegate::metaParts(const MaintenanceTask &task)
{
    QStringList parts {rawValue(task.category)};
    // A recurrence of 0 or less is no recurrence, and an interval that is not a finite number has
    // no whole-hour form: neither is shown.
    if (task.recurringDays && *task.recurringDays > 0)
        parts << u"· "_s + LocaleFormat::number(*task.recurringDays, 0) + u"d cycle"_s;
    if (task.recurringEngineHours && std::isfinite(*task.recurringEngineHours) && *task.recurringEngineHours > 0)
        parts << u"· every "_s + LocaleFormat::hours(*task.recurringEngineHours) + u"h"_s;
    return parts;
}

bool TaskRowDelegate::isSnoozed(const MaintenanceTask &task, const QDateTime &now)
{
    // The comparison is strict, so a snooze is over at the very moment it names.
    return task.snoozedUntil && *task.snoozedUntil > now;
}

QString TaskRowDelegate::attachmentTooltip(qsizetype count)
{
    if (count <= 0)
        return QString();
    return LocaleFormat::counted(count, u"photo");
}

// `layout` takes the title's height from this font without the strike-out, so a change of text
// style has to be made in both.
QFont TaskRowDelegate::titleFont(const MaintenanceTask &task)
{
    QFont font = ui::font(Text::callout.medium());
    font.setStrikeOut(task.isCompleted);
    return font;
}

// Builds the text as `layout` and `paintTask` do for the badge, from the hours of the task's own
// hour source and the days left.
QString TaskRowDelegate::statusBadgeText(const MaintenanceTask &task) const
{
    if (task.isCompleted)
        return QString();
    return statusText(task.dueStatus(m_vm.currentHours(task.hourSource)), task.daysUntilDue());
}

// Repeats the conditions by which `paintTask` chooses between the strong and the faint symbol, so
// the two must change together. Parts that are not indicators are never lit.
bool TaskRowDelegate::isLit(Part indicator, const MaintenanceTask &task) const
{
    switch (indicator) {
    case Part::notes: return !task.notes.isEmpty();
    case Part::attachments: return task.photoData.size() + task.photoPaths.size() > 0;
    case Part::priority: return task.priority == TaskPriority::high;
    case Part::snooze: return isSnoozed(task, Clock::now());
    default: return false;
    }
}

double TaskRowDelegate::opacity(const MaintenanceTask &task) const
{
    return isSnoozed(task, Clock::now()) ? snoozedOpacity : 1.0;
}

// Places the complete button at the left, then works leftwards from the right edge: status badge,
// four indicator cells, kind badge. The title and meta lines get what remains between. `right` is
// the first x no longer free for the next part.
TaskRowDelegate::Layout TaskRowDelegate::layout(const MaintenanceTask &task, const QRect &rect, const QWidget *widget) const
{
    Layout l;
    l.status = task.dueStatus(m_vm.currentHours(task.hourSource));
    l.snoozed = TaskRowDelegate::isSnoozed(task, Clock::now());
    l.frame = QRect(rect.left() + sideMargin, rect.top(), rect.width() - 2 * sideMargin, rowHeight);
    const QRect inner = l.frame.adjusted(padX, 4, -padX, -4);

    // The box is 22 wide around an 18-pixel circle, which leaves a 2-pixel clickable border on
    // each side.
    l.complete = centeredBox(inner.left(), completeSize + 4, completeSize + 4, inner);
    // `QRect::right()` is the last pixel inside, so one is added to get the exclusive edge the
    // subtractions below rely on.
    int right = inner.right() + 1;
    if (!task.isCompleted) {
        // Only the size is used, so the ink is arbitrary here; `paintTask` draws with the status
        // ink.
        const QSize size = badgeSize(
            badgeOption(TaskRowDelegate::statusText(l.status, task.daysUntilDue()), ui::Ink(ColorRole::text), 0.1), widget);
        l.statusBadge = centeredBox(right - size.width(), size.width(), size.height(), inner);
        right = l.statusBadge.left() - 10;
    }
    // Listed from right to left. With `right` at 800 the cells start at 782, 758, 734 and 710,
    // leaving `right` at 704.
    QRect *cells[] = {&l.snooze, &l.priority, &l.attachments, &l.notes};
    for (QRect *cell : cells) {
        *cell = centeredBox(right - cellSize, cellSize, cellSize, inner);
        right = cell->left() - cellGap;
    }
    // Trades the 6-pixel gap left by the loop for one of 10: 704 becomes 700, ten before the notes
    // cell at 710.
    right += cellGap - 10;
    const TaskLooks::KindLook kind = TaskLooks::kindLook(task.kind);
    const QSize kindSize = badgeSize(badgeOption(kind.shortLabel, kind.ink, 0.12, kind.symbol), widget);
    // The badge ends at `right` and is at most 100 wide.
    l.kindBadge = centeredBox(right - std::min(kindSize.width(), kindBoxWidth), std::min(kindSize.width(), kindBoxWidth),
        kindSize.height(), inner);
    // Takes off the full slot, not the badge's real width: from 700 the text must end at 588.
    right -= kindBoxWidth + 12;

    const int textLeft = l.complete.right() + 1 + 12;
    const int titleHeight = QFontMetrics(ui::font(Text::callout.medium())).height();
    const int metaHeight = QFontMetrics(ui::font(Text::footnote)).height();
    // Centres title, 3-pixel gap and meta line as one block.
    const int top = inner.top() + (inner.height() - titleHeight - 3 - metaHeight) / 2;
    // In a very narrow row the difference turns negative; the width then stays 0.
    l.title = QRect(textLeft, top, std::max(0, right - textLeft), titleHeight);
    l.meta = QRect(textLeft, top + titleHeight + 3, std::max(0, right - textLeft), metaHeight);
    return l;
}

// The counterpart of `partAt`. A header index has an area only for `Part::header`, a task index
// none for it, and an index whose task has a null id has no areas.
QRect TaskRowDelegate::partRect(Part part, const QModelIndex &index, const QRect &rect, const QWidget *widget) const
{
    if (index.data(TaskSectionModel::IsHeaderRole).toBool())
        return part == Part::header ? rect : QRect();
    const auto task = index.data(TaskSectionModel::TaskRole).value<MaintenanceTask>();
    if (task.id.isNull())
        return {};
    const Layout l = layout(task, rect, widget);
    switch (part) {
    case Part::none:
    case Part::header: return {};
    case Part::row: return l.frame;
    case Part::complete: return l.complete;
    case Part::notes: return l.notes;
    case Part::attachments: return l.attachments;
    case Part::priority: return l.priority;
    case Part::snooze: return l.snooze;
    case Part::kindBadge: return l.kindBadge;
    case Part::statusBadge: return l.statusBadge;
    }
    return {};
}

TaskRowDelegate::Part TaskRowDelegate::partAt(
    const QModelIndex &index, const QRect &rect, const QPoint &point, const QWidget *widget) const
{
    if (index.data(TaskSectionModel::IsHeaderRole).toBool())
        return rect.contains(point) ? Part::header : Part::none;
    const auto task = index.data(TaskSectionModel::TaskRole).value<MaintenanceTask>();
    if (task.id.isNull())
        return Part::none;
    const Layout l = layout(task, rect, widget);
    // The pairs hold references into `l`, which must stay alive through the loop. These parts lie
    // inside the frame, so they are tested before the row as a whole.
    const std::pair<const QRect &, Part> parts[] = {{l.complete, Part::complete}, {l.snooze, Part::snooze},
        {l.notes, Part::notes}, {l.attachments, Part::attachments}, {l.priority, Part::priority},
        {l.kindBadge, Part::kindBadge}, {l.statusBadge, Part::statusBadge}};
    for (const auto &[box, part] : parts) {
        if (box.contains(point))
            return part;
    }
    // The frame is `rowHeight` high and the item `rowGap` more, so a point in the gap between rows
    // hits nothing.
    return l.frame.contains(point) ? Part::row : Part::none;
}

// Asked at each paint, click and tooltip, so a change of rights counts from the next one on.
bool TaskRowDelegate::offersChanges() const
{
    return TaskRights::of(m_vm).canEdit;
}

QString TaskRowDelegate::toolTip(Part part, const MaintenanceTask &task) const
{
    // The snooze button is disabled for this member, so no hint invites a click on it.
    if (part == Part::snooze && !offersChanges())
        return {};
    switch (part) {
    case Part::notes: return task.notes.isEmpty() ? QString() : u"Has notes"_s;
    case Part::attachments: return TaskRowDelegate::attachmentTooltip(task.photoData.size() + task.photoPaths.size());
    case Part::priority: return task.priority == TaskPriority::high ? u"Critical priority"_s : QString();
    case Part::snooze:
        return TaskRowDelegate::isSnoozed(task, Clock::now()) ? u"Snoozed — click to change"_s : u"Snooze this task"_s;
    case Part::kindBadge: return TaskLooks::kindLook(task.kind).tooltip;
    default: return {};
    }
}

QSize TaskRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.data(TaskSectionModel::IsHeaderRole).toBool()) {
        const int title = QFontMetrics(ui::font(Text::subheadline.semibold())).height();
        // Matches `paintHeader`, which takes the gap and the 4 pixels off again and so has exactly
        // the title's height, 2 pixels below the top.
        return {option.rect.width(), title + 4 + rowGap};
    }
    return {option.rect.width(), rowHeight + rowGap};
}

void TaskRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // `paintTask` leaves its opacity, font and pen behind; restoring keeps them from reaching the
    // next item.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.data(TaskSectionModel::IsHeaderRole).toBool()) {
        paintHeader(*painter, option.rect, index, option.widget);
    } else {
        // An index without a valid task yields one with a null id, and its row stays blank.
        const auto task = index.data(TaskSectionModel::TaskRole).value<MaintenanceTask>();
        if (!task.id.isNull())
            paintTask(*painter, option.rect, task, option.widget);
    }
    painter->restore();
}

void TaskRowDelegate::paintHeader(QPainter &painter, const QRect &rect, const QModelIndex &index, const QWidget *widget) const
{
    const ui::Theme theme = widget ? ui::Theme::of(widget) : ui::Theme::light();
    const auto category = TaskCategory(index.data(TaskSectionModel::CategoryRole).toInt());
    const bool expanded = index.data(TaskSectionModel::ExpandedRole).toBool();
    const QRect line(rect.left() + sideMargin + headerMargin, rect.top() + 2,
        rect.width() - 2 * (sideMargin + headerMargin), rect.height() - rowGap - 4);
    int x = line.left();
    // One symbol serves both states: it is turned by 90 degrees when the section is expanded.
    paintSymbol(painter, QRect(x, line.top(), 10, line.height()), 10, u"chevron.right"_s, ColorRole::secondaryText,
        widget, expanded ? 90 : 0);
    x += 10 + headerSpacing;
    paintSymbol(painter, QRect(x, line.top(), 11, line.height()), 11, ::icon(category), ColorRole::accentText, widget);
    x += 11 + headerSpacing;
    const QString name = rawValue(category);
    const int nameWidth = textWidth(name, Text::subheadline.semibold());
    ui::paintText(painter, QRect(x, line.top(), nameWidth, line.height()), name, Text::subheadline.semibold(),
        theme.color(ColorRole::text));
    x += nameWidth + headerSpacing;
    const QString count = u"("_s + LocaleFormat::count(index.data(TaskSectionModel::CountRole).toInt()) + u")"_s;
    ui::paintText(painter, QRect(x, line.top(), line.right() - x, line.height()), count, Text::footnote,
        theme.color(ColorRole::secondaryText));
}

void TaskRowDelegate::paintTask(QPainter &painter, const QRect &rect, const MaintenanceTask &task, const QWidget *widget) const
{
    const ui::Theme theme = widget ? ui::Theme::of(widget) : ui::Theme::light();
    const Layout l = layout(task, rect, widget);
    const ui::Ink statusInk = TaskLooks::statusInk(l.status);
    // Drawn before the opacity is lowered, so the highlight is as strong on a snoozed row as on
    // any other.
    if (m_highlighted == task.id) {
        QPainterPath wash;
        wash.addRoundedRect(QRectF(l.frame), ui::Metrics::radiusCard, ui::Metrics::radiusCard);
        painter.fillPath(wash, ui::withAlpha(theme.color(ColorRole::accent), 0.12));
    }
    if (l.snoozed)
        painter.setOpacity(snoozedOpacity);
    // `setOpacity` replaces the painter's value and does not multiply it, so the buttons' opacity
    // is worked out from this one, and this one is set again after each button.
    const double rowOpacity = painter.opacity();
    // The buttons that change the task, as a disabled control looks.
    const double buttonOpacity = offersChanges() ? rowOpacity : rowOpacity * 0.35;

    painter.setOpacity(buttonOpacity);
    paintSymbol(painter, l.complete, completeSize, task.isCompleted ? u"checkmark.circle.fill"_s : u"circle"_s,
        task.isCompleted ? ui::Ink(ui::Tint::green) : statusInk, widget);
    painter.setOpacity(rowOpacity);

    const QFont font = titleFont(task);
    painter.setFont(font);
    painter.setPen(theme.color(ColorRole::text));
    // Elided with the struck-out font it is drawn in, to the width `layout` left for it.
    painter.drawText(l.title, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(font).elidedText(task.title, Qt::ElideRight, l.title.width()));

    int x = l.meta.left();
    for (const QString &part : TaskRowDelegate::metaParts(task)) {
        // Limits a piece to what is left of the line. With 200 pixels and pieces of 60 and 180,
        // the second starts at 66 and gets 134; the next would start at 206, has -6 left and ends
        // the loop.
        const int width = std::min(textWidth(part, Text::footnote), l.meta.right() + 1 - x);
        if (width <= 0)
            break;
        ui::paintText(painter, QRect(x, l.meta.top(), width, l.meta.height()), part, Text::footnote,
            theme.color(ColorRole::secondaryText));
        x += width + 6;
    }

    const TaskLooks::KindLook kind = TaskLooks::kindLook(task.kind);
    ui::KitOption kindOption = badgeOption(kind.shortLabel, kind.ink, 0.12, kind.symbol);
    if (widget)
        kindOption.initFrom(widget);
    // Set after `initFrom`, which would overwrite it.
    kindOption.rect = l.kindBadge;
    ui::Style::of(widget)->drawControl(QStyle::ControlElement(ui::CE_KitBadge), &kindOption, &painter, widget);

    // An indicator that does not apply is drawn faintly, not left out, so each keeps its column
    // from row to row.
    const ui::Ink unlit = ui::Ink(ColorRole::secondaryText).withAlpha(0.18);
    const qsizetype photos = task.photoData.size() + task.photoPaths.size();
    paintSymbol(painter, l.notes, cellSymbol, u"note.text"_s,
        task.notes.isEmpty() ? unlit : ui::Ink(ColorRole::secondaryText), widget);
    paintSymbol(painter, l.attachments, cellSymbol, u"paperclip"_s,
        photos > 0 ? ui::Ink(ColorRole::secondaryText) : unlit, widget);
    paintSymbol(painter, l.priority, cellSymbol, u"exclamationmark.triangle.fill"_s,
        task.priority == TaskPriority::high ? ui::Ink(ui::Tint::red) : unlit, widget);
    painter.setOpacity(buttonOpacity);
    paintSymbol(painter, l.snooze, 12, l.snoozed ? u"bell.slash.fill"_s : u"bell"_s,
        l.snoozed ? ui::Ink(ui::Tint::orange) : ui::Ink(ColorRole::secondaryText).withAlpha(0.5), widget);
    painter.setOpacity(rowOpacity);

    if (!task.isCompleted) {
        ui::KitOption status = badgeOption(TaskRowDelegate::statusText(l.status, task.daysUntilDue()), statusInk, 0.1);
        if (widget)
            status.initFrom(widget);
        status.rect = l.statusBadge;
        ui::Style::of(widget)->drawControl(QStyle::ControlElement(ui::CE_KitBadge), &status, &painter, widget);
    }
}

// Acts on the release of the left button only. Returning true marks the event as handled; false
// leaves it to the view.
bool TaskRowDelegate::editorEvent(
    QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const Part part = partAt(index, option.rect, mouse->position().toPoint(), option.widget);
    // Handled before the task id is read, since a header is identified by its category.
    if (part == Part::header) {
        emit headerClicked(TaskCategory(index.data(TaskSectionModel::CategoryRole).toInt()));
        return true;
    }
    const QUuid id = index.data(TaskSectionModel::TaskIdRole).value<QUuid>();
    // Must come before the switch, so that a click on a disabled button neither emits its signal
    // nor counts as a click on the row.
    if ((part == Part::complete || part == Part::snooze) && !offersChanges())
        return true; // a disabled button: the click goes nowhere
    switch (part) {
    case Part::none:
    case Part::header: return false;
    case Part::complete: emit completeClicked(id); return true;
    case Part::snooze: {
        const QRect box = partRect(Part::snooze, index, option.rect, option.widget);
        // The rectangle is in the viewport's coordinates; the option names the view.
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        const QWidget *surface = view ? view->viewport() : option.widget;
        // Global coordinates of the button's lower left corner, so the receiver can open something
        // beneath it without knowing the view.
        const QPoint below = surface ? surface->mapToGlobal(box.bottomLeft()) : box.bottomLeft();
        emit snoozeClicked(id, below);
        return true;
    }
    // Indicators and badges have no action of their own: a click on them counts as a click on the
    // row.
    default: emit rowClicked(id); return true;
    }
}

// Headers and other help events go to the base class. For a task row the tip depends on the part
// under the pointer, so a part without one hides the tip left over from its neighbour.
bool TaskRowDelegate::helpEvent(
    QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip || index.data(TaskSectionModel::IsHeaderRole).toBool())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const auto task = index.data(TaskSectionModel::TaskRole).value<MaintenanceTask>();
    const QString tip = toolTip(partAt(index, option.rect, event->pos(), option.widget), task);
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), tip, view);
    return true;
}
