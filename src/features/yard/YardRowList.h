#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

// A column of rows, one per record, that a tab shows again after every change of its period.
// Showing a new list keeps the row of every record that is unchanged (same value, same `context`,
// such as the member's rights), builds rows only for new or changed records, drops the rows of
// records no longer listed and puts the rows in the new order: an edit of one work order rebuilds
// one row, not the list.
template <typename Record>
class YardRowList {
public:
    using Build = std::function<QWidget *(const Record &)>;

    YardRowList(QWidget *parent, int spacing) : m_box(new QWidget(parent))
    {
        m_layout = new QVBoxLayout(m_box);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(spacing);
    }

    QWidget *widget() const { return m_box; }
    qsizetype count() const { return m_rows.size(); }
    // The row shown for the record with `id` (its first, should ids repeat); null when none.
    QWidget *rowOf(const QUuid &id) const
    {
        const auto found = m_rows.constFind(key(id, 0));
        return found == m_rows.cend() ? nullptr : found->widget;
    }

    void show(const QList<Record> &records, int context, const Build &build)
    {
        if (context != m_context) {
            dropAll();
            m_context = context;
        }
        while (QLayoutItem *item = m_layout->takeAt(0))
            delete item;
        QHash<QString, Row> shown;
        QHash<QUuid, int> seen; // a damaged list may repeat an id: each copy gets its own row
        shown.reserve(records.size());
        for (const Record &record : records) {
            const QString rowKey = key(record.id, seen[record.id]++);
            Row row;
            const auto kept = m_rows.find(rowKey);
            if (kept != m_rows.end() && kept->record == record) {
                row = *kept;
                m_rows.erase(kept);
            } else {
                if (kept != m_rows.end()) {
                    discard(kept->widget);
                    m_rows.erase(kept);
                }
                row = Row {record, build(record)};
                row.widget->setParent(m_box);
            }
            m_layout->addWidget(row.widget);
            row.widget->show();
            shown.insert(rowKey, row);
        }
        dropAll();
        m_rows = std::move(shown);
    }

private:
    struct Row {
        Record record;
        QWidget *widget = nullptr;
    };

    static QString key(const QUuid &id, int occurrence)
    {
        return id.toString(QUuid::WithoutBraces) + u'#' + QString::number(occurrence);
    }
    static void discard(QWidget *widget)
    {
        widget->hide(); // gone from the screen now, even before the deferred delete
        widget->deleteLater();
    }
    void dropAll()
    {
        for (const Row &row : std::as_const(m_rows))
            discard(row.widget);
        m_rows.clear();
    }

    QWidget *m_box;
    QVBoxLayout *m_layout;
    QHash<QString, Row> m_rows;
    int m_context = 0;
};
