// The crew board and the calendar at fleet size: the board's sections over 10,000 posts, a month's
// by-day indexes over 20,000 tasks, 5,000 events and 2,000 people, the iCalendar file of 20,000
// due tasks and the board PDF of 5,000 posts. Reports the medians of a few runs; it never fails on
// time.
#include "BenchHeadless.h"
#include "BenchTiming.h"
#include "app/export/PDFTableExporter.h"
#include "features/calendar/CalendarItems.h"
#include "features/calendar/ICalendarExport.h"
#include "features/crew_board/CrewBoardLists.h"
#include "features/crew_board/CrewBoardPDF.h"
#include "model/Clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every generated date counts from this one instant, and the same value goes to the board filter,
// the index build and both exports, so the share of past, current and expired entries does not
// drift with the day the bench is run.
const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);

// The target is only text printed beside the figure; nothing compares the two.
void report(const char *what, double ms, const char *target)
{
    // A label longer than 58 characters is not cut, it only pushes its own row to the right.
    std::printf("%-58s %9.2f ms   (target %s)\n", what, ms, target);
}

QList<CrewBoardPost> posts(int count)
{
    // The generator restarts from the same seed on each call, and the draws for a post do not
    // depend on count, so posts(5000) has the same content as the first 5,000 of posts(10000).
    // Adding or reordering a draw changes the posts after it.
    QRandomGenerator rng(7);
    const auto types = allCases<CrewBoardPost::PostType>();
    QList<CrewBoardPost> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        CrewBoardPost post;
        post.type = types[rng.bounded(int(types.size()))];
        post.title = u"Notice %1: check the tender fuel before the guests go ashore"_s.arg(i);
        post.body = i % 3 ? u"Deck crew to confirm on the radio, channel 9."_s : QString();
        post.authorName = u"Ann"_s;
        post.isPinned = i % 17 == 0;
        // Between zero and just under 30 days before now, so no post is created in the future.
        post.createdAt = now.addSecs(-qint64(rng.bounded(30 * 86400)));
        // Every eleventh post expires within 100,000 seconds (about 28 hours) either side of now:
        // a draw of 40,000 gives an expiry 60,000 seconds ago, one of 150,000 gives 50,000 seconds
        // ahead. The filter therefore meets both expired and live posts.
        if (i % 11 == 0)
            post.expiresAt = now.addSecs(qint64(rng.bounded(200000)) - 100000);
        list.append(post);
    }
    return list;
}

CalendarSources calendarSources()
{
    QRandomGenerator rng(5);
    CalendarSources sources;
    const QUuid vessel = QUuid::createUuid();
    sources.vesselID = vessel;
    // Any hour source reads 1,000, the middle of the 900 to 1,099 range given to tasks due by
    // engine hours, so those fall on both sides of the reading.
    sources.hours = [](HourSource) { return 1000.0; };
    for (int i = 0; i < 20000; ++i) {
        MaintenanceTask task;
        // Every fourth task gets a vessel ID of its own, leaving 15,000 of the 20,000 on the
        // vessel the sources name.
        task.vesselID = i % 4 ? vessel : QUuid::createUuid();
        task.title = u"Task %1"_s.arg(i);
        // Up to 200 days either side of now, from mid-November 2025 to mid-December 2026, so some
        // tasks lie outside the year being indexed.
        task.dueDate = now.addSecs(qint64(rng.bounded(400 * 86400)) - 200 * 86400);
        if (i % 5 == 0)
            task.dueAtEngineHours = 900 + rng.bounded(200);
        sources.tasks.append(task);
    }
    for (int i = 0; i < 5000; ++i) {
        const QDateTime start = now.addSecs(qint64(rng.bounded(400 * 86400)) - 200 * 86400);
        sources.calendarEvents.append(CalendarEvent(i % 2 ? vessel : QUuid::createUuid(), u"Event %1"_s.arg(i), start,
            start.addSecs(qint64(rng.bounded(5 * 86400))), false, {}, {}));
    }
    for (int i = 0; i < 2000; ++i) {
        // Stopping at day 28 keeps the date valid in every month, February included.
        const QDateTime born(QDate(1960 + rng.bounded(45), 1 + rng.bounded(12), 1 + rng.bounded(28)), QTime(0, 0), Qt::UTC);
        if (i % 2) {
            CrewMember member;
            member.vesselID = vessel;
            member.firstName = u"Crew"_s;
            member.lastName = QString::number(i);
            member.dateOfBirth = born;
            sources.crewMembers.append(member);
        } else {
            GuestProfile guest(vessel);
            guest.firstName = u"Guest"_s;
            guest.dateOfBirth = born;
            sources.guestProfiles.append(guest);
        }
    }
    for (int i = 0; i < 16; ++i)
        sources.scheduledChecks.append({QUuid::createUuid(), u"Check %1"_s.arg(i), u"Drills"_s, u"flame.fill"_s, 30, true, true, {}});
    return sources;
}

} // namespace

