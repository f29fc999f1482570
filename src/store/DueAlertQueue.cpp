#include "store/DueAlertQueue.h"

#include <utility>

const DueAlertQueue::Alert *DueAlertQueue::find(const QUuid &id) const
{
    const auto found = m_index.constFind(id);
    return found == m_index.cend() ? nullptr : &m_nodes[*found].alert;
}

void DueAlertQueue::put(const Alert &alert)
{
    if (const auto found = m_index.constFind(alert.id); found != m_index.cend()) {
        Node &node = m_nodes[*found];
        const bool earlier = alert.due < node.alert.due;
        node.alert.due = alert.due;
        if (earlier)
            siftUp(node.heapAt);
        else
            siftDown(node.heapAt);
        return;
    }
    qsizetype number;
    if (m_freeNodes.empty()) {
        number = qsizetype(m_nodes.size());
        m_nodes.push_back({});
    } else {
        number = m_freeNodes.back();
        m_freeNodes.pop_back();
    }
    m_nodes[number] = {alert, qsizetype(m_heap.size())};
    m_heap.push_back(number);
    m_index.insert(alert.id, number);
    siftUp(m_nodes[number].heapAt);
}

std::optional<DueAlertQueue::Alert> DueAlertQueue::take(const QUuid &id)
{
    const auto found = m_index.constFind(id);
    if (found == m_index.cend())
        return std::nullopt;
    const qsizetype number = *found;
    m_index.erase(found);
    const Alert alert = m_nodes[number].alert;
    const qsizetype at = m_nodes[number].heapAt;
    const qsizetype last = qsizetype(m_heap.size()) - 1;
    swapAt(at, last);
    m_heap.pop_back();
    if (at != last) {
        // The alert moved into the gap may belong above or below it.
        const qsizetype moved = m_heap[at];
        siftUp(at);
        siftDown(m_nodes[moved].heapAt);
    }
    m_nodes[number] = {};
    m_freeNodes.push_back(number);
    return alert;
}

void DueAlertQueue::reserve(qsizetype count)
{
    if (count > m_index.capacity())
        m_index.reserve(count); // rehashes the whole table: only to grow it
    m_nodes.reserve(size_t(count));
    m_heap.reserve(size_t(count));
}

void DueAlertQueue::clear()
{
    m_nodes.clear();
    m_freeNodes.clear();
    m_index.clear();
    m_heap.clear();
}

void DueAlertQueue::swapAt(qsizetype a, qsizetype b)
{
    std::swap(m_heap[a], m_heap[b]);
    m_nodes[m_heap[a]].heapAt = a;
    m_nodes[m_heap[b]].heapAt = b;
}

void DueAlertQueue::siftUp(qsizetype at)
{
    while (at > 0) {
        const qsizetype parent = (at - 1) / 2;
        if (!firesBefore(at, parent))
            return;
        swapAt(at, parent);
        at = parent;
    }
}

void DueAlertQueue::siftDown(qsizetype at)
{
    const qsizetype count = qsizetype(m_heap.size());
    while (true) {
        qsizetype first = at;
        for (const qsizetype child : {2 * at + 1, 2 * at + 2}) {
            if (child < count && firesBefore(child, first))
                first = child;
        }
        if (first == at)
            return;
        swapAt(at, first);
        at = first;
    }
}
