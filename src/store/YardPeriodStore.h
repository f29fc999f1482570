#pragma once

#include "model/YardPeriod.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <QCoroTask>

#include <optional>

class AppViewModel;
class UserDefaults;

// The per-vessel yard cache and the marks of periods whose latest change has not reached the
// cloud. The yard screen and the sync engine's yard step share both.
namespace YardCache {
// "<VESSEL ID IN UPPER CASE>_yard_periods": the one entry of a vessel's periods.
QString cacheKey(const QUuid &vesselID);
// The user's marks of periods changed here and not yet pushed, as "VESSEL/PERIOD" texts.
QString pendingKey(const QString &userKey);

struct PendingMark {
    QUuid vesselID;
    QUuid periodID;
    friend bool operator==(const PendingMark &, const PendingMark &) = default;
};
QList<PendingMark> pendingMarks(const UserDefaults &defaults, const QString &userKey);
void addPendingMark(UserDefaults &defaults, const QString &userKey, const PendingMark &mark);
void removePendingMark(UserDefaults &defaults, const QString &userKey, const PendingMark &mark);

// The periods cached for a vessel; nothing when there is no entry, or it cannot be read (the
// unreadable bytes are then kept aside before anything may write over them). `entry`, when given,
// receives the bytes that were read. `encoded`, when given, receives each returned period's own
// bytes in the entry, ready to be written again while it does not change, or an empty array for
// each when the entry is not in the writer's own form.
std::optional<QList<YardPeriod>> read(UserDefaults &defaults, const QUuid &vesselID, QByteArray *entry = nullptr,
    QList<QByteArray> *encoded = nullptr);
// Writes the whole list; false when it cannot be encoded (nothing is written then).
bool write(UserDefaults &defaults, const QUuid &vesselID, const QList<YardPeriod> &periods);
// Writes the list already encoded (as YardPeriod::encodeCache encodes it). Stored bytes that
// cannot be read are kept aside first; `readable`, bytes known to read (the entry as last read or
// written), spares decoding the stored bytes when they are those. The entry is written on the
// defaults store's writer thread (reads see it at once); false when the stored bytes could not be
// kept aside (nothing is written then).
bool writeEncoded(
    UserDefaults &defaults, const QUuid &vesselID, const QByteArray &json, const QByteArray &readable = {});

// The cached periods of `vesselID` that carry a pending mark of the user.
QList<YardPeriod> pendingPeriods(UserDefaults &defaults, const QString &userKey, const QUuid &vesselID);
// Puts the pending periods into a freshly loaded list: each replaces the loaded copy with the same
// id (children included) or joins the list; the result is in the shared period order.
QList<YardPeriod> keepPending(QList<YardPeriod> loaded, const QList<YardPeriod> &pending);
} // namespace YardCache

// The yard screen's periods of one vessel: shown from the cache at once, then loaded from the
// cloud's four yard tables; every change is cached and pushed.
//
// The store works for one vessel at a time, the one of its last load; a change of the selected
// vessel loads the new one. A changed period is marked pending until its push succeeded, and a
// cloud load keeps the local version of every pending period. Pushes of one period run one after
// another: a change made while its push runs is sent, as the latest state, when that push ends.
// Work orders, punch-list items and log entries dropped from a period, and the rows of a deleted
// period, are recorded for deletion on the server.
class YardPeriodStore : public QObject {
    Q_OBJECT
public:
    explicit YardPeriodStore(AppViewModel &vm, QObject *parent = nullptr);

    const QList<YardPeriod> &periods() const { return m_periods; }
    const YardPeriod *find(const QUuid &id) const;
    // The vessel whose periods are shown (that of the last load).
    std::optional<QUuid> vesselID() const { return m_vessel; }
    bool isLoading() const { return m_loading; }

    // Shows the cache of the selected vessel and loads from the cloud half a second later.
    void startLoad();
    void loadCache();
    QCoro::Task<> loadFromCloud();

    // Inserts (at the front) or replaces one period, caches the list and pushes the period.
    void savePeriod(const YardPeriod &period);
    void deletePeriod(const QUuid &id);
    // Replaces the shown list as a load would and caches it under `vesselID`.
    void replacePeriods(QList<YardPeriod> periods, const QUuid &vesselID);

    // True while a push of the period is running or queued.
    bool isPushing(const QUuid &periodID) const { return m_pushes.contains(periodID); }
    bool isPending(const QUuid &periodID) const;

signals:
    void periodsChanged();
    void loadingChanged(bool loading);
    // A push ended; `ok` false when the cloud refused it (the period stays pending).
    void pushFinished(const QUuid &periodID, bool ok);

private:
    void writeCache();
    // Encodes the list from the periods' kept encodings, encoding only those not kept.
    std::optional<QByteArray> encodedPeriods();
    void recordRemovedChildren(const YardPeriod &before, const YardPeriod &after);
    void schedulePush(const YardPeriod &period);
    QCoro::Task<> runPushes(QUuid periodID);
    void setLoading(bool loading);

    AppViewModel &m_vm;
    QList<YardPeriod> m_periods;
    // Per period of m_periods, its cache encoding once made (empty until then), so that a save
    // encodes the one period it changed.
    QList<QByteArray> m_encoded;
    // The vessel's cache entry as this store last read or wrote it: bytes known to read.
    QByteArray m_entry;
    std::optional<QUuid> m_vessel;
    bool m_loading = false;
    quint64 m_loadGeneration = 0;
    // Per period: the state waiting to be sent after the running push (none when nothing waits).
    QHash<QUuid, std::optional<YardPeriod>> m_pushes;
    // Deleted periods whose delete waits for their running push.
    QSet<QUuid> m_deleteAfterPush;
};

// Sends a period and its children to the yard tables (as pushYardPeriod in YardCloud.h does) and
// says whether every row went out. Nothing is sent, and false returned, without a signed-in user,
// a cloud client or a known account.
QCoro::Task<bool> pushYardPeriodRows(AppViewModel &vm, YardPeriod period);
