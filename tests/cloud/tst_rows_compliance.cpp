// MARPOL, GMDSS, ISM record, ISM check definition and subscription rows.

#include "cloud/rows/SBGMDSSTestLogRow.h"
#include "cloud/rows/SBISMCheckDefinitionRow.h"
#include "cloud/rows/SBISMRecordRow.h"
#include "cloud/rows/SBMarpolRecordRow.h"
#include "cloud/rows/SBSubscriptionAccountRow.h"
#include "model/Clock.h"
#include "model/JsonWriter.h"
#include "tst_rows_support.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {
const QDateTime now(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC);
// Earlier than now, so a value taken from the clock cannot pass for one taken from the record.
const QDateTime earlier(QDate(2025, 11, 2), QTime(8, 30, 0), Qt::UTC);
const QDateTime later(QDate(2027, 6, 30), QTime(23, 59, 59), Qt::UTC);
const QUuid vessel(u"6f9619ff-8b86-d011-b42d-00c04fc964ff"_s);

// The record type is not the one unknown texts fall back to (Oil Record Book), so a failed lookup
// shows up as a difference in the round trip.
MarpolRecord sampleMarpol()
{
    MarpolRecord m;
    m.vesselID = vessel;
    m.recordType = MarpolRecordType::garbageRecordBook;
    m.date = earlier;
    m.operationCategory = u"Food waste"_s;
    m.quantity = QString(); // free texts travel also when empty
    m.disposalMethod = MarpolDisposalMethod::landedAshore;
    m.port = u"Valletta"_s;
    m.latitude = QString();
    m.longitude = QString();
    m.receiptNumber = u"R-1"_s;
    m.signedBy = u"Chief"_s;
    m.notes = u"n"_s;
    // One minute after date, so that swapping the two columns would be noticed: 08:30:00 against
    // 08:31:00.
    m.createdAt = earlier.addSecs(60);
    return m;
}

GMDSSTestLog sampleGmdss()
{
    GMDSSTestLog g;
    g.vesselID = vessel;
    g.testType = GMDSSTestType::monthlySARTTest;
    g.date = earlier;
    // Not plain Pass, which is the fallback for unknown results and would hide a text that was not
    // recognised.
    g.result = GMDSSTestResult::passWithNotes;
    g.performedBy = u"ETO"_s;
    g.notes = u"weak battery"_s;
    g.createdAt = earlier.addSecs(5);
    return g;
}

ISMRecord sampleIsm()
{
    ISMRecord i;
    i.vesselID = vessel;
    // Random on each call, so two samples are never equal. A test has to compare against the same
    // object it converted.
    i.checkDefinitionID = QUuid::createUuid();
    i.checkTitle = u"Fire drill"_s;
    i.checkCategory = u"Drills"_s;
    i.checkIcon = u"flame.fill"_s;
    i.completedDate = earlier;
    i.completedBy = u"Master"_s;
    i.crewPresent = u"all"_s;
    i.location = u"Aft deck"_s;
    i.notes = u"n"_s;
    i.passed = false;
    i.correctiveAction = u"retrain"_s;
    i.nextDueDate = later;
    i.checkType = ISMCheckTypeLegacy::customCheck;
    i.customTitle = u"Galley fire"_s;
    return i;
}

ISMCheckDefinition sampleDefinition()
{
    ISMCheckDefinition d;
    d.title = u"Man overboard"_s;
    d.category = u"Drills"_s;
    d.icon = u"figure.wave"_s;
    d.intervalDays = 0; // on demand
    d.isEnabled = false;
    d.isBuiltIn = true;
    d.notes = u"n"_s;
    return d;
}

SubscriptionAccount sampleSubscription()
{
    SubscriptionAccount s;
    s.vesselID = vessel;
    s.serviceName = u"Starlink"_s;
    s.provider = u"SpaceX"_s;
    s.category = SubscriptionCategory::internetSat;
    s.username = u"boat"_s;
    s.accountNumber = u"A-1"_s;
    s.loginURL = u"https://example.org"_s;
    s.recoveryEmail = u"r@example.org"_s;
    s.mfaNotes = u"phone"_s;
    s.monthlyCost = 0; // a cost of 0 is a cost, not "none"
    s.currency = u"EUR"_s;
    s.billingCycle = BillingCycle::oneTime;
    s.renewalDate = later;
    s.contactPhone = u"1"_s;
    s.notes = u"n"_s;
    s.isArchived = true;
    s.dateAdded = earlier;
    return s;
}
} // namespace

