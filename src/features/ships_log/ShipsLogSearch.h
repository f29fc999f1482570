#pragma once

#include "app/widgets/TickedRowsFilter.h"
#include "features/ships_log/ShipsLogModels.h"

#include <QDate>
#include <QSet>
#include <QStringMatcher>

#include <optional>

// The chips of the search keep the conditions they accept in sets.
inline size_t qHash(WeatherCondition value, size_t seed = 0) noexcept
{
    return ::qHash(int(value), seed);
}
inline size_t qHash(SeaState value, size_t seed = 0) noexcept
{
    return ::qHash(int(value), seed);
}

// What the search over every vessel's log asks of a passage.
struct ShipsLogQuery {
    QString text; // found, ignoring case, in the ports, captain, notes, weather and sea joined by blanks
    bool useDateRange = false;
    QDate start;
    QDate end; // whole days; a range given backwards is read forwards
    QString captain; // exact; empty: any
    std::optional<QUuid> vessel;
    QSet<WeatherCondition> weather; // empty: any
    QSet<SeaState> sea; // empty: any

    bool matches(const ShipsLogEntry &entry) const;

    // The query made ready for many entries: the text and the day range worked out once.
    class Prepared {
    public:
        Prepared() = default;
        explicit Prepared(const ShipsLogQuery &query);
        bool matches(const ShipsLogEntry &entry) const;

    private:
        const ShipsLogQuery *m_query = nullptr;
        QString m_needle;
        QStringMatcher m_matcher; // the needle, ignoring case, prepared once for every field
        bool m_needleHasBlank = false;
        QDateTime m_from;
        QDateTime m_to;
    };
};

// Stable, newest first.
void sortShipsLogNewestFirst(QList<ShipsLogEntry> &entries);
// Every captain named in the log, once each, in code-point order.
QStringList captainOptions(const QList<ShipsLogEntry> &log);

// The search's rows: every passage the query accepts, newest first (sorted once, below the filter),
// with a tick box in the first column; the exports take the ticked rows shown.
class ShipsLogSearchFilter : public TickedRowsFilter {
    Q_OBJECT
public:
    explicit ShipsLogSearchFilter(ShipsLogColumns &columns, QObject *parent = nullptr);

    const ShipsLogQuery &query() const { return m_query; }
    void setQuery(const ShipsLogQuery &query);

    const ShipsLogEntry &entryAt(int row) const;
    // The ticked passages the filters show, in their shown order.
    QList<ShipsLogEntry> tickedShown() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    QUuid idAt(int row) const override { return entryAt(row).id; }

private:
    ShipsLogColumns &m_columns;
    ShipsLogNewestFirst m_newestFirst;
    ShipsLogQuery m_query;
    ShipsLogQuery::Prepared m_prepared {m_query};
};
