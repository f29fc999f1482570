#include "CrewFixture.h"
#include "features/crew/CrewRules.h"

#include <QLocale>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Masking, the country table, the orderings and day counts, the amounts of the member form and
// the age and tenure texts.
class TestCrewRules : public QObject {
    Q_OBJECT

    static QStringList roles(const QList<CrewMember> &members)
    {
        QStringList list;
        for (const CrewMember &member : members)
            list.append(member.firstName);
        return list;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void mask_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("showLast");
        QTest::addColumn<QString>("masked");
        QTest::newRow("longer") << u"ABCDEFGHI"_s << 4 << u"•••••FGHI"_s;
        QTest::newRow("exactly showLast") << u"ABCD"_s << 4 << u"••••"_s;
        QTest::newRow("shorter") << u"AB"_s << 4 << u"••"_s;
        QTest::newRow("showLast 0") << u"ABC"_s << 0 << u"•••"_s;
        QTest::newRow("outer blanks not counted") << u"  ABCDEF  "_s << 4 << u"••CDEF"_s;
        QTest::newRow("inner blank shown") << u"AB CDE"_s << 4 << u"•• CDE"_s;
        QTest::newRow("tab and no-break space trimmed") << u"\t\u00A0ABCDE\t"_s << 4 << u"•BCDE"_s;
        QTest::newRow("blanks only") << u"   "_s << 4 << QString();
        QTest::newRow("empty") << QString() << 4 << QString();
        QTest::newRow("accented letters are one character") << u"Zoe\u0301e12"_s << 4 << u"••e\u0301e12"_s;
        QTest::newRow("emoji is one character") << u"12345🇬🇧"_s << 2 << u"••••5🇬🇧"_s;
    }
    void mask()
    {
        QFETCH(QString, value);
        QFETCH(int, showLast);
        QFETCH(QString, masked);
        QCOMPARE(CrewRules::maskSensitiveValue(value, showLast), masked);
    }

    void countries()
    {
        QCOMPARE(CrewRules::allCountries().size(), 62);
        QCOMPARE(CrewRules::allCountries().first().name, u"Argentina"_s);
        QCOMPARE(CrewRules::allCountries().last().code, u"VN"_s);
        QCOMPARE(CrewRules::lookupCountry(u"gb"_s)->name, u"United Kingdom"_s);
        QCOMPARE(CrewRules::lookupCountry(u"GB"_s)->code, u"GB"_s);
        for (const QString &miss : {u"GBR"_s, u" GB"_s, QString(), u"United Kingdom"_s, u"Atlantis"_s})
            QVERIFY2(!CrewRules::lookupCountry(miss), qPrintable(miss));
        QCOMPARE(CrewRules::countryDisplay(u"gb"_s), u"United Kingdom"_s);
        QCOMPARE(CrewRules::countryDisplay(u"Atlantis"_s), u"Atlantis"_s);
        QCOMPARE(CrewRules::countryDisplay(QString()), u"—"_s);
    }

    void roleOrderIsPlainTextAndStable()
    {
        CrewFixture f;
        QList<CrewMember> members;
        const QList<std::pair<QString, CrewRole>> input {{u"A"_s, CrewRole::deckhand}, {u"B"_s, CrewRole::captain},
            {u"C"_s, CrewRole::deckhand}, {u"D"_s, CrewRole::steward}, {u"E"_s, CrewRole::bosun},
            {u"F"_s, CrewRole::chiefEngineer}, {u"G"_s, CrewRole::chef}, {u"H"_s, CrewRole::owner},
            {u"I"_s, CrewRole::other}};
        for (const auto &[name, role] : input)
            members.append(f.member(name, {}, role));
        QCOMPARE(roles(CrewRules::sortCrewByRole(members)),
            (QStringList {u"E"_s, u"B"_s, u"G"_s, u"F"_s, u"A"_s, u"C"_s, u"I"_s, u"H"_s, u"D"_s}));
        QVERIFY(CrewRules::sortCrewByRole({}).isEmpty());
    }

    void dayCountsAndCertificateOrder()
    {
        CrewFixture f;
        // Part of a day is dropped toward zero: 12 hours ago is 0, 36 hours ago -1.
        QCOMPARE(CrewFixture::cert(CertificationType::mca, -0.5).daysUntilExpiry(), 0);
        QCOMPARE(CrewFixture::cert(CertificationType::mca, -1.5).daysUntilExpiry(), -1);
        QList<CrewCertification> certs {CrewFixture::cert(CertificationType::rya, 200),
            CrewFixture::cert(CertificationType::uscg, std::nullopt), CrewFixture::cert(CertificationType::mca, -5),
            CrewFixture::cert(CertificationType::passp, 10), CrewFixture::cert(CertificationType::medical, std::nullopt),
            CrewFixture::cert(CertificationType::pistol, 10000)};
        QStringList order;
        for (const CrewCertification &cert : CrewRules::sortCertificatesByExpiry(certs))
            order.append(cert.displayName());
        QCOMPARE(order, (QStringList {u"MCA Certificate"_s, u"Passport"_s, u"RYA Certificate"_s, u"USCG License"_s,
                            u"Medical Certificate (ENG1)"_s, u"Pistol / Firearm"_s}));
    }

