/*
 * Checks an account's derived values and its JSON form: yearly cost, the renewal window, key
 * order, round trip and the reading of damaged fields. Each _data slot fills a table, and QTest
 * runs the slot of the same name once per row. sample() supplies an account whose currency,
 * category and billing cycle differ from the decoding fallbacks, so a field that was reset cannot
 * pass for one that was kept. The renewal test pins the clock to now(), which keeps its result
 * independent of the day it runs.
 */
#include "model/SubscriptionAccount.h"

#include "JsonTestSupport.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestSubscriptionAccount : public QObject {
    Q_OBJECT

    static QDateTime now() { return QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC); }

    static SubscriptionAccount sample()
    {
        // Sets vesselID, monthlyCost and renewalDate, the three fields a bare account leaves out
        // of its JSON; keysInOrderAndRoundTrip counts on that.
        SubscriptionAccount s;
        s.vesselID = QUuid::fromString(u"11111111-2222-3333-4444-555555555555"_s);
        s.serviceName = u"SeaNet"_s;
        s.provider = u"Orbit Co"_s;
        s.category = SubscriptionCategory::internetSat;
        s.username = u"captain@example.com"_s;
        s.loginURL = u"https://example.com/login"_s;
        s.monthlyCost = 129.99;
        s.currency = u"EUR"_s;
        s.billingCycle = BillingCycle::quarterly;
        s.renewalDate = QDateTime(QDate(2026, 4, 1), QTime(0, 0), Qt::UTC);
        s.notes = u"n"_s;
        s.dateAdded = now();
        return s;
    }

