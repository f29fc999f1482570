#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "features/voyage/WaypointCSV.h"
#include "features/voyage/WaypointImportPreview.h"
#include "features/voyage/WaypointLibraryView.h"
#include "features/voyage/support/VoyageFixture.h"

#include <QFile>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

SavedWaypoint waypoint(
    const QString &name, double lat, double lon, const QString &category = {}, const QString &notes = {})
{
    SavedWaypoint w;
    w.name = name;
    w.latitude = lat;
    w.longitude = lon;
    w.category = category;
    w.notes = notes;
    return w;
}

QStringList names(const QList<SavedWaypoint> &waypoints)
{
    QStringList list;
    for (const SavedWaypoint &w : waypoints)
        list << w.name;
    return list;
}

} // namespace

// The waypoint file: what is written, what is read back and what is refused, duplicates, and the
// library's import through its preview.
class TestWaypointCsv : public QObject {
    Q_OBJECT
private slots:
    void writesTheWholeLibraryInCodePointOrder()
    {
        const QString text = WaypointCSV::write({waypoint(u"bimini"_s, 25.7, -79.3),
            waypoint(u"Abaco \"North\", Bahamas"_s, 43.5, -5.25, QString(), u"line one\nline two"_s),
            waypoint(u"Zed"_s, -0.5, 0)});
        QCOMPARE(text,
            u"Name,Latitude,Longitude,Category,Notes\n"
            u"\"Abaco \"\"North\"\", Bahamas\",43.500000,-5.250000,\"\",\"line one\nline two\"\n"
            u"\"Zed\",-0.500000,0.000000,\"\",\"\"\n"
            u"\"bimini\",25.700000,-79.300000,\"\",\"\""_s);
        // And it reads back as it was.
        const QList<SavedWaypoint> back = WaypointCSV::parse(text, QDateTime());
        QCOMPARE(names(back), (QStringList {u"Abaco \"North\", Bahamas"_s, u"Zed"_s, u"bimini"_s}));
        QCOMPARE(back[0].notes, u"line one\nline two"_s);
        QCOMPARE(back[0].longitude, -5.25);
    }

