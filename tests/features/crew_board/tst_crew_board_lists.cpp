/*
 * Checks the rules that turn stored posts into what the board lists: filter, order, expiry,
 * sections, age text, names and the merging of acknowledgement rows. Posts are built in memory and
 * measured against one fixed time, and results are mostly compared as lists of titles, so a wrong
 * order fails as surely as a wrong member.
 */
#include "features/crew_board/CrewBoardLists.h"
#include "store/CrewBoardLoad.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Type = CrewBoardPost::PostType;

namespace {

// Passed wherever a time is needed, so no result depends on the machine's clock.
const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);

// A larger minutesAgo means an older post: 180 gives a createdAt of 09:00. No expiry is set, so
// tests of expiry add their own.
CrewBoardPost post(const QString &title, Type type, int minutesAgo = 10, bool pinned = false)
{
    CrewBoardPost p;
    p.title = title;
    p.type = type;
    p.isPinned = pinned;
    p.createdAt = now.addSecs(-60 * minutesAgo);
    return p;
}

QStringList titles(const QList<CrewBoardPost> &posts)
{
    QStringList out;
    for (const CrewBoardPost &p : posts)
        out.append(p.title);
    return out;
}

// One post of every type, each created a minute apart (the announcement newest).
QList<CrewBoardPost> everyType()
{
    QList<CrewBoardPost> posts;
    int minutes = 1;
    // Each title is its type's raw value, and age grows with the order of allCases, so newest
    // first is also the order of this list. The expected lists in the filter and section tests
    // rely on that.
    for (Type type : allCases<Type>())
        posts.append(post(rawValue(type), type, minutes++));
    return posts;
}

} // namespace

