/*
 * Exercises the conversion between a vessel profile and its cloud row in both directions. toRow
 * packs the profile into the profile_json text and some plain columns, and fromRow rebuilds the
 * profile from that text, with the photo path column as a fallback. Most cases take fullProfile(),
 * change one thing and check who wins or what fails, so an edit to that fixture reaches nearly
 * every case.
 */
#include "cloud/rows/SBVesselProfileRow.h"

#include "model/Clock.h"
#include "tst_rows_support.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {
const QDateTime now(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC);

// The order of the history matters to other cases. The refit sits at index 0 and carries the cost
// that unwritableHistoryCostFailsTheConversion spoils; the launch at index 1 has no cost, which
// photoBytesNeverTravel checks.
VesselProfile fullProfile()
{
    VesselProfile p(QUuid(u"6f9619ff-8b86-d011-b42d-00c04fc964ff"_s));
    p.id = QUuid(u"0f8fad5b-d9cb-469f-a165-70867728950e"_s);
    p.photoPath = u"vessel/photo.jpg"_s;
    p.mmsi = u"235000000"_s;
    p.engineSpeedRPM = u"2300"_s;
    p.gen2FuelFilterPrimary = u"FF-2"_s;
    VesselHistoryEvent refit;
    // The 500 milliseconds give the round trip a fraction of a second to bring back.
    refit.date = QDateTime(QDate(2019, 5, 1), QTime(12, 0, 0, 500), Qt::UTC);
    refit.type = VesselHistoryEventType::refit;
    refit.title = u"Refit"_s;
    refit.cost = 250000;
    refit.currency = u"EUR"_s;
    VesselHistoryEvent launch;
    launch.date = QDateTime(QDate(2005, 4, 2), QTime(10, 0), Qt::UTC);
    launch.type = VesselHistoryEventType::launch;
    launch.title = u"Launch"_s;
    p.operatingHistory = {refit, launch};
    return p;
}
} // namespace

class TestRowsVesselProfile : public QObject {
    Q_OBJECT

private slots:
    void columns()
    {
        SBVesselProfileRow row;
        row.updatedAt = now;
        RowTest::checkColumnTable(row);
    }

    void roundTrip_data()
    {
        QTest::addColumn<VesselProfile>("profile");
        QTest::newRow("every field set") << fullProfile();
        QTest::newRow("new profile") << VesselProfile(QUuid::createUuid());
    }
    void roundTrip()
    {
        QFETCH(VesselProfile, profile);
        Clock::Override clock(now);
        const auto row = toRow(profile, u"user-1"_s, u"acct-1"_s);
        QVERIFY(row);
        const SBVesselProfileRow back = RowTest::throughJSON(row.value());
        // The row is compared before the profile is rebuilt, so a failure here points to the row's
        // own JSON coding and one further down to fromRow.
        QCOMPARE(back, row.value());
        const auto read = fromRow(back);
        QVERIFY(read);
        QCOMPARE(read.value(), profile);
    }

    void photoBytesNeverTravel()
    {
        VesselProfile p = fullProfile();
        // The length 7 counts two escaped bytes, the space and four letters, without the
        // terminating zero.
        p.photoData = QByteArray("\xff\xd8 jpeg", 7);
        const auto row = toRow(p, u"u"_s, u"a"_s);
        QVERIFY(!row->profileJson.contains(u"photoData"_s));
        QCOMPARE(row->photoPath, p.photoPath);
        // History event without cost: no "cost" member; the date is a 2001-based number.
        const QJsonObject text = QJsonDocument::fromJson(row->profileJson.toUtf8()).object();
        const QJsonObject launch = text.value(u"operatingHistory"_s).toArray().at(1).toObject();
        QVERIFY(!launch.contains(u"cost"_s));
        QVERIFY(launch.value(u"date"_s).isDouble());
        // The fixture gives the id in lower case; the text must hold it in upper case.
        QCOMPARE(text.value(u"vesselID"_s), QJsonValue(u"6F9619FF-8B86-D011-B42D-00C04FC964FF"_s));

        // Pulled over the local profile that holds the same photo, the bytes stay.
        QCOMPARE(fromRow(row.value(), &p)->photoData, p.photoData);
        // Same row, but the local profile names another picture. Its bytes belong to that other
        // path and must not be attached to vessel/photo.jpg.
        VesselProfile otherPhoto = p;
        otherPhoto.photoPath = u"vessel/old.jpg"_s;
        QVERIFY(!fromRow(row.value(), &otherPhoto)->photoData);
        QVERIFY(!fromRow(row.value())->photoData);
    }

    void photoPathColumn()
    {
        VesselProfile p = fullProfile();
        p.photoPath.reset();
        SBVesselProfileRow row = toRow(p, u"u"_s, u"a"_s).value();
        // An absent member would be Undefined, for which isNull() is false, so the column has to
        // be sent with an explicit null.
        QVERIFY(RowTest::encodeObject(row).value(u"photo_path"_s).isNull());
        row.photoPath = u"from/column.jpg"_s;
        QCOMPARE(fromRow(row)->photoPath, u"from/column.jpg"_s);
        // The text's own path wins over the column.
        SBVesselProfileRow withPath = toRow(fullProfile(), u"u"_s, u"a"_s).value();
        withPath.photoPath = u"from/column.jpg"_s;
        QCOMPARE(fromRow(withPath)->photoPath, u"vessel/photo.jpg"_s);
    }

    void textDecidesTheVessel()
    {
        SBVesselProfileRow row = toRow(fullProfile(), u"u"_s, u"a"_s).value();
        // One id column gets a valid but foreign UUID, the other a text that is no UUID. Neither
        // may reach the profile.
        row.vesselId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        row.id = u"none"_s;
        const auto p = fromRow(row);
        QCOMPARE(p->vesselID, fullProfile().vesselID);
        QCOMPARE(p->id, fullProfile().id);
    }

    void unreadableTextGivesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("not JSON") << u"{profile"_s;
        QTest::newRow("an array") << u"[]"_s;
        // Starts from a good row, so the missing mmsi is the only thing wrong with an otherwise
        // well-formed object.
        QJsonObject withoutMmsi
            = QJsonDocument::fromJson(toRow(fullProfile(), u"u"_s, u"a"_s)->profileJson.toUtf8()).object();
        withoutMmsi.remove(u"mmsi"_s);
        QTest::newRow("a descriptive member missing")
            << QString::fromUtf8(QJsonDocument(withoutMmsi).toJson(QJsonDocument::Compact));
    }
    void unreadableTextGivesNothing()
    {
        QFETCH(QString, text);
        SBVesselProfileRow row = toRow(fullProfile(), u"u"_s, u"a"_s).value();
        row.profileJson = text;
        QVERIFY(!fromRow(row));
    }

    void unwritableHistoryCostFailsTheConversion()
    {
        VesselProfile p = fullProfile();
        // JSON has no form for NaN. The conversion must return an error naming the column instead
        // of a row with the cost altered or left out.
        p.operatingHistory[0].cost = std::numeric_limits<double>::quiet_NaN();
        const auto row = toRow(p, u"u"_s, u"a"_s);
        QVERIFY(!row);
        QCOMPARE(row.error().column, u"profile_json"_s);
    }
};

QTEST_GUILESS_MAIN(TestRowsVesselProfile)
#include "tst_rows_vesselprofile.moc"
