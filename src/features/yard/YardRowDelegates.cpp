#include "features/yard/YardRowDelegates.h"

#include "app/ui/Painting.h"
#include "app/ui/Theme.h"
#include "features/yard/YardPeriodList.h"
#include "features/yard/YardSupport.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "platform/gui/Symbols.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QListView>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {
constexpr int wrapFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

int wrappedHeight(const QString &text, const ui::TextStyle &style, int width)
{
    return QFontMetrics(ui::font(style)).boundingRect(QRect(0, 0, std::max(1, width), 1 << 20), wrapFlags, text).height();
}

void paintWrapped(QPainter &painter, const QRect &rect, const QString &text, const ui::TextStyle &style, const QColor &color)
{
    painter.save();
    painter.setFont(ui::font(style));
    painter.setPen(color);
    painter.drawText(rect, wrapFlags, text);
    painter.restore();
}

// A symbol-only button's area (22 points square), centred on `centre`.
QRect buttonAt(QPoint centre)
{
    return {centre.x() - 11, centre.y() - 11, 22, 22};
}

bool releasedIn(QEvent *event, const QRect &rect)
{
    return event->type() == QEvent::MouseButtonRelease && !rect.isEmpty()
        && rect.adjusted(-3, -3, 3, 3).contains(static_cast<QMouseEvent *>(event)->position().toPoint());
}
} // namespace

// --- Height ----------------------------------------------------------------------------------------

ListHeightFitter::ListHeightFitter(QListView *list) : QObject(list), m_list(list)
{
    list->installEventFilter(this);
    QAbstractItemModel *model = list->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &ListHeightFitter::fit);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ListHeightFitter::fit);
    connect(model, &QAbstractItemModel::rowsMoved, this, &ListHeightFitter::fit);
    connect(model, &QAbstractItemModel::modelReset, this, &ListHeightFitter::fit);
    connect(model, &QAbstractItemModel::dataChanged, this, &ListHeightFitter::fit);
    fit();
}

void ListHeightFitter::fit()
{
    const int rows = m_list->model()->rowCount();
    m_list->doItemsLayout();
    int height = 0;
    for (int row = 0; row < rows; ++row)
        height += m_list->sizeHintForRow(row);
    m_list->setFixedHeight(height);
    m_list->setVisible(rows > 0);
}

bool ListHeightFitter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::Resize && m_list->width() != m_width) {
        m_width = m_list->width();
        fit();
    }
    return QObject::eventFilter(watched, event);
}

// --- Punch-list items ----------------------------------------------------------------------------

namespace {
constexpr int punchGap = 6; // below each card
constexpr int punchPaddingX = 12;
constexpr int punchPaddingY = 10;
constexpr ui::TextStyle priorityStyle = Text::caption2.semibold();
const QSizeF priorityPadding {6, 2};

// "Resolved 3/10/2026": the short date with its four-digit year, without a time.
QString resolvedText(const PunchListItem &item)
{
    if (!item.isResolved || !item.resolvedDate)
        return {};
    return u"Resolved "_s
        + QLocale().toString(item.resolvedDate->toTimeZone(Clock::timeZone()).date(), LocaleFormat::dateFormat());
}
} // namespace

PunchItemRowDelegate::PunchItemRowDelegate(QListView *view, OnAction onAction)
    : QStyledItemDelegate(view), m_view(view), m_onAction(std::move(onAction))
{
}

void PunchItemRowDelegate::setRights(bool canEdit, bool canDelete)
{
    m_canEdit = canEdit;
    m_canDelete = canDelete;
}

const PunchListItem *PunchItemRowDelegate::itemAt(const QModelIndex &index) const
{
    return YardRecordListModel<PunchListItem>::recordAt(index);
}

QRect PunchItemRowDelegate::actionRect(const QRect &row, Action action) const
{
    const QRect card = row.adjusted(0, 0, 0, -punchGap);
    const int middle = card.center().y();
    switch (action) {
    case Action::toggleResolved:
        // Resolving and reopening are edits: without the right there is no check box at all.
        return m_canEdit ? buttonAt({card.left() + punchPaddingX + 9, middle}) : QRect();
    case Action::remove:
        return m_canDelete ? buttonAt({card.right() - punchPaddingX - 11, middle}) : QRect();
    case Action::edit: {
        if (!m_canEdit)
            return {};
        const int right = m_canDelete ? card.right() - punchPaddingX - 22 - 10 : card.right() - punchPaddingX;
        return buttonAt({right - 11, middle});
    }
    }
    return {};
}

int PunchItemRowDelegate::textLeft(const QRect &card) const
{
    return card.left() + punchPaddingX + (m_canEdit ? 18 + 10 : 0);
}

int PunchItemRowDelegate::textWidth(int width) const
{
    // The check box on the left; the badge (at most "Critical") and the buttons on the right.
    const int badge = int(std::ceil(ui::badgeSize(u"Critical"_s, priorityStyle, priorityPadding).width()));
    const int buttons = (m_canEdit ? 32 : 0) + (m_canDelete ? 32 : 0);
    return std::max(40, width - 2 * punchPaddingX - (m_canEdit ? 18 + 10 : 0) - 10 - badge - buttons);
}