class TestRowsCompliance : public QObject {
    Q_OBJECT

private slots:
    // The ISM and subscription rows are checked with their optional values absent, the other three
    // with the samples as they are. The clock is fixed because toRow reads it for updated_at.
    void columns()
    {
        Clock::Override clock(now);
        RowTest::checkColumnTable(toRow(sampleMarpol(), u"u"_s, u"a"_s).value());
        RowTest::checkColumnTable(toRow(sampleGmdss(), u"u"_s, u"a"_s).value());
        RowTest::checkColumnTable(toRow(sampleDefinition(), u"u"_s, u"a"_s).value());
        ISMRecord i = sampleIsm();
        i.checkDefinitionID.reset();
        i.nextDueDate.reset();
        i.checkType.reset();
        RowTest::checkColumnTable(toRow(i, u"u"_s, u"a"_s).value());
        SubscriptionAccount s = sampleSubscription();
        s.vesselID.reset();
        s.monthlyCost.reset();
        s.renewalDate.reset();
        RowTest::checkColumnTable(toRow(s, u"u"_s, u"a"_s).value());
    }

    // Gives each of the five kinds two runs, ten in all. addRow is used because it formats the
    // name printf-style, where newRow takes the text as it stands.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("optionalsSet");
        for (const char *kind : {"marpol", "gmdss", "ism", "definition", "subscription"}) {
            QTest::addRow("%s, every field set", kind) << QString::fromLatin1(kind) << true;
            QTest::addRow("%s, optional fields absent", kind) << QString::fromLatin1(kind) << false;
        }
    }
    void roundTrip()
    {
        QFETCH(QString, kind);
        QFETCH(bool, optionalsSet);
        Clock::Override clock(now);
        // The kinds share one test function because the data table can only carry their names, not
        // five different record types. Each branch builds its sample, sends it through toRow, JSON
        // and fromRow, and compares it with what it started from.
        if (kind == u"marpol") {
            const MarpolRecord m = sampleMarpol();
            const auto row = toRow(m, u"u"_s, u"a"_s);
            QVERIFY(row);
            // The record has no say in this value: toRow stamps the row with the current time,
            // here the fixed clock.
            QCOMPARE(row->updatedAt, now);
            QCOMPARE(fromRow(RowTest::throughJSON(row.value())), m);
        } else if (kind == u"gmdss") {
            const GMDSSTestLog g = sampleGmdss();
            QCOMPARE(fromRow(RowTest::throughJSON(toRow(g, u"u"_s, u"a"_s).value())), g);
        } else if (kind == u"ism") {
            ISMRecord i = sampleIsm();
            if (!optionalsSet) {
                i.checkDefinitionID.reset();
                i.nextDueDate.reset();
                i.checkType.reset();
            }
            // Both sides pass through the same RowTest::form, so the comparison is between its two
            // results and not between the records themselves.
            QCOMPARE(RowTest::form(fromRow(RowTest::throughJSON(toRow(i, u"u"_s, u"a"_s).value()))), RowTest::form(i));
        } else if (kind == u"definition") {
            ISMCheckDefinition d = sampleDefinition();
            // This kind has no optional field to clear, so the flag picks the interval instead: 90
            // days when set, otherwise the sample's 0. Both must come back unchanged, so 0 may not
            // be treated as missing.
            if (optionalsSet)
                d.intervalDays = 90;
            QCOMPARE(fromRow(RowTest::throughJSON(toRow(d, u"u"_s, u"a"_s).value())), d);
        } else {
            // Takes any kind not named above, so a new name in the data table needs its own branch
            // or it is tested as a subscription.
            SubscriptionAccount s = sampleSubscription();
            if (!optionalsSet) {
                s.vesselID.reset();
                s.monthlyCost.reset();
                s.renewalDate.reset();
            }
            const SBSubscriptionAccountRow row = RowTest::throughJSON(toRow(s, u"u"_s, u"a"_s).value());
            // The date added has no column: kept from the local record, else the time of the pull.
            QCOMPARE(fromRow(row, &s), s);
            // With the local record passed in, the date stays at 2 November 2025. Without it,
            // fromRow takes the clock's 5 March 2026, and everything else must still match.
            SubscriptionAccount fresh = s;
            fresh.dateAdded = now;
            QCOMPARE(fromRow(row), fresh);
        }
    }

    // Enum texts match only when they are exact, including case and punctuation. Otherwise each
    // column has its own fallback: Oil Record Book, Port reception facility, Daily Battery/DSC
    // Check, Pass, Other or Monthly. The rows named "exact" use texts that differ from the
    // fallback, which proves that the lookup itself works.
    void unknownTexts_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("record type, case") << u"record_type"_s << u"oil record book"_s << u"Oil Record Book"_s;
        // This text is known, but to the disposal column. Each column looks only in its own set of
        // texts, so here it counts as unknown.
        QTest::newRow("record type, disposal text")
            << u"record_type"_s << u"Port reception facility"_s << u"Oil Record Book"_s;
        QTest::newRow("disposal, case") << u"disposal_method"_s << u"incinerated on board"_s
                                        << u"Port reception facility"_s;
        QTest::newRow("disposal, exact other") << u"disposal_method"_s << u"Other"_s << u"Other"_s;
        QTest::newRow("test type, no slash")
            << u"test_type"_s << u"Daily Battery DSC Check"_s << u"Daily Battery/DSC Check"_s;
        // Gives Pass through the fallback, not through a match that ignores case. The row below
        // reaches the same value from a text with another meaning.
        QTest::newRow("result, capitals") << u"result"_s << u"PASS"_s << u"Pass"_s;
        QTest::newRow("result, unknown") << u"result"_s << u"Failed"_s << u"Pass"_s;
        QTest::newRow("result, exact") << u"result"_s << u"Pass with notes"_s << u"Pass with notes"_s;
        QTest::newRow("legacy type, exact") << u"check_type"_s << u"Fire Drill"_s << u"Fire Drill"_s;
        // The legacy check type is optional, so an unknown or empty text leaves it unset and no
        // default is chosen.
        QTest::newRow("legacy type, case") << u"check_type"_s << u"fire drill"_s << u"(none)"_s;
        QTest::newRow("legacy type, empty") << u"check_type"_s << QString() << u"(none)"_s;
        QTest::newRow("category, first word") << u"category"_s << u"Internet"_s << u"Other"_s;
        QTest::newRow("cycle, case") << u"billing_cycle"_s << u"one-time"_s << u"Monthly"_s;
        QTest::newRow("cycle, unknown") << u"billing_cycle"_s << u"Weekly"_s << u"Monthly"_s;
    }
    // Picks the record type that owns the column, reads the sample back with that one column
    // replaced, and reduces the enum to its raw text. That lets one table of strings cover five
    // kinds of lookup across four records.
    void unknownTexts()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QString got;
        if (column == u"record_type" || column == u"disposal_method") {
            const MarpolRecord m = RowTest::pulledWith<SBMarpolRecordRow>(sampleMarpol(), column, text);
            got = column == u"record_type" ? rawValue(m.recordType) : rawValue(m.disposalMethod);
        } else if (column == u"test_type" || column == u"result") {
            const GMDSSTestLog g = RowTest::pulledWith<SBGMDSSTestLogRow>(sampleGmdss(), column, text);
            got = column == u"test_type" ? rawValue(g.testType) : rawValue(g.result);
        } else if (column == u"check_type") {
            const ISMRecord i = RowTest::pulledWith<SBISMRecordRow>(sampleIsm(), column, text);
            // The unset value needs a text of its own to be compared with the table. It must stay
            // the same as the one used in the data rows.
            got = i.checkType ? rawValue(*i.checkType) : u"(none)"_s;
        } else {
            const SubscriptionAccount s
                = RowTest::pulledWith<SBSubscriptionAccountRow>(sampleSubscription(), column, text);
            // Reached for category and billing_cycle only. Another column added to the table would
            // be read here as a billing cycle unless it gets a branch.
            got = column == u"category" ? rawValue(s.category) : rawValue(s.billingCycle);
        }
        QCOMPARE(got, expected);
    }

    // Broken references: a record's own id becomes a new one, an optional link becomes none.
    void referencesThatAreNoUuid()
    {
        // Both references are broken in one object, which also shows that one bad id does not stop
        // the other from being handled or the row from being read.
        QJsonObject ism = RowTest::encodeObject(toRow(sampleIsm(), u"u"_s, u"a"_s).value());
        ism.insert(u"check_definition_id"_s, u"none"_s);
        ism.insert(u"id"_s, u"none"_s);
        const ISMRecord i = fromRow(RowTest::pulled<SBISMRecordRow>(ism));
        QVERIFY(!i.checkDefinitionID);
        QVERIFY(!i.id.isNull());

        QJsonObject sub = RowTest::encodeObject(toRow(sampleSubscription(), u"u"_s, u"a"_s).value());
        sub.insert(u"vessel_id"_s, u"none"_s);
        QVERIFY(!fromRow(RowTest::pulled<SBSubscriptionAccountRow>(sub)).vesselID);
        // Reading must not depend on the case of the hex digits, so the same id in lower case has
        // to find the vessel again.
        sub.insert(u"vessel_id"_s, vessel.toString(QUuid::WithoutBraces).toLower());
        QCOMPARE(fromRow(RowTest::pulled<SBSubscriptionAccountRow>(sub)).vesselID, vessel);
    }

    // The key has to be present with a null. If it were left out, the JSON would not say that the
    // value was cleared. The column name is passed as the message because all three checks share
    // one line.
    void clearedValuesAreSentAsNull()
    {
        SubscriptionAccount s = sampleSubscription();
        s.vesselID.reset();
        s.monthlyCost.reset();
        s.renewalDate.reset();
        const QJsonObject o = RowTest::encodeObject(toRow(s, u"u"_s, u"a"_s).value());
        for (const char *column : {"vessel_id", "monthly_cost", "renewal_date"})
            QVERIFY2(o.contains(QLatin1String(column)) && o.value(QLatin1String(column)).isNull(), column);
        // The counterpart to the cleared cost: the sample's 0 must go out as the number 0, not as
        // null.
        QCOMPARE(RowTest::encodeObject(toRow(sampleSubscription(), u"u"_s, u"a"_s).value()).value(u"monthly_cost"_s),
            QJsonValue(0));
    }

    // The fallback to USD belongs to reading only. An empty currency is pushed as it is, and it
    // turns into USD when the row is pulled. A single blank is not empty, so it is neither trimmed
    // nor replaced.
    void currencyFallsBackOnlyWhenEmpty_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("empty") << QString() << u"USD"_s;
        QTest::newRow("one blank") << u" "_s << u" "_s;
        QTest::newRow("code") << u"GBP"_s << u"GBP"_s;
    }
    void currencyFallsBackOnlyWhenEmpty()
    {
        QFETCH(QString, sent);
        QFETCH(QString, readBack);
        SubscriptionAccount s = sampleSubscription();
        s.currency = sent;
        const QJsonObject o = RowTest::encodeObject(toRow(s, u"u"_s, u"a"_s).value());
        QCOMPARE(o.value(u"currency"_s).toString(), sent);
        QCOMPARE(fromRow(RowTest::pulled<SBSubscriptionAccountRow>(o)).currency, readBack);
    }

    // JSON has no form for infinity. toRow therefore returns an error in place of a row, and the
    // message names the column so that the cause can be found.
    void unwritableCostIsNotPushed()
    {
        SubscriptionAccount s = sampleSubscription();
        s.monthlyCost = std::numeric_limits<double>::infinity();
        const auto row = toRow(s, u"u"_s, u"a"_s);
        QVERIFY(!row);
        QVERIFY(row.error().message().contains(u"monthly_cost"_s));
    }

    // A created_at written elsewhere with a fraction and an offset reads as the same instant.
    void fractionalTimestampsAreRead()
    {
        QJsonObject o = RowTest::encodeObject(toRow(sampleMarpol(), u"u"_s, u"a"_s).value());
        // The sample's 08:30:00 plus its 60 seconds.
        QCOMPARE(o.value(u"created_at"_s).toString(), u"2025-11-02T08:31:00Z"_s);
        // 10:31:00.5 at +02:00 is 08:31:00.5 UTC, half a second after the sample's value, so both
        // the offset and the fraction must be applied.
        o.insert(u"created_at"_s, u"2025-11-02T10:31:00.5+02:00"_s);
        QCOMPARE(fromRow(RowTest::pulled<SBMarpolRecordRow>(o)).createdAt, earlier.addSecs(60).addMSecs(500));
        // Unlike an unknown enum text, an unreadable date has no fallback and the decode fails.
        o.insert(u"created_at"_s, u"2 Nov 2025"_s);
        QVERIFY(!RowTest::decode<SBMarpolRecordRow>(o));
    }
};

QTEST_GUILESS_MAIN(TestRowsCompliance)
#include "tst_rows_compliance.moc"
