/*
 * Reads an account's crew board from the cloud and joins its posts with their acknowledgments.
 * loadCrewBoard fetches both row sets through the CrewBoardCloud interface and hands them to
 * crewBoardPosts, which needs no cloud and takes the time as an argument. The default
 * implementation passes each request to a SupabaseClient; setShared can put another one in its
 * place.
 */
#include "store/CrewBoardLoad.h"

#include "cloud/SupabaseClient.h"
#include "model/Clock.h"
#include "model/JsonReader.h"
#include "model/JsonWriter.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

void CrewBoardAckRow::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("postId"_L1, postId);
    w.field("userId"_L1, userId);
    w.field("accountId"_L1, accountId);
    w.endObject();
}

Result<CrewBoardAckRow> CrewBoardAckRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    CrewBoardAckRow row;
    row.postId = r.text("postId"_L1);
    row.userId = r.text("userId"_L1);
    row.accountId = r.text("accountId"_L1);
    // The reader keeps the failure, so one check after all the fields is enough, and a half-read
    // row is never returned.
    if (r.failed())
        return r.error();
    return row;
}

namespace {

class SupabaseCrewBoardCloud final : public CrewBoardCloud {
public:
    // `client` null: the shared client, looked up at each request.
    explicit SupabaseCrewBoardCloud(SupabaseClient *client = nullptr) : m_client(client) { }

    QCoro::Task<QList<SBCrewBoardPostRow>> selectPosts(QString query) override
    {
        co_return co_await client().select<SBCrewBoardPostRow>(postsTable, query);
    }
    QCoro::Task<QList<CrewBoardAckRow>> selectAcknowledgments(QString query) override
    {
        co_return co_await client().select<CrewBoardAckRow>(acknowledgmentsTable, query);
    }
    QCoro::Task<> upsertPost(SBCrewBoardPostRow row) override
    {
        co_await client().upsert(row, postsTable, true);
    }
    QCoro::Task<> upsertAcknowledgment(CrewBoardAckRow row) override
    {
        co_await client().upsert(row, acknowledgmentsTable, true);
    }
    QCoro::Task<> deletePost(QUuid id) override { co_await client().deleteRow(postsTable, id); }

private:
    // Looked up per request, so a cloud built without a client doesn't touch the shared one until
    // it is used.
    SupabaseClient &client() const { return m_client ? *m_client : SupabaseClient::shared(); }
    SupabaseClient *m_client;
};

std::unique_ptr<CrewBoardCloud> &sharedCloud()
{
    static std::unique_ptr<CrewBoardCloud> cloud;
    return cloud;
}

} // namespace

CrewBoardCloud &CrewBoardCloud::shared()
{
    std::unique_ptr<CrewBoardCloud> &cloud = sharedCloud();
    // Also builds the default again after setShared was given null.
    if (!cloud)
        cloud = std::make_unique<SupabaseCrewBoardCloud>();
    return *cloud;
}

std::unique_ptr<CrewBoardCloud> CrewBoardCloud::over(SupabaseClient &client)
{
    return std::make_unique<SupabaseCrewBoardCloud>(&client);
}

void CrewBoardCloud::setShared(std::unique_ptr<CrewBoardCloud> cloud)
{
    // Destroys the cloud held before, so references got earlier from shared() must no longer be in
    // use.
    sharedCloud() = std::move(cloud);
}

bool sameUser(const QString &a, const QString &b)
{
    // An empty id matches nobody, not even another empty id.
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isAcknowledgedBy(const CrewBoardPost &post, const QString &userID)
{
    return std::any_of(post.acknowledgments.cbegin(), post.acknowledgments.cend(),
        [&userID](const QString &id) { return sameUser(id, userID); });
}

QList<CrewBoardPost> crewBoardPosts(
    const QList<SBCrewBoardPostRow> &rows, const QList<CrewBoardAckRow> &acknowledgments, const QDateTime &now)
{
    // Post ids come back in whatever case the server keeps them; key them as UUIDs.
    QHash<QUuid, QStringList> byPost;
    for (const CrewBoardAckRow &ack : acknowledgments) {
        const QUuid postID = QUuid::fromString(ack.postId);
        if (postID.isNull() || ack.userId.isEmpty())
            continue;
        QStringList &users = byPost[postID];
        // A user counts once per post: acknowledgments by "AB1" and "ab1" leave one entry, in the
        // spelling that came first.
        if (std::none_of(users.cbegin(), users.cend(), [&ack](const QString &id) { return sameUser(id, ack.userId); }))
            users.append(ack.userId);
    }
    QList<CrewBoardPost> posts;
    posts.reserve(rows.size());
    for (const SBCrewBoardPostRow &row : rows) {
        CrewBoardPost post = CrewBoardPost::fromRow(row);
        // A post expiring exactly now still shows, as does one without an expiry.
        if (post.expiresAt && *post.expiresAt < now)
            continue;
        // A post nobody acknowledged gets an empty list.
        post.acknowledgments = byPost.value(post.id);
        posts.append(std::move(post));
    }
    return posts;
}

QCoro::Task<QList<CrewBoardPost>> loadCrewBoard(CrewBoardCloud &cloud, QString accountID)
{
    const QString query = u"account_id=eq."_s + accountID;
    // The requests run one after the other. `cloud` is held by reference across both waits and
    // must outlive the task, while the account id is a copy of its own.
    const QList<SBCrewBoardPostRow> rows = co_await cloud.selectPosts(query);
    const QList<CrewBoardAckRow> acknowledgments = co_await cloud.selectAcknowledgments(query);
    co_return crewBoardPosts(rows, acknowledgments, Clock::now());
}