QSize PunchItemRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(option)
    const int width = m_view->viewport()->width();
    const PunchListItem *item = itemAt(index);
    if (!item)
        return {width, 0};
    int height = 18;
    if (!item->assignedTo.isEmpty() || !resolvedText(*item).isEmpty())
        height += 3 + 14;
    if (!item->description.isEmpty())
        height += 3 + wrappedHeight(item->description, Text::caption, textWidth(width));
    return {width, 2 * punchPaddingY + std::max(height, 22) + punchGap};
}

void PunchItemRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const PunchListItem *item = itemAt(index);
    if (!item)
        return;
    const ui::Theme theme = ui::Theme::of(option.widget);
    const QColor secondary = theme.color(ColorRole::secondaryText);
    const QColor green = theme.tint(ui::Tint::green);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // The card: a resolved item's outline in a faint green.
    const QRect card = option.rect.adjusted(0, 0, 0, -punchGap);
    QPainterPath path;
    path.addRoundedRect(QRectF(card).adjusted(0.25, 0.25, -0.25, -0.25), 8, 8);
    painter->fillPath(path, theme.color(ColorRole::surface));
    painter->setPen(QPen(ui::withAlpha(item->isResolved ? green : secondary, item->isResolved ? 0.15 : 0.10), 0.5));
    painter->drawPath(path);

    // The check box resolves an open item and reopens a resolved one.
    if (const QRect tick = actionRect(option.rect, Action::toggleResolved); !tick.isEmpty())
        Symbols::paint(*painter, QRectF(tick.center().x() - 9, tick.center().y() - 9, 18, 18),
            item->isResolved ? u"checkmark.square.fill"_s : u"square"_s,
            item->isResolved ? green : theme.color(ColorRole::accent));

    const QRect edit = actionRect(option.rect, Action::edit);
    const QRect remove = actionRect(option.rect, Action::remove);
    if (!edit.isEmpty())
        Symbols::paint(
            *painter, QRectF(edit.center().x() - 8, edit.center().y() - 8, 16, 16), u"pencil.circle"_s, secondary);
    if (!remove.isEmpty())
        Symbols::paint(
            *painter, QRectF(remove.center().x() - 7, remove.center().y() - 7, 14, 14), u"trash"_s, secondary);

    // The priority badge before the buttons.
    const QString priority = rawValue(item->priority);
    const QSizeF badge = ui::badgeSize(priority, priorityStyle, priorityPadding);
    const int buttonsLeft = !edit.isEmpty() ? edit.left() : !remove.isEmpty() ? remove.left() : card.right() - punchPaddingX + 10;
    const QRectF badgeRect(QPointF(buttonsLeft - 10 - badge.width(), card.center().y() - badge.height() / 2), badge);
    ui::paintBadge(
        *painter, badgeRect, priority, priorityStyle, Yard::priorityTint(item->priority), option.widget, -1, 0.1);

    // The title, struck through once resolved; then the assignee and the resolution date.
    const int left = textLeft(card);
    const int width = textWidth(option.rect.width());
    int y = card.top() + punchPaddingY;
    const QColor titleColor = item->isResolved ? secondary : theme.color(ColorRole::text);
    const QRectF titleRect(left, y, width, 18);
    ui::paintText(*painter, titleRect, item->title, Text::body, titleColor);
    if (item->isResolved) {
        const qreal titleWidth
            = std::min<qreal>(QFontMetricsF(ui::font(Text::body)).horizontalAdvance(item->title), titleRect.width());
        painter->setPen(QPen(secondary, 1));
        painter->drawLine(
            QPointF(left, titleRect.center().y() + 1), QPointF(left + titleWidth, titleRect.center().y() + 1));
    }
    y += 18;
    const QString resolved = resolvedText(*item);
    if (!item->assignedTo.isEmpty() || !resolved.isEmpty()) {
        y += 3;
        qreal x = left;
        const QFontMetricsF metrics(ui::font(Text::caption));
        if (!item->assignedTo.isEmpty()) {
            Symbols::paint(*painter, QRectF(x, y + 2, 10, 10), u"person.fill"_s, secondary);
            x += 13;
            const qreal room = std::max<qreal>(0, left + width - x);
            const qreal shown = std::min(metrics.horizontalAdvance(item->assignedTo) + 2, room);
            ui::paintText(*painter, QRectF(x, y, shown, 14), item->assignedTo, Text::caption, secondary);
            x += shown + 8;
        }
        if (!resolved.isEmpty())
            ui::paintText(*painter, QRectF(x, y, std::max<qreal>(0, left + width - x), 14), resolved, Text::caption,
                theme.readable(green, theme.color(ColorRole::surface)));
        y += 14;
    }
    if (!item->description.isEmpty())
        paintWrapped(
            *painter, QRect(left, y + 3, width, card.bottom() - y - 3), item->description, Text::caption, secondary);
    painter->restore();
}

