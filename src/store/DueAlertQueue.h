#pragma once

#include <QHash>
#include <QList>
#include <QUuid>

#include <optional>
#include <vector>

// The pending due-date alerts by task id, the earliest at hand: an indexed binary heap on the due
// moment. Adding, moving or removing one alert costs a look-up by id and O(log n) steps through
// the heap, never a walk of the others; no entry is ever left behind to be cleared up later.
class DueAlertQueue {
public:
    struct Alert {
        QUuid id;
        qint64 due = 0; // ms since the epoch
        qint64 slot = 0; // its row in the local copy
    };

    qsizetype size() const { return m_index.size(); }
    bool isEmpty() const { return m_index.isEmpty(); }
    bool contains(const QUuid &id) const { return m_index.contains(id); }
    const Alert *find(const QUuid &id) const;
    QList<QUuid> ids() const { return m_index.keys(); }
    // The alert that fires first; null when none is pending.
    const Alert *earliest() const { return m_heap.empty() ? nullptr : &m_nodes[m_heap.front()].alert; }

    // Adds an alert for an id that has none, or moves the id's alert to `alert.due` (its slot kept).
    void put(const Alert &alert);
    // Removes the id's alert and gives it back; none when it had none.
    std::optional<Alert> take(const QUuid &id);
    void reserve(qsizetype count);
    void clear();

private:
    struct Node {
        Alert alert;
        qsizetype heapAt = -1;
    };
    bool firesBefore(qsizetype a, qsizetype b) const
    {
        return m_nodes[m_heap[a]].alert.due < m_nodes[m_heap[b]].alert.due;
    }
    void swapAt(qsizetype a, qsizetype b);
    void siftUp(qsizetype at);
    void siftDown(qsizetype at);

    std::vector<Node> m_nodes; // by node number; numbers of removed alerts are reused
    std::vector<qsizetype> m_freeNodes;
    QHash<QUuid, qsizetype> m_index; // node number by id
    std::vector<qsizetype> m_heap; // node numbers, the earliest due first
};