private slots:
    void annualCost_data()
    {
        QTest::addColumn<std::optional<double>>("price");
        QTest::addColumn<BillingCycle>("cycle");
        QTest::addColumn<std::optional<double>>("expected");
        // The cost is per billing period, whatever the field's name says: 20 × 12 and 60 × 4 both
        // make 240 a year, and 1000 every two years makes 500.
        QTest::newRow("20 monthly") << std::optional<double>(20) << BillingCycle::monthly << std::optional<double>(240);
        QTest::newRow("60 quarterly") << std::optional<double>(60) << BillingCycle::quarterly
                                      << std::optional<double>(240);
        QTest::newRow("500 annual") << std::optional<double>(500) << BillingCycle::annual << std::optional<double>(500);
        QTest::newRow("1000 biennial") << std::optional<double>(1000) << BillingCycle::biennial
                                       << std::optional<double>(500);
        QTest::newRow("one-time gives 0, not absent")
            << std::optional<double>(99) << BillingCycle::oneTime << std::optional<double>(0);
        QTest::newRow("freemium gives 0")
            << std::optional<double>(5) << BillingCycle::freemium << std::optional<double>(0);
        // An absent price must stay absent. It is a different answer from the 0 of the one-time
        // and freemium rows, so the optional cannot be collapsed to a number.
        QTest::newRow("no price") << std::optional<double>() << BillingCycle::monthly << std::optional<double>();
    }
    void annualCost()
    {
        QFETCH(std::optional<double>, price);
        QFETCH(BillingCycle, cycle);
        SubscriptionAccount s;
        s.monthlyCost = price;
        s.billingCycle = cycle;
        QTEST(s.annualCost(), "expected");
    }

    void renewingSoon_data()
    {
        QTest::addColumn<qint64>("offsetSeconds");
        QTest::addColumn<bool>("expected");
        const qint64 hour = 3600, day = 24 * hour;
        QTest::newRow("10 hours ahead") << 10 * hour << true;
        QTest::newRow("10 hours past") << -10 * hour << true;
        // The window is closed at 30 days ahead and still admits a date 10 hours gone; a second
        // more than a day past falls outside.
        QTest::newRow("30 days") << 30 * day << true;
        QTest::newRow("31 days") << 31 * day << false;
        QTest::newRow("more than a day past") << -(day + 1) << false;
    }
    void renewingSoon()
    {
        QFETCH(qint64, offsetSeconds);
        const Clock::Override clock(now(), QTimeZone("UTC"));
        SubscriptionAccount s;
        // Without a renewal date the answer is false, checked before the row's date is set.
        QVERIFY(!s.isRenewingSoon());
        s.renewalDate = now().addSecs(offsetSeconds);
        QTEST(s.isRenewingSoon(), "expected");
    }

    void keysInOrderAndRoundTrip()
    {
        const SubscriptionAccount bare;
        // Optional fields without a value are omitted, not written as null, while empty texts such
        // as notes keep their key. That gives 15 keys here and 18 for sample().
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(bare)),
            QStringList({u"id"_s, u"serviceName"_s, u"provider"_s, u"category"_s, u"username"_s, u"accountNumber"_s,
                u"loginURL"_s, u"recoveryEmail"_s, u"mfaNotes"_s, u"currency"_s, u"billingCycle"_s, u"contactPhone"_s,
                u"notes"_s, u"isArchived"_s, u"dateAdded"_s}));
        const SubscriptionAccount s = sample();
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(s)).size(), 18);
        const QJsonObject o = JsonTest::encodeObject(s);
        QCOMPARE(o.value(u"category"_s).toString(), u"Internet / Satellite"_s);
        QCOMPARE(o.value(u"billingCycle"_s).toString(), u"Quarterly"_s);
        QCOMPARE(JsonTest::roundTrip(s).value(), s);
    }

    void lenientReading_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("replacement"); // undefined: removed
        QTest::newRow("missing currency gives USD") << u"currency"_s << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("empty currency stays empty") << u"currency"_s << QJsonValue(u""_s);
        // The stored form is the display text, so the case name is not recognised and falls back
        // to monthly. As sample() is quarterly, the result also tells a fallback from an untouched
        // field.
        QTest::newRow("billing cycle by case name") << u"billingCycle"_s << QJsonValue(u"annual"_s);
        QTest::newRow("category by case name") << u"category"_s << QJsonValue(u"tv"_s);
        QTest::newRow("vessel id not a UUID: all vessels") << u"vesselID"_s << QJsonValue(u"boat"_s);
        QTest::newRow("price as text") << u"monthlyCost"_s << QJsonValue(u"12"_s);
        QTest::newRow("archived as number") << u"isArchived"_s << QJsonValue(1);
    }
    void lenientReading()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, replacement);
        SubscriptionAccount original = sample();
        // The fallback for isArchived is false, so the original has to be true for the "archived
        // as number" row to prove anything.
        original.isArchived = true;
        QJsonObject o = JsonTest::encodeObject(original);
        o = JsonTest::replaced(o, key, replacement);
        const auto read = JsonTest::decode<SubscriptionAccount>(o);
        // Damage to one field must never fail the whole record; the comparisons below then expect
        // the fallback for the damaged key and the original value for the others.
        QVERIFY(read.ok());
        const SubscriptionAccount &s = read.value();
        // Only a missing currency becomes USD. For the present but empty one a null QString serves
        // as the expectation, since it compares equal to an empty string.
        const QString expectedCurrency
            = key != u"currency"_s ? u"EUR"_s : (replacement.isUndefined() ? u"USD"_s : QString());
        QCOMPARE(s.currency, expectedCurrency);
        QCOMPARE(s.billingCycle, key == u"billingCycle"_s ? BillingCycle::monthly : BillingCycle::quarterly);
        QCOMPARE(s.category, key == u"category"_s ? SubscriptionCategory::other : SubscriptionCategory::internetSat);
        QCOMPARE(s.vesselID.has_value(), key != u"vesselID"_s);
        QCOMPARE(s.monthlyCost.has_value(), key != u"monthlyCost"_s);
        QCOMPARE(s.isArchived, key != u"isArchived"_s);
        QCOMPARE(s.serviceName, u"SeaNet"_s);
    }

    void differsInNotesOnly()
    {
        const SubscriptionAccount a = sample();
        SubscriptionAccount b = a;
        QCOMPARE(a, b);
        // The copy shares its id with the original, so the inequality shows that comparison looks
        // beyond the id.
        b.notes = u"other"_s;
        QVERIFY(a != b);
    }

    void enumerationTables()
    {
        QCOMPARE(icon(SubscriptionCategory::streaming), u"play.tv.fill"_s);
        // Lookup goes by the stored text "One-time"; the case name on the next line must yield
        // nothing.
        QCOMPARE(fromRawValue<BillingCycle>(u"One-time"), BillingCycle::oneTime);
        QVERIFY(!fromRawValue<BillingCycle>(u"oneTime"));
        QCOMPARE(allCases<SubscriptionCategory>().size(), 10);
    }
};

QTEST_GUILESS_MAIN(TestSubscriptionAccount)
#include "tst_subscription_account.moc"