int main(int argc, char **argv)
{
    // This has to come before QApplication, which picks its platform plugin while it is
    // constructed.
    useOffscreenUnlessAsked();
    QApplication app(argc, argv);
    // The calendar writes a line per index build; keep the figures readable.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});

    const QList<CrewBoardPost> board = posts(10000);
    report("crew board: filtered posts and sections, 10,000 posts", medianMilliseconds(9, [&] {
        const auto sections = CrewBoardLists::sections(CrewBoardLists::filteredPosts(board, BoardFilter::all, now));
        Q_UNUSED(sections);
    }), "20 ms");

    // The clock and zone fixed as the tests fix them, then (second figure) the system's own.
    std::optional<Clock::Override> clock(std::in_place, now, QTimeZone(QByteArrayLiteral("UTC")));
    // Built once, outside the timed lambdas, so the calendar figures leave out the cost of
    // generating the data.
    const CalendarSources sources = calendarSources();
    CalendarSettings settings;
    settings.zone = QTimeZone(QByteArrayLiteral("UTC"));
    report("calendar: month indexes, 20,000 tasks, 5,000 events, 2,000 people", medianMilliseconds(9, [&] {
        const CalendarIndexes indexes = CalendarIndexes::build(sources, 2026, now, settings);
        // Entries of the month can be empty, and must be skipped before the day is dereferenced.
        for (const std::optional<QDate> &day : CalendarItems::monthDays(QDate(2026, 6, 1), 1)) {
            if (day)
                Q_UNUSED(indexes.eventChips(*day, settings));
        }
    }), "30 ms");
    clock.reset();
    report("calendar: the same in the system's time zone", medianMilliseconds(3, [&] {
        const CalendarIndexes indexes = CalendarIndexes::build(sources, 2026, now, settings);
        Q_UNUSED(indexes);
    }), "30 ms");
    // The fixed clock is put back so that the remaining measurements do not depend on the system's
    // time and zone.
    clock.emplace(now, QTimeZone(QByteArrayLiteral("UTC")));

    QList<MaintenanceTask> due = sources.tasks;
    report("calendar: iCalendar file of 20,000 tasks", medianMilliseconds(5, [&] {
        const QString text = ICalendarExport::buildICalendar(due, u"Sea Breeze"_s, now, settings.zone);
        Q_UNUSED(text);
    }), "300 ms");

    // The directory and the PDF in it are removed when dir goes out of scope at the end of main.
    QTemporaryDir dir;
    const QList<CrewBoardPost> printed = posts(5000);
    report("crew board: PDF of 5,000 posts", medianMilliseconds(3, [&] {
        QString error;
        const bool written = PDFTableExporter::exportTable(CrewBoardPDF::title, CrewBoardPDF::subtitle(now),
            CrewBoardPDF::columns(), CrewBoardPDF::rows(printed), dir.filePath(u"board.pdf"_s), true, std::nullopt,
            &error);
        Q_UNUSED(written);
    }), "2 s");
    return 0;
}
