/*
 * Drives CrewBoardState without a window and compares what its list shows, what the cloud received
 * and which signals came out. Tests build a CrewBoardFixture, get the state from board(), and set
 * failLoad, failWrites or holdWrites before the call that should meet them. Changes to the list
 * show at once while their requests are still under way, so loads are waited for with
 * QCoro::waitFor and the results of writes are polled with the QTRY macros. Held writes are
 * answered when release() is called.
 */
#include "CrewBoardFixture.h"
#include "features/crew_board/CrewBoardState.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Type = CrewBoardPost::PostType;

// The board's list against a cloud that answers, refuses or holds its requests.
class TestCrewBoardState : public QObject {
    Q_OBJECT

    static std::unique_ptr<CrewBoardState> board(CrewBoardFixture &f, QString userID = CrewBoardFixture::userID)
    {
        // The account is read from the store when the state asks for it, while the user ID is a
        // copy. The second lambda refers to the fixture, so the fixture must outlive the state:
        // declare it first in a test.
        return std::make_unique<CrewBoardState>(
            f.cloud, [userID] { return userID; }, [&f] { return f.store->accountID(); });
    }

private slots:
    void loadReadsPostsWithTheirAcknowledgements()
    {
        CrewBoardFixture f;
        CrewBoardPost notice = CrewBoardFixture::post(u"Muster drill"_s, Type::safetyNotice);
        notice.requiresAcknowledgment = true;
        const SBCrewBoardPostRow row = f.serve(notice);
        // The user's ID is served in upper case, so the acknowledge calls at the end stay silent
        // only if IDs are compared without case.
        f.cloud.acknowledgments = {{row.id, CrewBoardFixture::userID.toUpper(), CrewBoardFixture::accountID},
            {row.id, u"other"_s, CrewBoardFixture::accountID}};
        auto state = board(f);
        QSignalSpy loading(state.get(), &CrewBoardState::loadingChanged);
        QCoro::waitFor(state->loadPosts());
        // One load sends two requests, both limited to the account.
        QCOMPARE(f.cloud.queries, (QStringList {u"account_id=eq."_s + CrewBoardFixture::accountID,
                                      u"account_id=eq."_s + CrewBoardFixture::accountID}));
        QCOMPARE(state->posts().size(), 1);
        QCOMPARE(state->posts()[0].acknowledgments.size(), 2);
        // One signal for the start of the load and one for its end; a second start or a missing
        // end changes the count.
        QCOMPARE(loading.size(), 2);
        QVERIFY(!state->isLoading());

        // Acknowledged before the reload: nothing more is sent, whatever copy the caller holds.
        state->acknowledge(notice);
        state->acknowledge(state->posts()[0]);
        QVERIFY(f.cloud.upsertedAcknowledgments.isEmpty());
    }

    void failedLoadKeepsTheList()
    {
        CrewBoardFixture f;
        auto state = board(f);
        // setPosts fills the list without the cloud, which gives the failing load something it
        // could wrongly clear.
        state->setPosts({CrewBoardFixture::post(u"kept"_s)});
        f.cloud.failLoad = true;
        QCoro::waitFor(state->loadPosts());
        QCOMPARE(state->posts().size(), 1);
        QVERIFY(!state->isLoading());
    }

