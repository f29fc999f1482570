// The run: guards, token refresh, the 21 steps in their fixed order each raced against its
// time-out, the collection of failures and the single save at the end.

#include "cloud/sync/SyncManager.h"

#include "cloud/CloudDecodingError.h"
#include "cloud/SBError.h"
#include "cloud/SupabaseClient.h"
#include "cloud/SyncLog.h"
#include "cloud/TransportError.h"
#include "cloud/UserSentences.h"
#include "cloud/sync/SyncErrors.h"
#include "cloud/sync/SyncRun.h"
#include "cloud/sync/SyncStepContext.h"
#include "cloud/sync/SyncSteps.h"
#include "cloud/sync/SyncStore.h"
#include "model/Clock.h"

#include <QCoroTimer>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

QString syncErrorDescription(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CloudError &e) {
        return e.errorDescription();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return u"Unknown error"_s;
}

QString syncErrorTypeName(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SBError &) {
        return u"SBError"_s;
    } catch (const TransportError &) {
        return u"TransportError"_s;
    } catch (const CloudDecodingError &) {
        return u"DecodingError"_s;
    } catch (const SyncTimeoutError &) {
        return u"SyncTimeout"_s;
    } catch (const SyncStepError &) {
        return u"SyncStepError"_s;
    } catch (...) {
    }
    return u"Error"_s;
}

bool isSyncDecodingError(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CloudDecodingError &) {
        return true;
    } catch (...) {
    }
    return false;
}

bool isNotFound(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SBError &e) {
        return e.isServerError() && e.code() == 404;
    } catch (...) {
    }
    return false;
}

namespace {
// What the user reads of a step that failed: the sentences of the records it left behind, the
// failure alone where it concerns the connection (the same for every step; `connection` is then
// set), else the failure in the step's part of the account.
QStringList shownFailure(const QString &label, const std::exception_ptr &error, bool *connection)
{
    UserSentences::Failure failure = UserSentences::Failure::unknown;
    try {
        std::rethrow_exception(error);
    } catch (const SyncStepError &e) {
        if (!e.shown().isEmpty())
            return e.shown();
    } catch (const SyncTimeoutError &) {
        failure = UserSentences::Failure::timedOut;
    } catch (...) {
        failure = UserSentences::classify(error);
    }
    if (UserSentences::isAboutTheConnection(failure)) {
        *connection = true;
        return {UserSentences::text(failure)};
    }
    return {UserSentences::areaNotSynced(UserSentences::tableOfStep(label), failure)};
}

// What the user reads of a session that could not be renewed: refused by the server (it ends the
// session), or not reached.
QString refreshFailureText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SBError &e) {
        if (e.isServerError() && (e.code() == 400 || e.code() == 401))
            return UserSentences::text(UserSentences::Failure::sessionEnded);
    } catch (...) {
    }
    return UserSentences::of(error);
}

QString durationText(std::chrono::milliseconds timeout)
{
    if (timeout.count() % 1000 == 0)
        return QString::number(timeout.count() / 1000) + u's';
    return QString::number(double(timeout.count()) / 1000.0) + u's';
}

// Runs a step to its end and tells the race; the race may have stopped listening by then.
QCoro::Task<> driveStep(
    std::function<QCoro::Task<>(std::shared_ptr<SyncStepContext>)> step, std::shared_ptr<SyncStepContext> context)
{
    try {
        co_await step(context);
    } catch (...) {
        context->error = std::current_exception();
    }
    context->done = true;
    context->wake();
}
} // namespace

SyncManager::SyncManager(SyncStore &store, SupabaseClient &client, QObject *parent)
    : QObject(parent), m_store(store), m_client(client)
{
}

SyncManager::~SyncManager()
{
    *m_alive = false;
}

QStringList SyncManager::stepLabels()
{
    return {u"vessels"_s, u"vesselprofiles"_s, u"tasks"_s, u"logs"_s, u"shipslog"_s, u"bunkering"_s, u"documents"_s,
        u"contacts"_s, u"equipment"_s, u"voyageplans"_s, u"waypoints"_s, u"crew"_s, u"guests"_s, u"calevents"_s,
        u"ism"_s, u"marpol"_s, u"gmdss"_s, u"ismdefs"_s, u"yard"_s, u"settings"_s, u"subscriptions"_s};
}

