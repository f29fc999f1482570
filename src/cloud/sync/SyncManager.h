#pragma once

#include "cloud/sync/SyncRunner.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class SupabaseClient;
class SyncRun;
class SyncStore;
class SyncStepContext;

// The synchronisation engine: one full run brings every synchronised collection of the store into
// agreement with the signed-in user's account in the cloud, in 21 steps of fixed order, each cut
// off after its time-out. A failed step becomes one line of syncError and the run goes on.
//
// What it must never do: delete a server row it did not see deleted on this device (deletions are
// the store's recorded deletion marks, each cleared when the server confirms it); overwrite with
// pulled data a local record that is still dirty or was edited during the run; drop a record whose
// upload failed; or apply anything when the session could not be refreshed. A record that cannot
// be encoded stays dirty and is reported.
//
// Main thread only. Attachment downloads started by a run run on after it; downloadsIdle() is
// emitted when the last one ends.
class SyncManager : public QObject, public SyncRunner {
    Q_OBJECT
public:
    SyncManager(SyncStore &store, SupabaseClient &client, QObject *parent = nullptr);
    ~SyncManager() override;

    // --- SyncRunner
    void requestFullSync(std::function<void()> onFinished = {}) override;
    bool isSyncing() const override { return m_isSyncing; }

    // One full run; never throws. Turned away while another run is in progress.
    QCoro::Task<> syncAll();

    std::optional<QDateTime> lastSyncDate() const { return m_lastSyncDate; }
    // The last run's failure as the log keeps it: one line per failed step ("tasks: …").
    std::optional<QString> syncError() const { return m_syncError; }
    // The same as the user reads it: plain sentences (UserSentences), one per line, each once.
    // A run in which a change was refused and put back has one too: it was no clean run.
    std::optional<QString> shownSyncError() const { return m_shownSyncError; }
    const QString &currentAccountID() const { return m_currentAccountID; }
    SyncStore &store() const { return m_store; }
    SupabaseClient &client() const { return m_client; }

    // The step time-out (60 s); tests shorten it.
    void setStepTimeout(std::chrono::milliseconds timeout) { m_stepTimeout = timeout; }
    std::chrono::milliseconds stepTimeout() const { return m_stepTimeout; }
    // How many rows each page of a table's pull as a whole asks for (5,000: a few megabytes of
    // text); tests make pages small.
    void setPageRows(qsizetype rows) { m_pageRows = rows; }
    // How long a run in progress may go without a step ending or an answer of the server before
    // it counts as stuck (300 s): the next call then tells it to stop and, once it has, runs.
    void setStuckAfter(std::chrono::milliseconds limit) { m_stuckAfter = limit; }
    // Test hook: awaited at the start of each step with its label.
    void setStepHook(std::function<QCoro::Task<>(QString label)> hook) { m_stepHook = std::move(hook); }

    int pendingDownloads() const { return m_pendingDownloads; }
    // The rows the run in progress has fetched of those it found it wants so far (each step adds
    // the rows of its table that are new or changed once it has listed them); 0 of 0 between runs.
    qsizetype rowsReceived() const { return m_rowsReceived; }
    qsizetype rowsWanted() const { return m_rowsWanted; }
    // The 21 step labels in run order.
    static QStringList stepLabels();

signals:
    void isSyncingChanged(bool syncing);
    void lastSyncDateChanged();
    // syncError() or shownSyncError() changed.
    void syncErrorChanged();
    // At the end of a run that put back changes the server refused for the member's rights: one
    // sentence each (UserSentences::undone), to be shown to the user once.
    void changesUndone(const QStringList &sentences);
    void stepFinished(const QString &label, const QString &error);
    // rowsReceived() or rowsWanted() changed.
    void rowsProgressed();
    void runFinished();
    void downloadsIdle();

private:
    friend struct SyncSteps;
    using StepFn = std::function<QCoro::Task<>(std::shared_ptr<SyncStepContext>)>;

    // What went wrong in a run so far: the log's lines, the user's sentences, the changes put back.
    struct Problems {
        QStringList lines;
        QStringList shown;
        QStringList undone;
        bool connection = false; // a failure of the connection or the session was among them
        bool isEmpty() const { return lines.isEmpty() && shown.isEmpty() && undone.isEmpty(); }
    };
    QCoro::Task<> runStep(QString label, StepFn step, Problems &problems, std::shared_ptr<SyncRun> run);
    void setSyncing(bool syncing);
    void resetRows();
    void setSyncError(std::optional<QString> error, std::optional<QString> shown);
    void setSyncError(const Problems &problems);
    // Starts a download that the run does not wait for.
    void startDownload(std::function<QCoro::Task<>()> work);
    void queueGuestPhotoDownloads();

    SyncStore &m_store;
    SupabaseClient &m_client;
    bool m_isSyncing = false;
    std::shared_ptr<SyncRun> m_run; // the run that holds isSyncing, if any
    std::optional<QDateTime> m_lastSyncDate;
    std::optional<QString> m_syncError;
    std::optional<QString> m_shownSyncError;
    QString m_currentAccountID;
    QString m_runUserID; // the user the current (or last) run is for
    std::chrono::milliseconds m_stepTimeout {60000};
    std::chrono::milliseconds m_stuckAfter {300000};
    qsizetype m_pageRows = 5000;
    qsizetype m_rowsReceived = 0;
    qsizetype m_rowsWanted = 0;
    std::function<QCoro::Task<>(QString)> m_stepHook;
    QSet<QString> m_loggedDecodingFailures;
    int m_pendingDownloads = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
