#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>

// Waiting items in lanes by key (a client group, say), taken in turns: each lane's items come out
// in the order they went in, but a lane waits behind at most one item of each other lane, never
// behind all that the others hold. Not thread-safe: its owner locks.
template <typename Item>
class Lanes {
public:
    void push(const QString &lane, Item item)
    {
        std::deque<Item> &items = m_lanes[lane];
        if (items.empty())
            m_turns.push_back(lane);
        items.push_back(std::move(item));
    }
    bool empty() const { return m_turns.empty(); }
    qsizetype waiting(const QString &lane) const
    {
        const auto found = m_lanes.constFind(lane);
        return found == m_lanes.cend() ? 0 : qsizetype(found->size());
    }
    // The item whose turn it is, with its lane. Only when not empty().
    std::pair<QString, Item> take() { return takeAt(m_turns.begin()); }
    // The item whose turn it is among the lanes that `open` (given a lane) lets take one now, with
    // its lane; nothing when none of them waits. A lane passed over keeps its place in the turns.
    template <typename Open>
    std::optional<std::pair<QString, Item>> takeOpen(Open open)
    {
        for (auto turn = m_turns.begin(); turn != m_turns.end(); ++turn)
            if (open(std::as_const(*turn)))
                return takeAt(turn);
        return std::nullopt;
    }
    // Drops the items of `lane` that `stale` picks (given an item), keeping the others' order.
    template <typename Stale>
    void dropIf(const QString &lane, Stale stale)
    {
        const auto items = m_lanes.find(lane);
        if (items == m_lanes.end())
            return;
        std::erase_if(*items, stale);
        if (!items->empty())
            return;
        m_lanes.erase(items);
        m_turns.erase(std::find(m_turns.begin(), m_turns.end(), lane));
    }
    // The lanes that hold items, in the order of their next turn.
    QStringList lanes() const { return QStringList(m_turns.cbegin(), m_turns.cend()); }
    // Every waiting item, in no particular order; the lanes are left empty.
    template <typename Visit>
    void drain(Visit visit)
    {
        for (auto it = m_lanes.begin(); it != m_lanes.end(); ++it)
            for (Item &item : *it)
                visit(item);
        m_lanes.clear();
        m_turns.clear();
    }

private:
    QHash<QString, std::deque<Item>> m_lanes;
    std::deque<QString> m_turns; // the lanes with items, in the order of their next turn

    std::pair<QString, Item> takeAt(typename std::deque<QString>::iterator turn)
    {
        QString lane = std::move(*turn);
        m_turns.erase(turn);
        const auto items = m_lanes.find(lane);
        Item item = std::move(items->front());
        items->pop_front();
        if (items->empty())
            m_lanes.erase(items);
        else
            m_turns.push_back(lane); // its next item waits for the other lanes' turns
        return {std::move(lane), std::move(item)};
    }
};