class TestCrewBoardLists : public QObject {
    Q_OBJECT
private slots:
    void filtersSelectTheirTypes_data()
    {
        QTest::addColumn<BoardFilter>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all") << BoardFilter::all << titles(everyType());
        QTest::newRow("announcements, no safety notice")
            << BoardFilter::announcements << QStringList {u"Announcement"_s, u"Birthday / Event"_s};
        QTest::newRow("tasks") << BoardFilter::tasks << QStringList {u"To-Do"_s, u"Checklist"_s};
        QTest::newRow("requests") << BoardFilter::requests << QStringList {u"Provisioning"_s, u"Guest Request"_s};
        QTest::newRow("reminders")
            << BoardFilter::reminders << QStringList {u"Daily Agenda"_s, u"Watch Note"_s, u"Docking Note"_s};
        QTest::newRow("safety") << BoardFilter::safety << QStringList {u"Safety Notice"_s};
        // everyType() leaves isPinned false throughout, so this filter has nothing to pick.
        QTest::newRow("pinned, none pinned") << BoardFilter::pinned << QStringList {};
    }
    void filtersSelectTheirTypes()
    {
        QFETCH(BoardFilter, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(titles(CrewBoardLists::filteredPosts(everyType(), filter, now)), expected);
    }

    void boardOrderPutsPinnedFirstThenNewest()
    {
        // The input is out of order on purpose. Pinned posts come out by age 5, 300, then the rest
        // by 1, 20, 20, 50. The two posts of equal age keep their input order, A before B, which
        // calls for a stable sort.
        const QList<CrewBoardPost> posts {post(u"old pinned"_s, Type::todo, 300, true), post(u"new"_s, Type::agenda, 1),
            post(u"new pinned"_s, Type::safetyNotice, 5, true), post(u"older"_s, Type::announcement, 50),
            post(u"same time A"_s, Type::announcement, 20), post(u"same time B"_s, Type::announcement, 20)};
        QCOMPARE(titles(CrewBoardLists::filteredPosts(posts, BoardFilter::all, now)),
            (QStringList {u"new pinned"_s, u"old pinned"_s, u"new"_s, u"same time A"_s, u"same time B"_s, u"older"_s}));
        QCOMPARE(titles(CrewBoardLists::filteredPosts(posts, BoardFilter::pinned, now)),
            (QStringList {u"new pinned"_s, u"old pinned"_s}));
    }

    void expiredPostsLeaveEveryList()
    {
        CrewBoardPost gone = post(u"gone"_s, Type::announcement);
        gone.expiresAt = now.addSecs(-1);
        CrewBoardPost lastInstant = post(u"last instant"_s, Type::announcement);
        // The expiry instant itself still counts as active: a post expiring at now stays, and one
        // that expired a second earlier goes. Asking again with now plus one second drops this one
        // too.
        lastInstant.expiresAt = now;
        const QList<CrewBoardPost> posts {gone, lastInstant, post(u"forever"_s, Type::announcement)};
        QCOMPARE(titles(CrewBoardLists::activePosts(posts, now)), (QStringList {u"last instant"_s, u"forever"_s}));
        QCOMPARE(titles(CrewBoardLists::filteredPosts(posts, BoardFilter::all, now.addSecs(1))),
            QStringList {u"forever"_s});

        // A load drops what expired before it.
        const QList<CrewBoardPost> loaded = crewBoardPosts({gone.toRow(u"acct"_s), lastInstant.toRow(u"acct"_s)}, {}, now);
        QCOMPARE(titles(loaded), QStringList {u"last instant"_s});
    }

    void sectionsCollectTheirTypes()
    {
        // Sections are not a partition: the safety notice is expected under both Announcements and
        // Safety & Notices.
        const QList<BoardSection> sections
            = CrewBoardLists::sections(CrewBoardLists::filteredPosts(everyType(), BoardFilter::all, now));
        QStringList names;
        // One string per section lets a single comparison cover section order, section titles,
        // members and their order.
        for (const BoardSection &section : sections)
            names.append(section.title + u": "_s + titles(section.posts).join(u", "_s));
        QCOMPARE(names,
            (QStringList {u"Announcements: Announcement, Safety Notice, Birthday / Event"_s,
                u"Today's Schedule: Daily Agenda"_s, u"Tasks & Reminders: To-Do, Checklist"_s,
                u"Requests: Provisioning, Guest Request"_s, u"Safety & Notices: Safety Notice"_s,
                u"Watch Notes: Watch Note"_s, u"Docking Notes: Docking Note"_s}));
    }

    void scheduleListsOldestFirstWhateverThePin()
    {
        const QList<CrewBoardPost> posts {post(u"09:00 briefing"_s, Type::agenda, 180), post(u"pinned, last"_s, Type::agenda, 1, true),
            post(u"10:00 drill"_s, Type::agenda, 120)};
        // The filter hands over pinned first, then newest: ages 1, 120, 180. The schedule section
        // has to sort again to get 180, 120, 1.
        const QList<BoardSection> sections
            = CrewBoardLists::sections(CrewBoardLists::filteredPosts(posts, BoardFilter::reminders, now));
        // Index 1 is Today's Schedule and 2 is Tasks & Reminders. Sections without posts are still
        // returned, which keeps these positions fixed.
        QCOMPARE(titles(sections[1].posts), (QStringList {u"09:00 briefing"_s, u"10:00 drill"_s, u"pinned, last"_s}));
        QVERIFY(sections[2].posts.isEmpty()); // "Tasks & Reminders" takes no reminders
    }

    void relativeAge_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("expected");
        QTest::newRow("59 s") << qint64(59) << u"0m ago"_s;
        // Ages are cut to whole units, not rounded: 3599 s is 59 full minutes and 86340 s is 23
        // full hours. Days are the largest unit expected here.
        QTest::newRow("59 min 59 s") << qint64(3599) << u"59m ago"_s;
        QTest::newRow("1 h") << qint64(3600) << u"1h ago"_s;
        QTest::newRow("23 h 59 min") << qint64(86340) << u"23h ago"_s;
        QTest::newRow("1 d") << qint64(86400) << u"1d ago"_s;
        QTest::newRow("9 d 23 h") << qint64(9 * 86400 + 23 * 3600) << u"9d ago"_s;
        // Times ahead of now, as from a device whose clock runs fast, are cut toward zero: -90 /
        // 60 gives -1 and -30 / 60 gives 0. Rounding down would give -2 and -1.
        QTest::newRow("90 s ahead") << qint64(-90) << u"-1m ago"_s;
        QTest::newRow("30 s ahead") << qint64(-30) << u"0m ago"_s;
    }
    void relativeAge()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, expected);
        QCOMPARE(CrewBoardLists::relativeAge(now.addSecs(-secondsAgo), now), expected);
    }

    void authorAndTitleRules()
    {
        QCOMPARE(CrewBoardLists::authorName(std::nullopt), u"Crew"_s);
        QCOMPARE(CrewBoardLists::authorName(u"ann@aurora.example"_s), u"ann"_s);
        // "Crew" stands in only for a missing address. One with nothing before the at sign gives
        // an empty name.
        QCOMPARE(CrewBoardLists::authorName(u"@aurora.example"_s), QString());
        QCOMPARE(CrewBoardLists::authorName(u"no-at-sign"_s), u"no-at-sign"_s);
        // Tabs and the no-break space count as blank, so a text made only of these is no text.
        QVERIFY(!CrewBoardLists::hasText(u" \t\u00a0 "_s));
        QVERIFY(CrewBoardLists::hasText(u"  Fuel  "_s));
        QVERIFY(CrewBoardLists::hasText(u"\n"_s)); // line breaks are not white space here

        // With an empty title the heading falls back to the body.
        CrewBoardPost bodyOnly = post(QString(), Type::todo);
        bodyOnly.body = u"Restock the galley"_s;
        QCOMPARE(CrewBoardLists::heading(bodyOnly), u"Restock the galley"_s);
    }

    void acknowledgementsCompareUserIdsWithoutCase()
    {
        CrewBoardPost p = post(u"Drill"_s, Type::safetyNotice);
        p.acknowledgments = {u"6F1C0A9E-0000-4000-8000-000000000001"_s};
        QVERIFY(isAcknowledgedBy(p, u"6f1c0a9e-0000-4000-8000-000000000001"_s));
        // An empty id matches nobody, not even another empty id, so a missing user is never taken
        // for an author or an acknowledger.
        QVERIFY(!isAcknowledgedBy(p, QString()));
        QVERIFY(!sameUser(QString(), QString()));

        // Rows of one post are merged once per user, whatever the case of the ids.
        const SBCrewBoardPostRow row = p.toRow(u"acct"_s);
        // The first two rows are one user in two spellings, and the first spelling, u-1, is kept.
        // The lower-cased post id must still find its post. The row whose post id is no UUID is
        // passed over without failing the load, leaving u-1 and u-2.
        const QList<CrewBoardPost> loaded = crewBoardPosts({row},
            {{row.id.toLower(), u"u-1"_s, u"acct"_s}, {row.id, u"U-1"_s, u"acct"_s}, {row.id, u"u-2"_s, u"acct"_s},
                {u"not a uuid"_s, u"u-3"_s, u"acct"_s}},
            now);
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded[0].acknowledgments, (QStringList {u"u-1"_s, u"u-2"_s}));
    }
};

// Runs without a GUI application, so tests added here cannot create widgets.
QTEST_GUILESS_MAIN(TestCrewBoardLists)
#include "tst_crew_board_lists.moc"