void SyncManager::requestFullSync(std::function<void()> onFinished)
{
    QCoro::connect(syncAll(), this, [onFinished = std::move(onFinished)] {
        if (onFinished)
            onFinished();
    });
}

void SyncManager::setSyncing(bool syncing)
{
    if (m_isSyncing == syncing)
        return;
    m_isSyncing = syncing;
    resetRows();
    emit isSyncingChanged(syncing);
}

void SyncManager::resetRows()
{
    if (m_rowsWanted > 0 || m_rowsReceived > 0) {
        m_rowsWanted = m_rowsReceived = 0;
        emit rowsProgressed();
    }
}

void SyncManager::setSyncError(std::optional<QString> error, std::optional<QString> shown)
{
    if (m_syncError == error && m_shownSyncError == shown)
        return;
    m_syncError = std::move(error);
    m_shownSyncError = std::move(shown);
    emit syncErrorChanged();
}

void SyncManager::setSyncError(const Problems &problems)
{
    // Each sentence once: a server out of reach fails every step alike.
    QStringList shown;
    for (const QString &line : problems.shown) {
        if (!shown.contains(line))
            shown.append(line);
    }
    if (problems.connection)
        shown.append(UserSentences::keptForNextSync());
    // A long list of changes put back is told by its first few.
    constexpr qsizetype namedUndone = 5;
    shown += problems.undone.mid(0, namedUndone);
    if (problems.undone.size() > namedUndone)
        shown.append(UserSentences::moreUndone(problems.undone.size() - namedUndone));
    setSyncError(problems.lines.join(u'\n'), shown.join(u'\n'));
}

