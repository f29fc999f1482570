/*
 * Runs the board's writes and loads side by side over one list of posts. addPost(), acknowledge()
 * and deletePost() each build a Pending, apply() it, announce the change and hand it to send(),
 * which keeps it in m_pending until the cloud answers. loadPosts() replaces the list and replays
 * m_pending over it, so apply() has to tolerate a change the list already holds. Both coroutines
 * check after their awaits that the object still exists before touching its members.
 */
#include "features/crew_board/CrewBoardState.h"

#include "cloud/UserSentences.h"
#include "model/JsonCoding.h"
#include "store/CloudErrorText.h"
#include "store/CrewBoardLoad.h"

#include <QPointer>

CrewBoardState::CrewBoardState(CrewBoardCloud &cloud, std::function<QString()> userID,
    std::function<QString()> accountID, QObject *parent)
    : QObject(parent), m_cloud(cloud), m_userID(std::move(userID)), m_accountID(std::move(accountID))
{
}

const CrewBoardPost *CrewBoardState::find(const QUuid &id) const
{
    for (const CrewBoardPost &post : m_posts) {
        if (post.id == id)
            return &post;
    }
    return nullptr;
}

void CrewBoardState::setPosts(QList<CrewBoardPost> posts)
{
    m_posts = std::move(posts);
    emit postsChanged();
}

QCoro::Task<> CrewBoardState::loadPosts()
{
    QPointer<CrewBoardState> guard(this);
    const quint64 generation = ++m_loadGeneration;
    // Overlapping loads are counted, so loadingChanged(true) comes with the first to start and
    // loadingChanged(false) with the last to end.
    if (m_loadsRunning++ == 0)
        emit loadingChanged(true);
    const QString accountID = m_accountID();
    std::optional<QList<CrewBoardPost>> loaded;
    try {
        CrewBoardCloud &cloud = m_cloud;
        loaded = co_await loadCrewBoard(cloud, accountID);
    } catch (const std::exception &) {
        // A failed load keeps what the board shows.
    }
    if (!guard)
        co_return;
    // Only the latest load's answer is applied; an older one may predate a write it would undo.
    if (loaded && generation == m_loadGeneration) {
        m_posts = std::move(*loaded);
        for (const Pending &pending : std::as_const(m_pending))
            apply(pending);
        emit postsChanged();
    }
    if (--m_loadsRunning == 0)
        emit loadingChanged(false);
}

void CrewBoardState::addPost(const CrewBoardPost &post)
{
    Pending pending {Pending::Kind::add, post, {}, 0, m_nextToken++};
    apply(pending);
    emit postsChanged();
    send(std::move(pending));
}

void CrewBoardState::acknowledge(const CrewBoardPost &post)
{
    const QString userID = m_userID();
    if (isAcknowledgedBy(post, userID))
        return;
    if (const CrewBoardPost *current = find(post.id); current && isAcknowledgedBy(*current, userID))
        return;
    // The post is copied before apply() changes the list, since `post` may refer to an element of
    // it.
    Pending pending {Pending::Kind::acknowledge, post, userID, 0, m_nextToken++};
    apply(pending);
    emit postsChanged();
    send(std::move(pending));
}

void CrewBoardState::deletePost(const QUuid &id)
{
    const CrewBoardPost *current = find(id);
    if (!current)
        return;
    // `current` points into m_posts and no longer holds once apply() removes the post, so the copy
    // and the index are taken first. The index is the distance from the start of the list, kept
    // for undo().
    Pending pending {Pending::Kind::remove, *current, {}, static_cast<int>(current - m_posts.constData()),
        m_nextToken++};
    apply(pending);
    emit postsChanged();
    send(std::move(pending));
}

void CrewBoardState::apply(const Pending &pending)
{
    switch (pending.kind) {
    case Pending::Kind::add:
        // A load may already bring the post that is still being sent; adding it again would list
        // it twice.
        if (!find(pending.post.id))
            m_posts.prepend(pending.post);
        break;
    case Pending::Kind::acknowledge:
        for (CrewBoardPost &post : m_posts) {
            if (post.id == pending.post.id && !isAcknowledgedBy(post, pending.userID))
                post.acknowledgments.append(pending.userID);
        }
        break;
    case Pending::Kind::remove:
        m_posts.removeIf([&pending](const CrewBoardPost &post) { return post.id == pending.post.id; });
        break;
    }
}

void CrewBoardState::undo(const Pending &pending)
{
    switch (pending.kind) {
    case Pending::Kind::add:
        m_posts.removeIf([&pending](const CrewBoardPost &post) { return post.id == pending.post.id; });
        break;
    case Pending::Kind::acknowledge:
        for (CrewBoardPost &post : m_posts) {
            if (post.id == pending.post.id)
                post.acknowledgments.removeIf([&pending](const QString &id) { return sameUser(id, pending.userID); });
        }
        break;
    case Pending::Kind::remove:
        // A load may have brought the post back already. The index is clamped because the list may
        // have shrunk: index 5 in a list of 3 puts the post at the end.
        if (!find(pending.post.id))
            m_posts.insert(std::clamp(pending.index, 0, static_cast<int>(m_posts.size())), pending.post);
        break;
    }
}

void CrewBoardState::finish(quint64 token)
{
    m_pending.removeIf([token](const Pending &p) { return p.token == token; });
}

QCoro::Task<> CrewBoardState::send(Pending pending)
{
    QPointer<CrewBoardState> guard(this);
    // This runs before the first suspension, so the write is on record by the time the caller goes
    // on, and a load answering meanwhile replays it.
    m_pending.append(pending);
    CrewBoardCloud &cloud = m_cloud;
    const QString accountID = m_accountID();
    // Having a value is what decides about the undo, not whether the sentence in it has any text.
    std::optional<QString> failure;
    try {
        switch (pending.kind) {
        case Pending::Kind::add: {
            const SBCrewBoardPostRow row = pending.post.toRow(accountID);
            co_await cloud.upsertPost(row);
            break;
        }
        case Pending::Kind::acknowledge: {
            const CrewBoardAckRow row {JsonValues::uuidText(pending.post.id), pending.userID, accountID};
            co_await cloud.upsertAcknowledgment(row);
            break;
        }
        case Pending::Kind::remove: {
            const QUuid id = pending.post.id;
            co_await cloud.deletePost(id);
            break;
        }
        }
    } catch (const std::exception &error) {
        failure = UserSentences::of(error);
        qInfo().noquote() << QStringLiteral("❌ crew board: ") + cloudErrorText(error);
    }
    if (!guard)
        co_return;
    // The write leaves m_pending whether it succeeded or failed; a refused one left there would
    // come back with the next load.
    finish(pending.token);
    if (failure) {
        undo(pending);
        emit postsChanged();
        emit notSaved(*failure);
    }
}
