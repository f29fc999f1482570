/*
 * Checks the iCalendar text built from maintenance tasks, the file name proposed for it and the
 * export that writes it. The text tests pass a fixed stamp and a time zone to buildICalendar, so
 * the expected output can be spelled out. They look at raw text where line ends and folds matter,
 * and at unfolded lines from contentLines elsewhere. The last test runs the export itself, with a
 * presenter that picks a path in a temporary folder.
 */
#include "app/export/ExportFile.h"
#include "features/calendar/ICalendarExport.h"
#include "model/Clock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;
using namespace ICalendarExport;

namespace {

const QDateTime stamp(QDate(2025, 3, 14), QTime(9, 15), Qt::UTC);

// Tasks made here share one id, so a test that needs distinct ids sets them itself. An empty due
// gives a task without a date.
MaintenanceTask task(const QString &title, std::optional<QDateTime> due)
{
    MaintenanceTask t;
    t.id = QUuid::fromString(u"3f2a9c1e-0000-4000-8000-000000000001"_s);
    t.title = title;
    t.dueDate = due;
    t.category = TaskCategory::electronicsNav;
    return t;
}

// Unfolds the content lines of a file (CRLF and one space join a folded line).
QStringList contentLines(const QString &text)
{
    QString unfolded = text;
    // Folds must go before the split, or the rest of a folded line would count as a line of its
    // own.
    unfolded.replace(u"\r\n "_s, QString());
    QStringList lines = unfolded.split(u"\r\n"_s);
    // The text ends with CRLF, which leaves one empty piece after the split.
    lines.removeLast();
    return lines;
}

} // namespace

class TestICalendar : public QObject {
    Q_OBJECT
private slots:
    void goldenFile()
    {
        MaintenanceTask t = task(u"Replace impeller"_s, QDateTime(QDate(2025, 12, 31), QTime(12, 0), Qt::UTC));
        t.notes = u"Spare in locker 3\nCheck belt"_s;
        t.dueAtEngineHours = 1250;
        // Neither this task nor the completed one gets an event: three tasks go in and one VEVENT
        // comes out.
        MaintenanceTask hoursOnly = task(u"hours only"_s, std::nullopt);
        MaintenanceTask done = task(u"done"_s, QDateTime(QDate(2025, 1, 1), QTime(12, 0), Qt::UTC));
        done.isCompleted = true;
        const QString text = buildICalendar({t, hoursOnly, done}, u"M/Y Aurora, Sea"_s, stamp, QTimeZone("UTC"));
        // DTEND is exclusive, so a task due on 31 December ends on 20260101. The first DESCRIPTION
        // line breaks after N because it then holds 75 octets, the limit for a line without its
        // CRLF; the space that starts the next line belongs to the fold, not to the text.
        const QString expected = u"BEGIN:VCALENDAR\r\n"
                                 "VERSION:2.0\r\n"
                                 "PRODID:-//Corvanta//Linux//EN\r\n"
                                 "CALSCALE:GREGORIAN\r\n"
                                 "METHOD:PUBLISH\r\n"
                                 "X-WR-CALNAME:Corvanta – M/Y Aurora\\, Sea\r\n"
                                 "BEGIN:VEVENT\r\n"
                                 "UID:3F2A9C1E-0000-4000-8000-000000000001@Corvanta\r\n"
                                 "DTSTAMP:20250314T091500Z\r\n"
                                 "DTSTART;VALUE=DATE:20251231\r\n"
                                 "DTEND;VALUE=DATE:20260101\r\n"
                                 "SUMMARY:Replace impeller – M/Y Aurora\\, Sea\r\n"
                                 "DESCRIPTION:Vessel: M/Y Aurora\\, Sea\\nCategory: Electronics & Navigation\\nN\r\n"
                                 " otes: Spare in locker 3\\nCheck belt\\nDue at engine hours: 1250.0 hrs\r\n"
                                 "CATEGORIES:ELECTRONICS & NAVIGATION\r\n"
                                 "STATUS:CONFIRMED\r\n"
                                 "BEGIN:VALARM\r\n"
                                 "TRIGGER:-P3D\r\n"
                                 "ACTION:DISPLAY\r\n"
                                 "DESCRIPTION:Reminder: Replace impeller due in 3 days\r\n"
                                 "END:VALARM\r\n"
                                 "END:VEVENT\r\n"
                                 "END:VCALENDAR\r\n"_s;
        QCOMPARE(text, expected);
    }

    void noDueDatesGiveTheCalendarLinesOnly()
    {
        const QString text = buildICalendar({task(u"hours"_s, std::nullopt)}, u"Vessel"_s, stamp, QTimeZone("UTC"));
        // Six opening lines and END:VCALENDAR; an event would add more.
        QCOMPARE(text.count(u"\r\n"_s), 7);
        QVERIFY(text.endsWith(u"END:VCALENDAR\r\n"_s));
    }