QCoro::Task<> SyncManager::syncAll()
{
    const std::optional<QString> storedUser = m_client.sessionStore().userID();
    if (!m_client.isAuthenticated() || !storedUser || storedUser->isEmpty()) {
        qCCritical(syncLog).noquote() << "❌ syncAll skipped — not authenticated";
        co_return;
    }
    const QString userID = *storedUser;

    // A run against collections not read yet would take the server's rows for new ones.
    if (m_store.isLoadingLocal()) {
        qCInfo(syncLog).noquote() << "⏭ syncAll skipped — the local copy is still loading";
        co_return;
    }

    // The running check comes first and the flag is taken at once, before any await: two calls can
    // never both get past it while one of them waits for the account or the token.
    const QDateTime now = Clock::now();
    std::shared_ptr<SyncRun> stuck;
    if (m_isSyncing && m_run && m_run->isStuck(now, m_stuckAfter)) {
        qCWarning(syncLog).noquote() << "⚠️ isSyncing stuck for >5 min — force resetting";
        stuck = m_run;
        stuck->stop();
    } else if (m_isSyncing) {
        qCInfo(syncLog).noquote() << "⏭ syncAll skipped — already syncing";
        co_return;
    }
    // This run holds the flag from here on; a stuck run it replaces keeps working until it has
    // stopped, and this one waits for that before it touches anything.
    const auto run = std::make_shared<SyncRun>(now);
    m_run = run;
    resetRows();
    setSyncing(true);
    const std::shared_ptr<bool> alive = m_alive;
    struct Ending {
        std::shared_ptr<SyncRun> run;
        ~Ending() { run->end(); }
    } const ending {run};
    // Ends this run's hold on the flag unless a later run took it over as stuck.
    auto release = [this, run, alive] {
        if (*alive && m_run == run) {
            m_run.reset();
            setSyncing(false);
        }
    };
    // A run told to stop keeps what it applied and leaves the rest to the run that replaced it.
    auto stopped = [&] {
        qCWarning(syncLog).noquote() << u"⏹ syncAll stopped — uid %1… is synchronised by a new run"_s.arg(
            userID.left(8));
        m_store.saveLocal();
        release();
        emit runFinished();
    };
    if (stuck) {
        co_await stuck->ended();
        if (!*alive)
            co_return;
        if (run->stopRequested()) {
            stopped();
            co_return;
        }
    }
    m_runUserID = userID;
    // A run that outlives its user (a sign-out, another sign-in) stops: the store now holds
    // another user's records, and nothing of this user's may be applied or saved over them.
    auto userChanged = [this, userID] {
        const std::optional<QString> now = m_client.sessionStore().userID();
        return !now || *now != userID;
    };
    auto abandon = [&] {
        qCWarning(syncLog).noquote() << u"⏹ syncAll stopped — uid %1… is no longer signed in"_s.arg(
            userID.left(8));
        release();
        emit runFinished();
    };
    // Whether the run ends here, because its user is gone or a new run took over; says so and lets
    // go of the flag. A gone user comes first: nothing may be saved over the next user's records.
    auto endsHere = [&] {
        if (userChanged()) {
            abandon();
            return true;
        }
        if (run->stopRequested()) {
            stopped();
            return true;
        }
        return false;
    };

    const bool resolvedNow = m_store.accountID().isEmpty();
    if (resolvedNow)
        co_await m_store.resolveAccount();
    if (!*alive)
        co_return;
    if (endsHere())
        co_return;
    if (m_store.accountID().isEmpty()) {
        qCCritical(syncLog).noquote() << "❌ syncAll skipped — no resolved accountID yet";
        const QString why = u"Couldn't determine your account — try Sync Now again, or sign out and back in."_s;
        setSyncError(why, why);
        release();
        co_return;
    }
    m_currentAccountID = m_store.accountID();

    // A session that cannot be refreshed must not run the steps: replies to an unauthenticated
    // caller would read as an empty account.
    if (m_client.isTokenExpired()) {
        try {
            co_await m_client.refreshSession();
            qCInfo(syncLog).noquote() << "🔑 Token refreshed";
        } catch (...) {
            const QString why = syncErrorDescription(std::current_exception());
            if (!*alive)
                co_return;
            qCWarning(syncLog).noquote() << u"⚠️ Token refresh failed: "_s + why;
            setSyncError(u"Token refresh failed: "_s + why, refreshFailureText(std::current_exception()));
            release();
            emit runFinished();
            co_return;
        }
        if (!*alive)
            co_return;
        if (endsHere())
            co_return;
    }

    // The member list is read again at every run once the account is known (a first resolution
    // has just read it): a promotion or demotion made elsewhere reaches the screens in this run,
    // and a user the account no longer counts in reads nothing of it (the rows a non-member is
    // shown are none, which would read as every record deleted).
    if (!resolvedNow) {
        const SyncStore::Membership membership = co_await m_store.refreshMembership();
        if (!*alive)
            co_return;
        if (endsHere())
            co_return;
        if (membership == SyncStore::Membership::ended) {
            qCWarning(syncLog).noquote()
                << "⏹ syncAll skipped — the signed-in user is no longer a member of the account";
            setSyncError(u"membership: the account's members no longer include the signed-in user"_s,
                UserSentences::membershipEnded());
            release();
            emit runFinished();
            co_return;
        }
    }

    setSyncError(std::nullopt, std::nullopt);
    qCInfo(syncLog).noquote() << u"☁️ syncAll starting for uid: %1..."_s.arg(userID.left(8));

    Problems problems;
    try {
        co_await m_store.retryPendingWork();
    } catch (...) {
        const QString why = syncErrorDescription(std::current_exception());
        qCWarning(syncLog).noquote() << u"⚠️ Pending uploads and deletions: "_s + why;
        problems.lines.append(u"Pending uploads: "_s + why);
        const UserSentences::Failure failure = UserSentences::classify(std::current_exception());
        problems.shown.append(UserSentences::uploadsNotSent(failure));
        problems.connection = problems.connection || UserSentences::isAboutTheConnection(failure);
    }
    if (!*alive)
        co_return;
    const QList<std::pair<QString, StepFn>> steps = SyncSteps::table(*this, userID);
    for (const auto &[label, step] : steps) {
        if (endsHere())
            co_return;
        co_await runStep(label, step, problems, run);
        if (!*alive)
            co_return;
        run->progressed();
        if (!userChanged())
            m_store.saveLargePull();
    }
    if (endsHere())
        co_return;

    m_store.saveLocal();
    if (!problems.isEmpty()) {
        setSyncError(problems);
        if (!problems.undone.isEmpty())
            emit changesUndone(problems.undone);
    } else {
        m_lastSyncDate = QDateTime::currentDateTimeUtc();
        emit lastSyncDateChanged();
        qCInfo(syncLog).noquote() << "✅ Sync complete";
    }
    queueGuestPhotoDownloads();
    release();
    emit runFinished();
}

