/*
 * Fills a fixture store with one vessel and four passages, draws the log screens over it into
 * picture files, then writes two trip report PDFs. Nothing judges the look of the results: the
 * checks made here are that the PDF files open for writing. Order matters, since the clock is
 * fixed before the data and screens are built, and the view-only sign-in comes after the pictures
 * that show the full rights. The first passage, the one with notes, feeds the form, both detail
 * pictures and both PDFs.
 */
#include "app/export/TripReportPDF.h"
#include "app/support/Pictures.h"
#include "features/ships_log/AddShipsLogEntryView.h"
#include "features/ships_log/ShipsLogDetailView.h"
#include "features/ships_log/ShipsLogSearchView.h"
#include "features/ships_log/ShipsLogView.h"
#include "model/Clock.h"
#include "store/support/StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

// Draws the ship's log screens, and writes its PDFs, into the folder named by
// CORVANTA_PICTURES_DIR for a person to look at; skipped when it is not set.
class TestShipsLogPictures : public QObject {
    Q_OBJECT
private slots:
    void pictures()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        // Parent folders are created as needed, and a folder that already exists is no error, so
        // repeated runs can use the same one.
        QDir().mkpath(folder);
        preparePictures();
        // Noon UTC on 1 June 2026 is later than all four passages, whose dates run from 1 to 10
        // May.
        Clock::Override clock {QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC), QTimeZone(QByteArrayLiteral("UTC"))};

        StoreFixture fx;
        const Vessel vessel = fx.addVessel(u"Aurora"_s, 1234.5);
        fx.store->setSelectedVesselID(vessel.id);
        QList<ShipsLogEntry> log;
        const QStringList ports {u"Fort Lauderdale"_s, u"Bimini"_s, u"Cat Cay"_s, u"Nassau"_s, u"Exuma"_s};
        // Four passages need five ports, because each arrival is the next departure: at i = 3 the
        // arrival is ports[4], the last one. Another round would need another port.
        for (int i = 0; i < 4; ++i) {
            ShipsLogEntry entry;
            entry.vesselID = vessel.id;
            // The passages lie three days apart: 1, 4, 7 and 10 May.
            entry.date = QDateTime(QDate(2026, 5, 1 + 3 * i), QTime(8, 30), Qt::UTC);
            entry.departurePort = ports[i];
            entry.arrivalPort = ports[i + 1];
            entry.distanceNM = 48 + 11 * i;
            entry.hoursUnderway = 4.5 + i;
            entry.fuelUsedGallons = 60 + 5 * i;
            entry.engineHours = 1200 + 6 * i;
            entry.skipper = u"Cal Skipper"_s;
            entry.windSpeedKnots = 12;
            entry.windDirection = u"NE"_s;
            entry.weather = WeatherCondition(i % 6);
            // The tags and the formula-like text let the pictures and PDFs show whether notes are
            // drawn literally or read as markup.
            entry.notes = i == 0 ? u"Gulf Stream crossing, <b>lumpy</b> = SUM(A1)"_s : QString();
            entry.crewRoster = {CrewDutyEntry {.name = u"Cal Skipper"_s, .role = CrewDutyRole::captain, .watch = u"0-4"_s},
                CrewDutyEntry {.name = u"Ann Mate"_s, .role = CrewDutyRole::mate}};
            entry.guests = {GuestManifestEntry {.name = u"Lee Owner"_s, .note = u"owner's party"_s}};
            entry.tripLog = {TripLogEntry {.category = TripLogCategory::navigation, .author = u"Cal Skipper"_s,
                                 .text = u"Cleared the sea buoy, course 095."_s},
                TripLogEntry {.category = TripLogCategory::weather, .text = u"Squall line to the south."_s}};
            log.append(entry);
        }
        fx.store->setShipsLog(log);

        const auto save = [&](QWidget &widget, const QString &name) { saveShownPicture(widget, folder + u'/' + name); };
        ShipsLogView list(*fx.store);
        list.resize(1200, 560);
        save(list, u"ships-log.png"_s);
        AddShipsLogEntryView form(*fx.store, log[0]);
        save(form, u"ships-log-form.png"_s);
        ShipsLogDetailView detail(*fx.store, log[0]);
        save(detail, u"ships-log-detail.png"_s);
        ShipsLogSearchView search(*fx.store);
        // Ticked before the picture is taken, so that the search screen is drawn with its rows
        // selected.
        search.results().tickAllShown();
        save(search, u"ships-log-search.png"_s);

        // View only: no edit, compose area or delete.
        AccountMember member;
        // The signed-in id and the member's userId must be the same text, as that is what ties the
        // view-only role to the current user. The earlier screens still exist and share this
        // store, but their pictures are already saved.
        fx.signIn(u"6f1c0a9e-0000-4000-8000-000000000001"_s);
        member.userId = QUuid(u"6f1c0a9e-0000-4000-8000-000000000001"_s);
        member.role = TeamRole::viewOnly;
        fx.store->setAccountMembers({member});
        ShipsLogDetailView viewOnly(*fx.store, log[0]);
        save(viewOnly, u"ships-log-detail-view-only.png"_s);

        // A copy, so log[0] stays short for the joined file below. With the 45 added here the
        // roster has 47 names.
        ShipsLogEntry longTrip = log[0];
        for (int i = 0; i < 45; ++i)
            longTrip.crewRoster.append(CrewDutyEntry {.name = u"Crew member %1"_s.arg(i), .watch = u"4-8"_s});
        longTrip.notes = QString(u"A long passage note that wraps over lines and pages. "_s).repeated(60);
        QFile trip(folder + u"/trip-report-long.pdf"_s);
        QVERIFY(trip.open(QIODevice::WriteOnly));
        trip.write(TripReportPDF::render({{longTrip, u"Aurora"_s}}));
        trip.close();
        QFile joined(folder + u"/trip-reports-joined.pdf"_s);
        QVERIFY(joined.open(QIODevice::WriteOnly));
        // The second report carries a dash in place of a vessel name. The file is closed by its
        // destructor at the end of the test.
        joined.write(TripReportPDF::render({{log[0], u"Aurora"_s}, {log[1], u"—"_s}}));
    }
};

QTEST_MAIN(TestShipsLogPictures)
#include "tst_ships_log_pictures.moc"
