#pragma once

#include "model/CrewBoardPost.h"
#include "model/JsonCoding.h"
#include "model/Result.h"
#include "model/SBCrewBoardPostRow.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <QCoroTask>

#include <memory>

class JsonWriter;
class SupabaseClient;

// One crew member's acknowledgement of a board post, the row of "crew_board_acknowledgments"
// (post_id, user_id, account_id; all texts).
struct CrewBoardAckRow {
    QString postId; // upper-case UUID text
    QString userId;
    QString accountId;

    void toJSON(JsonWriter &writer) const;
    static Result<CrewBoardAckRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());
    friend bool operator==(const CrewBoardAckRow &, const CrewBoardAckRow &) = default;
};

// The crew board's requests. The board talks to the cloud directly (no local copy, no sync run);
// this seam lets its tests answer in place of a server.
class CrewBoardCloud {
public:
    static inline const QString postsTable = QStringLiteral("crew_board_posts");
    static inline const QString acknowledgmentsTable = QStringLiteral("crew_board_acknowledgments");

    virtual ~CrewBoardCloud() = default;
    virtual QCoro::Task<QList<SBCrewBoardPostRow>> selectPosts(QString query) = 0;
    virtual QCoro::Task<QList<CrewBoardAckRow>> selectAcknowledgments(QString query) = 0;
    virtual QCoro::Task<> upsertPost(SBCrewBoardPostRow row) = 0;
    virtual QCoro::Task<> upsertAcknowledgment(CrewBoardAckRow row) = 0;
    virtual QCoro::Task<> deletePost(QUuid id) = 0;

    // Over SupabaseClient::shared(), unless a test replaced it.
    static CrewBoardCloud &shared();
    // Over one client (a second signed-in member in the end-to-end tests).
    static std::unique_ptr<CrewBoardCloud> over(SupabaseClient &client);
    static void setShared(std::unique_ptr<CrewBoardCloud> cloud);
};

// True when `userID` is among the post's acknowledgements; ids compare without regard to case.
bool isAcknowledgedBy(const CrewBoardPost &post, const QString &userID);
// True when `a` and `b` name the same user (ids compare without regard to case); never for empty ids.
bool sameUser(const QString &a, const QString &b);

// The posts of the rows without those expired before `now`, each with the user ids of its
// acknowledgement rows (once each, in row order).
QList<CrewBoardPost> crewBoardPosts(
    const QList<SBCrewBoardPostRow> &rows, const QList<CrewBoardAckRow> &acknowledgments, const QDateTime &now);

// The account's active posts with their acknowledgements, as the crew board and the home
// dashboard show them. Throws what the client throws; nothing is applied from half a load.
QCoro::Task<QList<CrewBoardPost>> loadCrewBoard(CrewBoardCloud &cloud, QString accountID);
