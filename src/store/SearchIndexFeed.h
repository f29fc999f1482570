#pragma once

#include "platform/SearchIndex.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <chrono>
#include <functional>
#include <optional>

class AppViewModel;

// The desktop's search index kept to the store's records: the signed-in user's open tasks,
// contacts, equipment and guests as the store holds them, whether or not a window is open (the
// application started for the desktop's search has none).
//
// After every load of the local copy the index is made to hold exactly that copy's entries, in
// steps so that a fleet's worth never holds the window up. From then on each record added,
// edited, completed, pulled or deleted reaches the index by itself: the records a change named are
// gathered for at most batchDelay, and their entries handed to the index, which writes them on
// its own thread (a work proportional to them); a change of more records than
// mostWrittenAtOnce (a pull, an import) rebuilds the index in steps instead, and so does a vessel
// renamed or removed, whose name the entries carry.
//
// Entries are written only for the user signed in now, and only while the store holds that user's
// copy. A change that finds the index holding nobody's entries, or another user's, writes nothing:
// the index was emptied at a sign-out, and the next load of a signed-in user's copy claims it.
// Main thread only.
class SearchIndexFeed final : public QObject {
    Q_OBJECT
public:
    // The user signed in now; none while nobody is.
    using SignedInUser = std::function<std::optional<QString>()>;

    // The longest a change waits before it reaches the index.
    static constexpr std::chrono::milliseconds batchDelay {250};
    // More records changed at once than this are indexed again with all the others. A pull of a
    // fleet's day of changes elsewhere (a thousand tasks and more) stays below it: indexing every
    // record again kept the window's thread busy for seconds after each such pull.
    static constexpr qsizetype mostWrittenAtOnce = 2'000;

    SearchIndexFeed(AppViewModel &store, SearchIndex &index, SignedInUser signedInUser, QObject *parent = nullptr);

    // Hands the changes gathered so far to the index at once.
    void flush();

private:
    void noteChange(const QString &table, const QList<QUuid> &changed, const QList<QUuid> &removed);
    void noteVessels(const QList<QUuid> &changed, const QList<QUuid> &removed);
    // The index made to hold the records' entries, in steps; `claim`: it may be taken from another
    // user (after a load), else only kept up for the user whose entries it holds.
    void rebuild(bool claim);
    void clearPending();
    // The user the index is written for now: signed in, and the owner of the store's copy.
    std::optional<QString> indexedUser() const;
    void rememberVesselNames();

    AppViewModel &m_store;
    SearchIndex &m_index;
    SignedInUser m_signedInUser;
    // The records changed since the last write, by the kind of entry they have.
    QHash<QString, QSet<QUuid>> m_pending;
    qsizetype m_pendingCount = 0;
    bool m_rebuildDue = false;
    QHash<QUuid, QString> m_vesselNames;
    QTimer m_timer;
};