    void reads_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("locale"); // C unless the row says
        QTest::newRow("byte-order mark and header")
            << QByteArray("\xEF\xBB\xBFName,Lat,Lon\r\nNassau,25.08,-77.35\r\n") << QStringList {u"Nassau"_s} << QString();
        QTest::newRow("first waypoint is no header") << QByteArray("Flat Rock,26.5,-77.1\nPlatypus Bay,26.6,-77.2")
                                                     << QStringList {u"Flat Rock"_s, u"Platypus Bay"_s} << QString();
        QTest::newRow("header only") << QByteArray(" name , latitude, longitude\n") << QStringList {} << QString();
        QTest::newRow("just beyond the pole") << QByteArray("A,90.000001,0\nB,90,180") << QStringList {u"B"_s} << QString();
        QTest::newRow("exponent out of range") << QByteArray("A,1e2,0\nB,1e1,0") << QStringList {u"B"_s} << QString();
        QTest::newRow("no words for numbers")
            << QByteArray("A,inf,0\nB,0x10,0\nC,26°N,0\nD,26.5,-77") << QStringList {u"D"_s} << QString();
        QTest::newRow("too few fields, no name") << QByteArray("A,1\n ,1,1\nB,1,1") << QStringList {u"B"_s} << QString();
        QTest::newRow("quoted line break")
            << QByteArray("\"Two\nlines\",1,1,Cat,\"a, b\"") << QStringList {u"Two\nlines"_s} << QString();
        // A spreadsheet set to a language with a decimal comma separates with semicolons.
        QTest::newRow("semicolons and decimal commas") << QByteArray(
            "Name;Latitude;Longitude;Category;Notes\nAntibes;43,5808;7,1283;Port;calm, clear\n"
            "Nice;43.695;7.285\nBad;43,5,1;7") << QStringList {u"Antibes"_s, u"Nice"_s} << QString();
        QTest::newRow("no header, commas in the first waypoint's numbers")
            << QByteArray("Antibes;43,5808;7,1283\nNice;43,695;7,285") << QStringList {u"Antibes"_s, u"Nice"_s} << QString();
        QTest::newRow("commas keep the point") << QByteArray("A,\"43,5\",7\nB,43.5,7") << QStringList {u"B"_s} << QString();
        // LibreOffice under Polish separates with commas and quotes its decimal commas.
        QTest::newRow("Polish decimal commas, quoted")
            << QByteArray("Name,Latitude,Longitude,Category,Notes\nHel,\"54,6\",\"18,8\",Port,\n\"Cabo \"\"Sur\"\"\",\"-34,9055\","
                          "\"-56,2125\",,\n")
            << QStringList {u"Hel"_s, u"Cabo \"Sur\""_s} << u"pl_PL"_s;
        QTest::newRow("C coordinates under Polish") << QByteArray("Hel,54.600000,18.800000\n")
                                                    << QStringList {u"Hel"_s} << u"pl_PL"_s;
    }
    void reads()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, found);
        QFETCH(QString, locale);
        const QLocale in = locale.isEmpty() ? QLocale::c() : QLocale(locale);
        const CsvReader::Decoded text = WaypointCSV::decode(file, in);
        QVERIFY(text.isText());
        QCOMPARE(names(WaypointCSV::parse(text.text, QDateTime(), in)), found);
    }

    // A first line with both separators that reads neither way is read with commas, and the
    // reading says so.
    void separatorThatCannotBeTold()
    {
        const WaypointCSV::Reading told = WaypointCSV::read(u"Antibes;43,5808;7,1283\n"_s, QDateTime());
        QVERIFY(told.problems.isEmpty());
        QCOMPARE(told.waypoints.size(), 1);
        const WaypointCSV::Reading byCommas = WaypointCSV::read(u"Cap d'Antibes; pointe,43.5,7.1\n"_s, QDateTime());
        QVERIFY(byCommas.problems.isEmpty());
        QCOMPARE(names(byCommas.waypoints), QStringList {u"Cap d'Antibes; pointe"_s});
        const WaypointCSV::Reading untold = WaypointCSV::read(u"A;b,c\nNassau,25.08,-77.35\n"_s, QDateTime());
        QVERIFY2(untold.note().contains(u"cannot be told"_s), qPrintable(untold.note()));
        QCOMPARE(names(untold.waypoints), QStringList {u"Nassau"_s});

        VoyageFixture fx;
        QTemporaryDir dir;
        QFile file(dir.filePath(u"in.csv"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("A;b,c\nNassau,25.08,-77.35\n");
        file.close();
        WaypointLibraryView library(*fx.store, WaypointLibraryView::Mode::browse);
        library.importFile(file.fileName());
        auto *preview = qobject_cast<WaypointImportPreview *>(library.shownSheet());
        QVERIFY(preview);
        QVERIFY(preview->noteLabel() && preview->noteLabel()->text().contains(u"cannot be told"_s));
    }

    // A file a spreadsheet saved in the Windows code page of the user's language (here
    // Windows-1252) is read so, and its preview says how; a file that is no CSV text says why
    // nothing was imported.
    void readsWindows1252()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        const CsvReader::Decoded utf8 = WaypointCSV::decode(QByteArray("Caf\xC3\xA9,1,1"));
        QVERIFY(utf8.isText() && utf8.encoding.isEmpty());
        QCOMPARE(utf8.text, u"Café,1,1"_s);
        QVERIFY(!WaypointCSV::decode(QByteArray("A,1,1\n\0\0", 9)).isText());

        VoyageFixture fx;
        QTemporaryDir dir;
        QFile file(dir.filePath(u"in.csv"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Name;Latitude;Longitude;Category;Notes\r\n\xD6lpier Caf\xE9;43,58;7,12;Port;\x80 12 \xBD Tag\r\n");
        file.close();
        WaypointLibraryView library(*fx.store, WaypointLibraryView::Mode::browse);
        library.importFile(file.fileName());
        auto *preview = qobject_cast<WaypointImportPreview *>(library.shownSheet());
        QVERIFY(preview);
        QVERIFY(preview->noteLabel() && preview->noteLabel()->text() == u"Read as Windows-1252 text"_s);
        QCOMPARE(names(preview->selectedWaypoints()), QStringList {u"Ölpier Café"_s});
        QCOMPARE(preview->selectedWaypoints().first().notes, u"€ 12 ½ Tag"_s);
        preview->reject();

        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
        file.close();
        QTRY_VERIFY(!library.shownSheet());
        library.importFile(file.fileName());
        QVERIFY2(library.lastImportError().contains(u"the file is a picture"_s), qPrintable(library.lastImportError()));
    }

    // A value past the notes (a comma left unquoted in them) is said, and the waypoint still read.
    void valuesPastTheNotesAreSaid()
    {
        const WaypointCSV::Reading read = WaypointCSV::read(u"Hel,54.6,18.8,Port,Fuel, water\n"_s, QDateTime(), QLocale::c());
        QCOMPARE(names(read.waypoints), QStringList {u"Hel"_s});
        QCOMPARE(read.waypoints.first().notes, u"Fuel"_s);
        QCOMPARE(read.problems, QStringList {u"Line 1: \"water\" stands beyond the Notes column and was left out."_s});
    }

    // A name or notes holding a comma, a quote or a line break leave and come back as they were.
    void roundTripsThroughExportAndImport()
    {
        SavedWaypoint tricky = waypoint(u"Cap \"Nord\", pointe"_s, 43.558123, 7.128456);
        tricky.category = u"Anchorage"_s;
        tricky.notes = u"Line one, \"quoted\"\r\nline two\nline three"_s;
        const CsvReader::Decoded text = WaypointCSV::decode(WaypointCSV::write({tricky}).toUtf8());
        QVERIFY(text.isText());
        const QList<SavedWaypoint> back = WaypointCSV::parse(text.text, QDateTime());
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first().name, tricky.name);
        QCOMPARE(back.first().notes, tricky.notes);
        QCOMPARE(back.first().category, tricky.category);
        QCOMPARE(back.first().latitude, tricky.latitude);
        QCOMPARE(back.first().longitude, tricky.longitude);
    }

    void duplicatesByNameIgnoringCase()
    {
        const QSet<QString> names = WaypointCSV::nameKeys({waypoint(u"Nassau"_s, 0, 0)});
        QVERIFY(WaypointCSV::isDuplicate(waypoint(u"NASSAU"_s, 1, 1), names));
        QVERIFY(!WaypointCSV::isDuplicate(waypoint(u"Nassau "_s, 1, 1), names));
    }

    void importThroughThePreview()
    {
        VoyageFixture fx;
        fx.store->setSavedWaypoints({waypoint(u"Nassau"_s, 25.08, -77.35)});
        QTemporaryDir dir;
        QFile file(dir.filePath(u"in.csv"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "Name,Latitude,Longitude,Category,Notes\nnassau,25.1,-77.3\nExuma,23.5,-75.8,Anchorage,\"calm, clear\"\n"
            "Bad,95,0\n");
        file.close();
        WaypointLibraryView library(*fx.store, WaypointLibraryView::Mode::browse);
        QSignalSpy changes(&fx.store->collection<SavedWaypoint>(), &RecordListModelBase::recordsChanged);
        library.importFile(file.fileName());
        auto *preview = qobject_cast<WaypointImportPreview *>(library.shownSheet());
        QVERIFY(preview);
        QCOMPARE(preview->countsText(), u"2 found · 1 selected · 1 duplicate"_s);
        // The line it could not take is named, with why.
        QVERIFY(preview->noteLabel());
        QCOMPARE(preview->noteLabel()->text(), u"Line 4 was left out: its latitude 95 lies beyond 90°."_s);
        QCOMPARE(names(preview->selectedWaypoints()), QStringList {u"Exuma"_s});
        preview->selectAll();
        QCOMPARE(preview->importButton()->text(), u"Import 2 Waypoints"_s);
        preview->importButton()->click();
        QCOMPARE(fx.store->savedWaypoints().size(), 3);
        QCOMPARE(changes.size(), 1); // one change for the whole import
        QCOMPARE(fx.store->savedWaypoints()[2].notes, u"calm, clear"_s);
        QCOMPARE(fx.store->savedWaypoints()[2].category, u"Anchorage"_s);
        for (const SavedWaypoint &w : fx.store->savedWaypoints())
            QVERIFY(fx.tracker->isDirty(u"saved_waypoints"_s, w.id) || w.name == u"Nassau"_s);

        // A header-only file and an unreadable one say why.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("Name,Latitude,Longitude\n");
        file.close();
        QTRY_VERIFY(!library.shownSheet());
        library.importFile(file.fileName());
        QCOMPARE(library.lastImportError(),
            u"No valid waypoints found. Make sure your CSV has columns: Name, Latitude, Longitude"_s);
        // A file whose rows give no waypoint says which lines it left out, and why.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("Name,Latitude,Longitude\nNassau,25\xC2\xB0N,77\xC2\xB0W\n,25,-77\n");
        file.close();
        library.importFile(file.fileName());
        QCOMPARE(library.lastImportError(),
            u"No valid waypoints found. Make sure your CSV has columns: Name, Latitude, Longitude\n\n"
            u"Line 2 was left out: its latitude \"25°N\" is no number.\nLine 3 was left out: it has no name."_s);
        library.importFile(dir.filePath(u"missing.csv"_s));
        QVERIFY2(
            library.lastImportError().startsWith(u"Could not read file: "_s), qPrintable(library.lastImportError()));
    }
};

QTEST_MAIN(TestWaypointCsv)
#include "tst_waypoint_csv.moc"
