/*
 * Checks the user settings row by itself: there is no model type to convert to, so rows are
 * compared with rows after a trip through JSON. The main rule is that unset columns are left out
 * on writing, yet both null and absent ones are accepted on reading. The vessel id is kept as
 * text, with vesselIdText() writing it and selectedVessel() reading it.
 */
#include "cloud/rows/SBUserSettingsRow.h"

#include "tst_rows_support.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QDateTime now(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC);
const QUuid vessel(u"6f9619ff-8b86-d011-b42d-00c04fc964ff"_s);
} // namespace

class TestRowsUserSettings : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<SBUserSettingsRow>("row");
        SBUserSettingsRow full;
        full.userId = u"b1c2d3e4-0000-4000-8000-000000000001"_s;
        full.selectedVesselId = SBUserSettingsRow::vesselIdText(vessel);
        // Must come back as a set optional holding an empty text, distinct from the unset one in
        // `bare`.
        full.weatherLocation = QString(); // an empty place is a value
        full.tideStationId = u"8443970"_s;
        full.tideStationName = u"Boston"_s;
        full.onboardingComplete = true;
        full.displayName = u"Mara"_s;
        full.appVersion = u"2.4.1"_s;
        full.updatedAt = now;
        QTest::newRow("every column") << full;
        SBUserSettingsRow bare;
        bare.userId = u"u"_s;
        bare.updatedAt = now;
        QTest::newRow("nothing stored") << bare;
    }
    void roundTrip()
    {
        QFETCH(SBUserSettingsRow, row);
        QCOMPARE(RowTest::throughJSON(row), row);
    }

    // Nothing stored on this device leaves the columns out instead of clearing another device's.
    void absentColumnsAreLeftOut()
    {
        SBUserSettingsRow row;
        row.userId = u"u"_s;
        row.updatedAt = now;
        const QJsonObject object = RowTest::encodeObject(row);
        QCOMPARE(
            RowTest::sorted(object.keys()), RowTest::sorted({u"user_id"_s, u"onboarding_complete"_s, u"updated_at"_s}));
        // The flag is no optional, so it is sent even when false.
        QCOMPARE(object.value(u"onboarding_complete"_s), QJsonValue(false));
        QCOMPARE(SBUserSettingsRow::vesselIdText(vessel), u"6F9619FF-8B86-D011-B42D-00C04FC964FF"_s);
        QVERIFY(!SBUserSettingsRow::vesselIdText(std::nullopt));
    }

    // Input as another writer may give it: a lower case id, nulls for unset columns and a time
    // with a fraction and a numeric offset.
    void pulledRow()
    {
        const QJsonObject object = QJsonDocument::fromJson(R"({"user_id":"U1","selected_vessel_id":
            "6f9619ff-8b86-d011-b42d-00c04fc964ff","weather_location":null,"tide_station_id":null,
            "tide_station_name":null,"onboarding_complete":true,"display_name":null,"app_version":"1.0",
            "updated_at":"2026-03-05T14:07:09.5+00:00"})")
                                       .object();
        const auto row = RowTest::decode<SBUserSettingsRow>(object);
        QVERIFY(row);
        QCOMPARE(row->selectedVessel(), std::optional<QUuid>(vessel));
        QVERIFY(!row->weatherLocation);
        // ".5" is half a second, so 14:07:09.5 equals `now` plus 500 ms.
        QCOMPARE(row->updatedAt, now.addMSecs(500));
        for (const QString &required : {u"user_id"_s, u"onboarding_complete"_s, u"updated_at"_s}) {
            QJsonObject missing = object;
            missing.remove(required);
            QVERIFY2(!RowTest::decode<SBUserSettingsRow>(missing), qPrintable(required));
        }
        QJsonObject badVessel = object;
        badVessel.insert(u"selected_vessel_id"_s, u"none"_s);
        // The row still decodes with a bad vessel id. Only the selection comes back empty.
        QVERIFY(!RowTest::decode<SBUserSettingsRow>(badVessel)->selectedVessel());
    }
};

QTEST_GUILESS_MAIN(TestRowsUserSettings)
#include "tst_rows_usersettings.moc"