// The guest photos are the store's own downloads; they start after the run has returned.
void SyncManager::queueGuestPhotoDownloads()
{
    const std::shared_ptr<bool> alive = m_alive;
    QTimer::singleShot(0, this, [this, alive] {
        if (*alive)
            m_store.downloadMissingGuestPhotos();
    });
}

// The race of one step against its time-out. The step runs on; once the time-out has fired it is
// marked cancelled and stops at its next resumption without touching the store.
QCoro::Task<> SyncManager::runStep(QString label, StepFn step, Problems &problems, std::shared_ptr<SyncRun> run)
{
    auto context = std::make_shared<SyncStepContext>();
    context->pageRows = m_pageRows;
    const std::shared_ptr<bool> alive = m_alive;
    context->progress = [this, alive, weak = std::weak_ptr<SyncRun>(run)](qsizetype wanted, qsizetype received) {
        // A step cut off, or outlived by its run, counts no more.
        if (!*alive || !m_isSyncing || !m_run || m_run != weak.lock())
            return;
        m_rowsWanted += wanted;
        m_rowsReceived = std::min(m_rowsWanted, m_rowsReceived + received);
        emit rowsProgressed();
    };
    context->userChanged = [this, user = m_runUserID] {
        const std::optional<QString> now = m_client.sessionStore().userID();
        return !now || *now != user;
    };
    context->onAnswer = [weak = std::weak_ptr<SyncRun>(run)] {
        if (const std::shared_ptr<SyncRun> held = weak.lock())
            held->progressed();
    };
    if (m_stepHook) {
        auto hook = m_stepHook;
        auto inner = std::move(step);
        step = [hook, inner, label](std::shared_ptr<SyncStepContext> ctx) -> QCoro::Task<> {
            co_await hook(label);
            ctx->check();
            co_await inner(ctx);
        };
    }
    run->setStep(context);
    driveStep(step, context); // runs on by itself; `context` tells us when it ends
    std::exception_ptr error;
    co_await context->firstOf(m_stepTimeout);
    run->setStep(nullptr);
    // What the step put back is said whatever became of the rest of it.
    for (const QString &sentence : std::as_const(context->undone)) {
        problems.lines.append(label + u": "_s + sentence);
        problems.undone.append(sentence);
    }
    if (!context->done) {
        context->cancelled = true;
        // Told to stop (a new run replaces this one): given up, not failed.
        if (run->stopRequested())
            co_return;
        error = std::make_exception_ptr(SyncTimeoutError(label, durationText(m_stepTimeout)));
    }
    if (!error && context->done)
        error = context->error;

    if (!error) {
        emit stepFinished(label, QString());
        co_return;
    }
    const QString key = label + u':' + syncErrorTypeName(error);
    const QString description = syncErrorDescription(error);
    const bool decoding = isSyncDecodingError(error);
    if (!decoding || !m_loggedDecodingFailures.contains(key)) {
        if (decoding)
            m_loggedDecodingFailures.insert(key);
        qCWarning(syncLog).noquote() << u"❌ Sync %1: %2 (%3)"_s.arg(label, description, syncErrorTypeName(error));
    }
    const QString line = label + u": "_s + description;
    problems.lines.append(line);
    problems.shown += shownFailure(label, error, &problems.connection);
    emit stepFinished(label, line);
}

void SyncManager::startDownload(std::function<QCoro::Task<>()> work)
{
    ++m_pendingDownloads;
    const std::shared_ptr<bool> alive = m_alive;
    QCoro::connect(work(), this, [this, alive] {
        if (!*alive)
            return;
        if (--m_pendingDownloads == 0)
            emit downloadsIdle();
    });
}

bool isServerRefusal(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SBError &e) {
        return e.isServerError();
    } catch (...) {
    }
    return false;
}

bool isRowRefusal(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SBError &e) {
        const int code = e.code();
        return e.isServerError() && code >= 400 && code < 500 && code != 401 && code != 408 && code != 429;
    } catch (...) {
    }
    return false;
}
