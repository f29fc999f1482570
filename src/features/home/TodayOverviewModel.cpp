/*
 * Serves a flat list of items to a view and tells it no more than needed about a new list.
 * setItems compares the new items with the old ones and either resets the model or reports the
 * range of rows whose time differs; data formats the time on request.
 */
#include "features/home/TodayOverviewModel.h"

#include "model/Clock.h"

#include <QLocale>

using namespace Qt::StringLiterals;

TodayOverviewModel::TodayOverviewModel(QObject *parent) : QAbstractListModel(parent)
{
    m_timeFormat = QLocale().timeFormat(QLocale::ShortFormat);
    m_timeFormat.remove(u":ss"_s); // a time of day, to the minute
}

namespace {
// Leaves the time out, so that a moved time alone does not reset the model.
bool sameItem(const HomeFigures::OverviewItem &a, const HomeFigures::OverviewItem &b)
{
    return a.kind == b.kind && a.title == b.title && a.subtitle == b.subtitle;
}
} // namespace

void TodayOverviewModel::setItems(QList<HomeFigures::OverviewItem> items)
{
    // The sizes are compared first, as std::equal reads as many entries from m_items as the new
    // list holds.
    const bool sameRows = items.size() == m_items.size()
        && std::equal(items.cbegin(), items.cend(), m_items.cbegin(), sameItem);
    if (!sameRows) {
        beginResetModel();
        m_items = std::move(items);
        endResetModel();
        return;
    }
    // Times changed in rows 1 and 4 are reported as the one range 1 to 4.
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].time != m_items[i].time) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Stored before the signal, because a view may call data from its handler.
    m_items = std::move(items);
    if (first >= 0)
        emit dataChanged(index(int(first)), index(int(last)), {TimeTextRole});
}

int TodayOverviewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QString TodayOverviewModel::timeText(const QDateTime &time) const
{
    return QLocale().toString(time.toTimeZone(Clock::timeZone()).time(), m_timeFormat);
}

QVariant TodayOverviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const HomeFigures::OverviewItem &item = m_items[index.row()];
    switch (role) {
    case Qt::DisplayRole: return item.title;
    case TimeTextRole: return timeText(item.time);
    case SubtitleRole: return item.subtitle;
    case KindRole: return int(item.kind);
    default: return {};
    }
}