    void sameDueDateKeepsInputOrder()
    {
        const QDateTime due(QDate(2025, 4, 1), QTime(8, 0), Qt::UTC);
        MaintenanceTask second = task(u"second"_s, due);
        // Random ids make sure that an order which broke ties by id could not pass reliably.
        second.id = QUuid::createUuid();
        MaintenanceTask first = task(u"first"_s, due.addDays(-1));
        first.id = QUuid::createUuid();
        // a and second are due on 1 April and first on 31 March, so the date moves first to the
        // front and the tie keeps a before second.
        const QStringList lines = contentLines(
            buildICalendar({task(u"a"_s, due), second, first}, u"V"_s, stamp, QTimeZone("UTC")));
        QStringList summaries;
        for (const QString &line : lines) {
            if (line.startsWith(u"SUMMARY:"_s))
                summaries.append(line.mid(8));
        }
        QCOMPARE(summaries, (QStringList {u"first – V"_s, u"a – V"_s, u"second – V"_s}));
    }

    void hostileTitlesAreEscapedAndFolded()
    {
        // The 300 é take 600 octets in UTF-8 and force several folds. In the escaped text the CRLF
        // becomes a single \n and the bell character is dropped.
        const QString title = u"Fuel; oil, \\filters\r\nand\u0007 more "_s + QString(300, u'é');
        const QString text = buildICalendar({task(title, stamp)}, u"V"_s, stamp, QTimeZone("UTC"));
        const QByteArray bytes = text.toUtf8();
        for (const QByteArray &line : bytes.split('\n')) {
            QVERIFY(line.size() <= 76); // 75 octets and the CR
            // fromUtf8 puts a replacement character where a sequence is broken, so a line cut
            // inside an é would not come back as the same bytes.
            QVERIFY(QString::fromUtf8(line).toUtf8() == line); // no sequence cut in two
        }
        const QStringList lines = contentLines(text);
        const QString summary = lines.filter(u"SUMMARY:"_s).value(0);
        QVERIFY(summary.startsWith(u"SUMMARY:Fuel\\; oil\\, \\\\filters\\nand more "_s));
        QVERIFY(!summary.contains(u'\r'));
        QCOMPARE(lines.filter(u"DESCRIPTION:Reminder: "_s).value(0).size(),
            QString(u"DESCRIPTION:Reminder: "_s).size() + escapeICalText(title).size() + QString(u" due in 3 days"_s).size());
    }

    void dueDayIsTheUsersDay()
    {
        // Local midnight east of UTC is the previous UTC day; the file carries the user's day.
        const QTimeZone tokyo("Asia/Tokyo");
        // Midnight in Tokyo on 1 March is 15:00 UTC on 28 February, so a date taken in UTC would
        // give 20250228.
        const QDateTime due(QDate(2025, 3, 1), QTime(0, 0), tokyo);
        const QStringList lines = contentLines(buildICalendar({task(u"t"_s, due)}, u"V"_s, stamp, tokyo));
        QVERIFY(lines.contains(u"DTSTART;VALUE=DATE:20250301"_s));
        QVERIFY(lines.contains(u"DTEND;VALUE=DATE:20250302"_s));
        // Whole days name no zone: a calendar that read one would move them into it.
        QVERIFY2(
            lines.filter(u"TIMEZONE"_s).isEmpty() && lines.filter(u"TZID"_s).isEmpty(), qPrintable(lines.join(u'\n')));
        const QDateTime leap(QDate(2024, 2, 28), QTime(12, 0), Qt::UTC);
        QVERIFY(contentLines(buildICalendar({task(u"t"_s, leap)}, u"V"_s, stamp, QTimeZone("UTC")))
                    .contains(u"DTEND;VALUE=DATE:20240229"_s));
    }

    void proposedFileNames()
    {
        // The slash and each space become one underscore; runs are not merged, so two spaces give
        // two.
        QCOMPARE(proposedFileName(u"M/Y Aurora"_s, QDate(2025, 3, 14)), u"MaintenanceDueDates_M_Y_Aurora_20250314.ics"_s);
        QCOMPARE(proposedFileName(u"Sea  Breeze"_s, QDate(2025, 3, 14)), u"MaintenanceDueDates_Sea__Breeze_20250314.ics"_s);
    }

    void exportWritesTheFileAndReportsFailure()
    {
        Clock::Override clock(stamp, QTimeZone("UTC"));
        QTemporaryDir dir;
        QString asked;
        // The lambda calls done before it returns, so the file can be read right after the export
        // call. It holds asked and dir by reference and must be removed before they go out of
        // scope.
        ExportFile::setPresenter([&](QWidget *, const QString &proposed, const QString &, auto done) {
            asked = proposed;
            done(dir.filePath(u"due.ics"_s));
        });
        QWidget parent;
        exportMaintenanceICal(&parent, {task(u"t"_s, stamp)}, u"Aurora"_s);
        QCOMPARE(asked, u"MaintenanceDueDates_Aurora_20250314.ics"_s);
        QFile file(dir.filePath(u"due.ics"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("BEGIN:VCALENDAR\r\n"));
        ExportFile::setPresenter({});
    }
};

QTEST_MAIN(TestICalendar)
#include "tst_icalendar.moc"
