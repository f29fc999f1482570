#include "features/ism/ISMRecordModels.h"

#include "features/ism/ISMValues.h"
#include "model/Formatting.h"

using namespace Qt::Literals::StringLiterals;

namespace {
QString orDash(const QString &text)
{
    return text.isEmpty() ? u"—"_s : text;
}
} // namespace

ISMRecordColumns::ISMRecordColumns(RecordListModel<ISMRecord> &records, QObject *parent)
    : RecordColumns(records, titles(),
          [&records](int row, int column, int role) -> QVariant {
              const ISMRecord &record = records.at(row);
              switch (role) {
              case Qt::DisplayRole:
                  return cells(record).value(column);
              case PassedRole:
                  return record.passed;
              case IconRole:
                  return record.displayIcon();
              default:
                  return {};
              }
          },
          parent),
      m_records(records)
{
}

QStringList ISMRecordColumns::titles()
{
    return {u"Date"_s, u"Check"_s, u"Category"_s, u"Status"_s, u"Completed By"_s, u"Next Due"_s, u"Notes"_s};
}

QStringList ISMRecordColumns::cells(const ISMRecord &record)
{
    QString notes = record.notes;
    notes.replace(u'\n', u' ');
    return {Formatting::mediumDate(record.completedDate), record.displayTitle(), record.displayCategory(),
        record.passed ? u"✅ Passed"_s : u"❌ Non-Conformity"_s, orDash(record.completedBy),
        Formatting::mediumDate(record.nextDueDate), orDash(notes)};
}

ISMRecordFilter::ISMRecordFilter(ISMRecordColumns &columns, QObject *parent)
    : QSortFilterProxyModel(parent), m_columns(columns),
      m_dates(columns, [&columns](int row) { return columns.recordAt(row).completedDate.toMSecsSinceEpoch(); }, this)
{
    setSourceModel(&columns);
    setDynamicSortFilter(true);
    sort(0, Qt::AscendingOrder);
}

void ISMRecordFilter::setVessel(std::optional<QUuid> vesselID)
{
    if (vesselID == m_vessel)
        return;
    m_vessel = vesselID;
    // Re-mapped whole: a filter change moves rows all over a long list, and announcing each
    // range one by one costs far more than laying the list out again.
    invalidate();
}

void ISMRecordFilter::setSearchText(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    // Re-mapped whole: a filter change moves rows all over a long list, and announcing each
    // range one by one costs far more than laying the list out again.
    invalidate();
}

void ISMRecordFilter::setFailedOnly(bool failedOnly)
{
    if (failedOnly == m_failedOnly)
        return;
    m_failedOnly = failedOnly;
    // Re-mapped whole: a filter change moves rows all over a long list, and announcing each
    // range one by one costs far more than laying the list out again.
    invalidate();
}

const ISMRecord &ISMRecordFilter::recordAt(int row) const
{
    return m_columns.recordAt(mapToSource(index(row, 0)).row());
}

QList<ISMRecord> ISMRecordFilter::records() const
{
    QList<ISMRecord> shown;
    shown.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        shown.append(recordAt(row));
    return shown;
}

bool ISMRecordFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (!m_vessel)
        return false;
    const ISMRecord &record = m_columns.recordAt(sourceRow);
    if (record.vesselID != *m_vessel || (m_failedOnly && record.passed))
        return false;
    return ISMValues::matchesSearch(record, m_search);
}

bool ISMRecordFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Newest first; the sort is stable, so records of one moment keep their stored order.
    return m_dates.key(left.row()) > m_dates.key(right.row());
}