    void listFilterSearchAndAlerts()
    {
        CrewFixture f;
        CrewMember chief = f.member(u"Ann"_s, u"Lee"_s, CrewRole::chiefEngineer);
        chief.certifications = {CrewFixture::cert(CertificationType::mca, 12), CrewFixture::cert(CertificationType::rya, -40),
            CrewFixture::cert(CertificationType::uscg, 31), CrewFixture::cert(CertificationType::passp, std::nullopt)};
        CrewMember engineer = f.member(u"Bo"_s, {}, CrewRole::engineer);
        engineer.certifications = {CrewFixture::cert(CertificationType::medical, 0),
            CrewFixture::cert(CertificationType::pistol, -2, true), CrewFixture::cert(CertificationType::yellowFever, 30)};
        CrewMember retired = f.member(u"Cy"_s, {}, CrewRole::captain);
        retired.isActive = false;
        retired.certifications = {CrewFixture::cert(CertificationType::mca, -100)};
        CrewMember nobody = f.member(QString(), QString(), CrewRole::chef);
        nobody.nationality = u"GB"_s;
        CrewMember elsewhere(QUuid::createUuid(), u"Dee"_s, QString(), CrewRole::engineer);
        elsewhere.certifications = {CrewFixture::cert(CertificationType::mca, -3)};
        const QList<CrewMember> all {chief, engineer, retired, nobody, elsewhere};
        const std::optional<QUuid> vessel = f.vessel.id;

        QCOMPARE(roles(CrewRules::visibleCrew(all, vessel, true, QString())), (QStringList {QString(), u"Ann"_s, u"Bo"_s}));
        QCOMPARE(roles(CrewRules::visibleCrew(all, vessel, false, QString())),
            (QStringList {u"Cy"_s, QString(), u"Ann"_s, u"Bo"_s}));
        QCOMPARE(roles(CrewRules::visibleCrew(all, vessel, true, u"ENG"_s)), (QStringList {u"Ann"_s, u"Bo"_s}));
        QCOMPARE(roles(CrewRules::visibleCrew(all, vessel, true, u"unk"_s)), (QStringList {QString()}));
        QCOMPARE(roles(CrewRules::visibleCrew(all, vessel, true, u"gb"_s)), (QStringList {QString()}));
        QCOMPARE(roles(CrewRules::visibleCrew(all, vessel, true, u" "_s)), (QStringList {u"Ann"_s})); // "Ann Lee", "Chief Engineer"
        QVERIFY(CrewRules::visibleCrew(all, std::nullopt, false, QString()).isEmpty());

        QList<int> days;
        for (const CrewRules::CertificateAlert &alert : CrewRules::certificateAlerts(all, vessel))
            days.append(alert.days);
        // Active members of this vessel only, archived certificates counted, most overdue first.
        QCOMPARE(days, (QList<int> {-40, -2, 0, 12, 30}));
        QVERIFY(CrewRules::certificateAlerts(all, std::nullopt).isEmpty());
        QVERIFY(CrewRules::needsAttention(retired));
        QVERIFY(!CrewRules::needsAttention(nobody));
    }

    void ageAndTenure()
    {
        const QDateTime now = CrewFixture::fixedNow();
        const CrewFixture f;
        QCOMPARE(CrewRules::age(QDateTime(QDate(1990, 6, 1), QTime(12, 0), Qt::UTC), now), 36);
        QCOMPARE(CrewRules::age(QDateTime(QDate(1990, 6, 2), QTime(12, 0), Qt::UTC), now), 35);
        QCOMPARE(CrewRules::age(now.addDays(3), now), 0);
        QCOMPARE(CrewRules::tenure(now.addYears(-2).addMonths(-3), now), u"2 yr 3 mo"_s);
        QCOMPARE(CrewRules::tenure(now.addYears(-2), now), u"2 yr"_s);
        QCOMPARE(CrewRules::tenure(now.addMonths(-5), now), u"5 mo"_s);
        QCOMPARE(CrewRules::tenure(now.addDays(-12), now), u"12 d"_s);
        QCOMPARE(CrewRules::tenure(now, now), u"0 d"_s);
    }
};

QTEST_MAIN(TestCrewRules)
#include "tst_crew_rules.moc"