    void acknowledgingSendsOneRow()
    {
        CrewBoardFixture f;
        auto state = board(f);
        const CrewBoardPost todo = CrewBoardFixture::post(u"Polish the rails"_s, Type::todo);
        state->setPosts({todo});
        state->acknowledge(state->posts()[0]);
        state->acknowledge(state->posts()[0]);
        state->acknowledge(todo); // the caller's stale copy: the board's copy already lists the user
        QTRY_COMPARE(f.cloud.upsertedAcknowledgments.size(), 1);
        const CrewBoardAckRow sent = f.cloud.upsertedAcknowledgments[0];
        // The post's ID travels in upper case without braces, while the user's and the account's
        // IDs go out as they are.
        QCOMPARE(sent.postId, todo.id.toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(sent.userId, CrewBoardFixture::userID);
        QCOMPARE(sent.accountId, CrewBoardFixture::accountID);
        QCOMPARE(state->posts()[0].acknowledgments, QStringList {CrewBoardFixture::userID});
    }

    void refusedWritesAreUndoneAndReported_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("add") << u"add"_s;
        QTest::newRow("acknowledge") << u"acknowledge"_s;
        QTest::newRow("delete") << u"delete"_s;
    }
    void refusedWritesAreUndoneAndReported()
    {
        QFETCH(QString, operation);
        CrewBoardFixture f;
        auto state = board(f);
        const QList<CrewBoardPost> before {CrewBoardFixture::post(u"first"_s), CrewBoardFixture::post(u"second"_s, Type::todo)};
        state->setPosts(before);
        f.cloud.failWrites = true;
        // The refusal is held back so that the change can be seen on the board before it is
        // undone. Answered at once, the two states could not be told apart.
        f.cloud.holdWrites = true;
        QSignalSpy refused(state.get(), &CrewBoardState::notSaved);
        if (operation == u"add")
            state->addPost(CrewBoardFixture::post(u"new"_s));
        else if (operation == u"acknowledge")
            state->acknowledge(before[1]);
        else
            state->deletePost(before[1].id);
        QVERIFY(state->posts() != before); // the change shows at once
        f.cloud.release();
        QTRY_COMPARE(refused.size(), 1);
        // In plain words: the server's own text reaches no user.
        QCOMPARE(refused[0][0].toString(), u"Your role in this account does not allow this."_s);
        // Whole lists are compared: the added post must be gone, the acknowledgement taken off
        // again, and the deleted post back in its old place.
        QCOMPARE(state->posts(), before);
    }

    void writesInFlightSurviveALoad()
    {
        CrewBoardFixture f;
        const CrewBoardPost served = CrewBoardFixture::post(u"served"_s, Type::todo);
        const CrewBoardPost doomed = CrewBoardFixture::post(u"doomed"_s);
        f.serve(served);
        f.serve(doomed);
        auto state = board(f);
        QCoro::waitFor(state->loadPosts());

        // From here the cloud sits on three writes of different kinds: an added post, an
        // acknowledgement and a deletion. Both posts they touch came from the first load, so the
        // server's answer still contains the deleted one and lacks the acknowledgement.
        f.cloud.holdWrites = true;
        const CrewBoardPost added = CrewBoardFixture::post(u"added"_s, Type::agenda, 0);
        state->addPost(added);
        state->acknowledge(*state->find(served.id));
        state->deletePost(doomed.id);
        // The server has none of them yet; a load answered now must not hide them.
        QCoro::waitFor(state->loadPosts());
        QVERIFY(state->find(added.id));
        QVERIFY(!state->find(doomed.id));
        QCOMPARE(state->find(served.id)->acknowledgments, QStringList {CrewBoardFixture::userID});

        f.cloud.holdWrites = false;
        f.cloud.release();
        QTRY_COMPARE(f.cloud.deleted.size(), 1);
        // With the writes answered, another load must lead to the same board as the one made while
        // they were pending.
        QCoro::waitFor(state->loadPosts());
        QVERIFY(state->find(added.id));
        QVERIFY(!state->find(doomed.id));
        QCOMPARE(state->find(served.id)->acknowledgments, QStringList {CrewBoardFixture::userID});
    }

    void noAccountYetIsNotSaved()
    {
        CrewBoardFixture f;
        f.store->setAccountID(QString());
        auto state = board(f);
        QCoro::waitFor(state->loadPosts());
        QCOMPARE(f.cloud.queries.first(), u"account_id=eq."_s);
        f.cloud.failWrites = true; // the server refuses a post without an account
        QSignalSpy refused(state.get(), &CrewBoardState::notSaved);
        state->addPost(CrewBoardFixture::post(u"too early"_s));
        QTRY_COMPARE(refused.size(), 1);
        // The post was sent even without an account, and the refusal then took it off the list
        // again.
        QCOMPARE(f.cloud.upsertedPosts[0].accountId, QString());
        QVERIFY(state->posts().isEmpty());
    }
};

// No widget is involved, so a core application is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestCrewBoardState)
#include "tst_crew_board_state.moc"
