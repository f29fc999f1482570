#pragma once

#include "cloud/SBError.h"
#include "model/Clock.h"
#include "model/CrewBoardPost.h"
#include "store/CrewBoardLoad.h"
#include "store/support/StoreFixture.h"

#include <QCoroSignal>
#include <QDateTime>
#include <QObject>
#include <QTimeZone>

// A cloud that answers the crew board from memory. Writes can be held until release(), and the
// next write of a kind can be refused, so tests see what the board does while and after a request
// runs.
class FakeCrewBoardCloud final : public QObject, public CrewBoardCloud {
    Q_OBJECT
public:
    QList<SBCrewBoardPostRow> rows;
    QList<CrewBoardAckRow> acknowledgments;
    QStringList queries;
    QList<SBCrewBoardPostRow> upsertedPosts;
    QList<CrewBoardAckRow> upsertedAcknowledgments;
    QList<QUuid> deleted;
    bool failLoad = false;
    bool failWrites = false;
    bool holdWrites = false;

    void release() { emit released(); }

    QCoro::Task<QList<SBCrewBoardPostRow>> selectPosts(QString query) override
    {
        queries.append(query);
        if (failLoad)
            throw SBError::serverError(500, QStringLiteral("load refused"));
        // A copy: GCC 12 moves a member named in co_return.
        QList<SBCrewBoardPostRow> answer = rows;
        co_return answer;
    }
    QCoro::Task<QList<CrewBoardAckRow>> selectAcknowledgments(QString query) override
    {
        queries.append(query);
        QList<CrewBoardAckRow> answer = acknowledgments;
        co_return answer;
    }
    QCoro::Task<> upsertPost(SBCrewBoardPostRow row) override
    {
        co_await hold();
        upsertedPosts.append(row);
        refuseIfAsked();
        rows.append(row);
    }
    QCoro::Task<> upsertAcknowledgment(CrewBoardAckRow row) override
    {
        co_await hold();
        upsertedAcknowledgments.append(row);
        refuseIfAsked();
        acknowledgments.append(row);
    }
    QCoro::Task<> deletePost(QUuid id) override
    {
        co_await hold();
        deleted.append(id);
        refuseIfAsked();
        rows.removeIf([&id](const SBCrewBoardPostRow &row) { return QUuid::fromString(row.id) == id; });
    }

signals:
    void released();

private:
    QCoro::Task<> hold()
    {
        if (holdWrites)
            co_await qCoro(this, &FakeCrewBoardCloud::released);
    }
    void refuseIfAsked()
    {
        if (failWrites)
            throw SBError::serverError(403, QStringLiteral("new row violates row-level security policy"));
    }
};

// A store signed in as a crew member of one account, the clock fixed at noon UTC on 1 June 2026.
struct CrewBoardFixture : StoreFixture {
    static inline const QString userID = QStringLiteral("6f1c0a9e-0000-4000-8000-000000000001");
    static inline const QString accountID = QStringLiteral("a0000000-0000-4000-8000-00000000000a");
    static QDateTime fixedNow() { return QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC); }

    Clock::Override clock {fixedNow(), QTimeZone(QByteArrayLiteral("UTC"))};
    FakeCrewBoardCloud cloud;

    CrewBoardFixture() : StoreFixture(userID)
    {
        defaults->setString(QStringLiteral("sb_user_email"), QStringLiteral("ann@aurora.example"));
        store->setAccountID(accountID);
    }

    static CrewBoardPost post(const QString &title, CrewBoardPost::PostType type = CrewBoardPost::PostType::announcement,
        int minutesAgo = 10, bool pinned = false)
    {
        CrewBoardPost p;
        p.title = title;
        p.type = type;
        p.isPinned = pinned;
        p.userID = QStringLiteral("someone-else");
        p.authorName = QStringLiteral("Bo");
        p.createdAt = fixedNow().addSecs(-60 * minutesAgo);
        p.updatedAt = p.createdAt;
        return p;
    }

    // Puts the post on the server, as another member would have.
    SBCrewBoardPostRow serve(const CrewBoardPost &p)
    {
        SBCrewBoardPostRow row = p.toRow(accountID);
        cloud.rows.append(row);
        return row;
    }
};