bool PunchItemRowDelegate::editorEvent(
    QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (const PunchListItem *item = itemAt(index)) {
        const QUuid id = item->id;
        for (const Action action : {Action::toggleResolved, Action::edit, Action::remove}) {
            if (releasedIn(event, actionRect(option.rect, action))) {
                m_onAction(id, action);
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool PunchItemRowDelegate::helpEvent(
    QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const PunchListItem *item = itemAt(index);
    if (event->type() == QEvent::ToolTip && item) {
        const auto over = [&](Action action) {
            const QRect rect = actionRect(option.rect, action);
            return !rect.isEmpty() && rect.adjusted(-3, -3, 3, 3).contains(event->pos());
        };
        QString tip;
        if (over(Action::toggleResolved))
            tip = item->isResolved ? u"Reopen this item"_s : u"Mark as resolved"_s;
        else if (over(Action::edit))
            tip = u"Edit item"_s;
        else if (over(Action::remove))
            tip = u"Delete item"_s;
        else
            tip = item->title;
        QToolTip::showText(event->globalPos(), tip, view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// --- Log entries ---------------------------------------------------------------------------------

namespace {
constexpr int logPaddingY = 8;

QString logMeta(const YardLogEntry &entry)
{
    QString meta = QLocale().toString(entry.timestamp.toTimeZone(Clock::timeZone()), LocaleFormat::dateTimeFormat())
        + u" · "_s + rawValue(entry.category);
    if (!entry.author.isEmpty())
        meta += u" · "_s + entry.author;
    return meta;
}
} // namespace

LogEntryRowDelegate::LogEntryRowDelegate(QListView *view, OnDelete onDelete)
    : QStyledItemDelegate(view), m_view(view), m_onDelete(std::move(onDelete))
{
}

const YardLogEntry *LogEntryRowDelegate::entryAt(const QModelIndex &index) const
{
    return YardRecordListModel<YardLogEntry>::recordAt(index);
}

QRect LogEntryRowDelegate::deleteRect(const QRect &row) const
{
    if (!m_canDelete)
        return {};
    return buttonAt({row.right() - 11, row.top() + logPaddingY + 9});
}

int LogEntryRowDelegate::textWidth(int width) const
{
    return std::max(40, width - 16 - 10 - (m_canDelete ? 32 : 0));
}

QSize LogEntryRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(option)
    const int width = m_view->viewport()->width();
    const YardLogEntry *entry = entryAt(index);
    if (!entry)
        return {width, 0};
    const int texts = textWidth(width);
    int height = wrappedHeight(entry->title, Text::body.medium(), texts) + 2 + 15;
    if (!entry->notes.isEmpty())
        height += 2 + wrappedHeight(entry->notes, Text::footnote, texts);
    return {width, 2 * logPaddingY + std::max(height, 18) + 1};
}

void LogEntryRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const YardLogEntry *entry = entryAt(index);
    if (!entry)
        return;
    const ui::Theme theme = ui::Theme::of(option.widget);
    const QColor secondary = theme.color(ColorRole::secondaryText);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    Symbols::paint(*painter, QRectF(row.left(), row.top() + logPaddingY, 16, 16), Yard::logCategoryIcon(entry->category),
        theme.tint(Yard::logCategoryTint(entry->category)));
    if (const QRect remove = deleteRect(row); !remove.isEmpty())
        Symbols::paint(*painter, QRectF(remove.center().x() - 7, remove.center().y() - 7, 14, 14), u"trash"_s, secondary);

    const int left = row.left() + 16 + 10;
    const int width = textWidth(row.width());
    int y = row.top() + logPaddingY;
    const int titleHeight = wrappedHeight(entry->title, Text::body.medium(), width);
    paintWrapped(*painter, QRect(left, y, width, titleHeight), entry->title, Text::body.medium(),
        theme.color(ColorRole::text));
    y += titleHeight + 2;
    ui::paintText(*painter, QRectF(left, y, width, 15), logMeta(*entry), Text::footnote, secondary);
    y += 17;
    if (!entry->notes.isEmpty())
        paintWrapped(*painter, QRect(left, y, width, row.bottom() - y), entry->notes, Text::footnote, secondary);

    // The divider under the entry.
    painter->setPen(QPen(theme.color(ColorRole::separator), 1));
    painter->drawLine(QPointF(row.left(), row.bottom() + 0.5), QPointF(row.right(), row.bottom() + 0.5));
    painter->restore();
}

bool LogEntryRowDelegate::editorEvent(
    QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (const YardLogEntry *entry = entryAt(index); entry && releasedIn(event, deleteRect(option.rect))) {
        m_onDelete(entry->id);
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool LogEntryRowDelegate::helpEvent(
    QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip && deleteRect(option.rect).adjusted(-3, -3, 3, 3).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), u"Delete entry"_s, view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
