/*
 * Tests crew members and their certificates: names, expiry, tax ID types, JSON, and the two texts
 * a member produces for its cloud row, one for certificates and one for the extended profile. The
 * three readers differ in strictness, which many tests turn on. A certificate and the profile
 * replace a bad field with a default, while a member's own JSON is refused as a whole. Most tests
 * start from fullMember, encode it, damage one part and look at what reads back.
 */
#include "model/Clock.h"
#include "model/CrewMember.h"

#include "JsonTestSupport.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {
// The fixed "now" of the expiry tests, which set the clock to it. Sample dates are offsets from
// it, so results do not depend on the day of the run.
const QDateTime noon(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);

// Passing std::nullopt as expiry gives a certificate that has no expiry date. The name goes into
// customName whatever the type.
CrewCertification certificate(CertificationType type, std::optional<QDateTime> expiry, const QString &name = {})
{
    CrewCertification c;
    c.type = type;
    c.customName = name;
    c.expiryDate = expiry;
    return c;
}

// Sets the optional dates and many fields with values other than the defaults, so that a field
// lost on the way shows up when members are compared. The vessel ID is random, so two calls give
// unequal members; tests that compare keep one copy.
CrewMember fullMember()
{
    CrewMember m(QUuid::createUuid(), u"Jo"_s, u"Ramos"_s, CrewRole::chiefEngineer);
    m.dateOfBirth = QDateTime(QDate(1985, 2, 3), QTime(0, 0), Qt::UTC);
    m.embarkDate = noon.addDays(-100);
    m.disembarkDate = noon.addDays(100);
    CrewCertification eng1 = certificate(CertificationType::medical, noon.addDays(200));
    eng1.issueDate = noon.addDays(-165);
    // These bytes are here to show that a member's own JSON carries them and the cloud text leaves
    // them out.
    eng1.documentData = QByteArray("%PDF-1.7");
    eng1.documentName = u"eng1.pdf"_s;
    m.certifications = {eng1, certificate(CertificationType::custom, std::nullopt, u"Crane operator"_s)};
    m.maritalStatus = CrewMaritalStatus::married;
    m.passportNumber = u"P7654321"_s;
    m.passportExpiry = noon.addYears(5);
    m.driverLicenseExpiry = noon.addYears(2);
    m.taxIdCountry = u"ES"_s;
    m.taxIdType = CrewTaxIDType::tin;
    m.taxIdNumber = u"X-123"_s;
    m.seafarerIdExpiry = noon.addYears(3);
    m.dateOfHire = noon.addYears(-2);
    m.employmentType = CrewEmploymentType::seasonal;
    m.employmentStatus = CrewEmploymentStatus::onLeave;
    m.dayRate = 412.5;
    m.annualSalary = 98000;
    m.currency = u"EUR"_s;
    m.separationDate = noon.addDays(300);
    m.bankIban = u"ES91 2100 0418 4502 0005 1332"_s;
    return m;
}
} // namespace

class TestCrewMember : public QObject {
    Q_OBJECT

private slots:
    // --- certificates ----------------------------------------------------------------------------

    void certificateDisplayName_data()
    {
        // The enumeration travels as an int, so it needs no meta-type of its own; the test casts
        // it back.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("custom with a name") << int(CertificationType::custom) << u"Crane"_s << u"Crane"_s;
        QTest::newRow("custom without") << int(CertificationType::custom) << QString() << u"Other Certificate"_s;
        QTest::newRow("other type ignores the name")
            << int(CertificationType::stcwBasic) << u"Crane"_s << u"STCW Basic Safety"_s;
    }
    void certificateDisplayName()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(certificate(CertificationType(type), std::nullopt, name).displayName(), shown);
    }

    void certificateDays_data()
    {
        // Days are whole 24-hour spans cut toward zero: 30 hours ahead gives 1, and 30 hours past
        // gives -1. A certificate that ran out 10 hours ago therefore still gives 0, where
        // rounding down would give -1.
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("days");
        QTest::newRow("10 hours ahead") << 10 << 0;
        QTest::newRow("30 hours ahead") << 30 << 1;
        QTest::newRow("10 hours past") << -10 << 0;
        QTest::newRow("30 hours past") << -30 << -1;
        QTest::newRow("exactly 30 days") << 30 * 24 << 30;
    }
    void certificateDays()
    {
        QFETCH(int, hours);
        QFETCH(int, days);
        // Noon UTC is 08:00 in New York, so 10 hours earlier is 22:00 on the day before. The
        // expected 0 shows that elapsed time is counted and not calendar dates.
        Clock::Override clock(noon, QTimeZone("America/New_York"));
        QCOMPARE(certificate(CertificationType::rya, noon.addSecs(hours * 3600)).daysUntilExpiry(),
            std::optional<int>(days));
        QVERIFY(!certificate(CertificationType::rya, std::nullopt).daysUntilExpiry());
    }

    void certificateAttachment()
    {
        CrewCertification c;
        QVERIFY(!c.hasAttachment());
        c.documentData = QByteArray(); // held, though empty
        QVERIFY(c.hasAttachment());
        // The bytes are removed first, so that the path alone has to count as an attachment.
        c.documentData.reset();
        c.documentPath = u"A1.pdf"_s;
        QVERIFY(c.hasAttachment());
    }

    void certificateReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("type");
        QTest::newRow("raw text") << QByteArray(R"({"type":"GMDSS Radio Operator"})")
                                  << int(CertificationType::gmdssRadio);
        // Only the exact raw text selects a type. The case name, another letter case or a number
        // gives custom instead of an error, so one odd type does not cost the whole certificate.
        QTest::newRow("case name") << QByteArray(R"({"type":"stcwBasic"})") << int(CertificationType::custom);
        QTest::newRow("lower case") << QByteArray(R"({"type":"stcw basic safety"})") << int(CertificationType::custom);
        QTest::newRow("number") << QByteArray(R"({"type":4})") << int(CertificationType::custom);
    }
    void certificateReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, type);
        QCOMPARE(decodeJSON<CrewCertification>(json)->type, CertificationType(type));
    }

    void certificateFromEmptyObjectAndBrokenFields()
    {
        // An empty object is enough for a certificate: it gets a new id, the type custom, empty
        // texts and unset dates.
        const CrewCertification empty = decodeJSON<CrewCertification>("{}").value();
        QVERIFY(!empty.id.isNull());
        QCOMPARE(empty.type, CertificationType::custom);
        QVERIFY(empty.customName.isEmpty() && empty.certNumber.isEmpty() && empty.documentPath.isEmpty());
        QVERIFY(!empty.issueDate && !empty.expiryDate && !empty.documentData);
        QVERIFY(!empty.isArchived);

        CrewCertification c = certificate(CertificationType::mca, noon);
        c.certNumber = u"MCA-1"_s;
        QJsonObject o = JsonTest::encodeObject(c);
        // A value of the wrong kind costs only its own field: the expiry is left unset, while the
        // number and id still read.
        o.insert("expiryDate"_L1, u"soon"_s);
        o.insert("isArchived"_L1, 1);
        const CrewCertification read = JsonTest::decode<CrewCertification>(o).value();
        QVERIFY(!read.expiryDate);
        QCOMPARE(read.certNumber, u"MCA-1"_s);
        QCOMPARE(read.id, c.id);
        // The leniency ends at the outer value, since an array in place of the object is an error.
        QVERIFY(!CrewCertification::fromJSON(QJsonValue(QJsonArray())).ok());
    }

    void certificateWriting()
    {
        CrewCertification c;
        // The two dates and the document bytes are unset and get no key, whereas empty texts are
        // still written.
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(c)),
            QStringList({u"id"_s, u"type"_s, u"customName"_s, u"issuingBody"_s, u"certNumber"_s, u"notes"_s,
                u"documentPath"_s, u"documentName"_s, u"isArchived"_s}));
        c.documentData = QByteArray("ab");
        CrewCertification d = c;
        // Both byte arrays are two long, so equality and hash must look at the content, not just
        // at the size.
        d.documentData = QByteArray("ac");
        QVERIFY(c != d);
        QVERIFY(qHash(c) != qHash(d));
        QCOMPARE(JsonTest::roundTrip(c).value(), c);
    }

    // --- member ----------------------------------------------------------------------------------

    void names_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("initials");
        QTest::newRow("first only") << u"maria"_s << QString() << u"maria"_s << u"M"_s;
        QTest::newRow("both") << u"maria"_s << u"lopez"_s << u"maria lopez"_s << u"ML"_s;
        QTest::newRow("none") << QString() << QString() << u"Unknown"_s << u"?"_s;
        // The full name is trimmed before the test for emptiness, so a lone space gives "Unknown".
        // The initials use the untrimmed first letter, hence the space there.
        QTest::newRow("a space") << u" "_s << QString() << u"Unknown"_s << u" "_s;
        QTest::newRow("leading space") << u" maria"_s << u"lopez"_s << u"maria lopez"_s << u" L"_s;
        // The tab goes but the line break stays, so QString::trimmed would not do here: it strips
        // line breaks as well.
        QTest::newRow("tabs trimmed, line breaks kept")
            << u"\tmaria"_s << u"lopez\n"_s << u"maria lopez\n"_s << u"\tL"_s;
    }
    void names()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, fullName);
        QFETCH(QString, initials);
        const CrewMember m(QUuid::createUuid(), first, last, CrewRole::deckhand);
        QCOMPARE(m.fullName(), fullName);
        QCOMPARE(m.initials(), initials);
    }

    void expiredAndExpiringLists()
    {
        Clock::Override clock(noon, QTimeZone("Europe/London"));
        CrewMember m;
        // In whole days from noon these samples lie at 0 (soon), 0 (justPast), -1 (past), 30 and
        // 31.
        const CrewCertification soon = certificate(CertificationType::rya, noon.addSecs(10 * 3600));
        const CrewCertification justPast = certificate(CertificationType::mca, noon.addSecs(-10 * 3600));
        const CrewCertification past = certificate(CertificationType::uscg, noon.addSecs(-30 * 3600));
        const CrewCertification day30 = certificate(CertificationType::passp, noon.addDays(30));
        const CrewCertification day31 = certificate(CertificationType::pistol, noon.addDays(31));
        const CrewCertification never = certificate(CertificationType::custom, std::nullopt);
        CrewCertification archivedPast = certificate(CertificationType::medical, noon.addDays(-400));
        archivedPast.isArchived = true;
        m.certifications = {past, soon, never, day31, archivedPast, justPast, day30};

        // Expired means below 0 days, and archived certificates are included. Both lists keep the
        // order of the member's own list and are not sorted by date.
        QCOMPARE(m.expiredCertifications(), QList<CrewCertification>({past, archivedPast}));
        // Expiring covers 0 to 30 days with both ends included. justPast is here and not among the
        // expired ones because its 10 hours count as 0 days.
        QCOMPARE(m.expiringCertifications(), QList<CrewCertification>({soon, justPast, day30}));
    }

    void taxIDTypeForCountry_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<int>("type");
        QTest::newRow("us lower case") << u"us"_s << int(CrewTaxIDType::ssn);
        QTest::newRow("USA") << u"USA"_s << int(CrewTaxIDType::ssn);
        QTest::newRow("gb lower case") << u"gb"_s << int(CrewTaxIDType::nin);
        QTest::newRow("UK") << u"UK"_s << int(CrewTaxIDType::nin);
        QTest::newRow("Croatia") << u"HR"_s << int(CrewTaxIDType::tin);
        QTest::newRow("Ireland") << u"IE"_s << int(CrewTaxIDType::pps);
        QTest::newRow("Mexico") << u"mx"_s << int(CrewTaxIDType::rfc);
        // Letter case is ignored but spaces are not trimmed, so " US" matches no code and gives
        // other, as a country written out does.
        QTest::newRow("leading space") << u" US"_s << int(CrewTaxIDType::other);
        QTest::newRow("written out") << u"United States"_s << int(CrewTaxIDType::other);
        QTest::newRow("empty") << QString() << int(CrewTaxIDType::other);
        QTest::newRow("Switzerland") << u"CH"_s << int(CrewTaxIDType::other);
    }
    void taxIDTypeForCountry()
    {
        QFETCH(QString, country);
        QFETCH(int, type);
        QCOMPARE(defaultTaxIDTypeForCountry(country), CrewTaxIDType(type));
    }

    void labels()
    {
        QCOMPARE(label(CrewTaxIDType::other), u"Tax ID"_s);
        QCOMPARE(label(CrewEmploymentType::dayRate), u"Day rate"_s);
        QCOMPARE(displayName(CrewMaritalStatus::unspecified), u"—"_s);
        QCOMPARE(displayName(CrewEmploymentStatus::onLeave), u"On leave"_s);
        // The stored text "onLeave" and the shown text "On leave" are separate. Saved members hold
        // the stored one, so rewording a label must not touch it.
        QCOMPARE(rawValue(CrewEmploymentStatus::onLeave), u"onLeave"_s);
        QCOMPARE(icon(CrewRole::bosun), u"helm"_s);
    }

    void writingAndRoundTrip()
    {
        const CrewMember bare(QUuid::createUuid(), u"A"_s, u"B"_s, CrewRole::chef);
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(bare)).size(), 46);
        QCOMPARE(JsonTest::roundTrip(bare).value(), bare);

        const CrewMember m = fullMember();
        const QStringList keys = JsonTest::keysInOrder(JsonTest::encode(m));
        // The 46 keys of the bare member plus the eight optional dates set in fullMember: birth,
        // embark, disembark, passport, driver licence, seafarer ID, hire and separation.
        QCOMPARE(keys.size(), 54);
        QCOMPARE(keys.first(), u"id"_s);
        QCOMPARE(keys.at(15), u"certifications"_s);
        QCOMPARE(keys.last(), u"bankIban"_s);
        QCOMPARE(JsonTest::encodeObject(m).value("role"_L1), QJsonValue(u"Chief Engineer"_s));
        QCOMPARE(JsonTest::encodeObject(m).value("employmentStatus"_L1), QJsonValue(u"onLeave"_s));
        QCOMPARE(JsonTest::roundTrip(m).value(), m);
    }

    void strictReading_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("replacement"); // undefined: the key is removed
        QTest::addColumn<bool>("reads");

        // Texts, numbers and the certificate list must be present even when they are empty.
        // Optional dates may be missing or null, but a date of the wrong kind is still refused.
        QTest::newRow("no IBAN") << u"bankIban"_s << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("no separation date") << u"separationDate"_s << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("null birth date") << u"dateOfBirth"_s << QJsonValue(QJsonValue::Null) << true;
        QTest::newRow("birth date as text") << u"dateOfBirth"_s << QJsonValue(u"1985"_s) << false;
        QTest::newRow("role by case name") << u"role"_s << QJsonValue(u"captain"_s) << false;
        // Enumerations read by their stored text, so neither a label nor a case name will do.
        QTest::newRow("marital status by label") << u"maritalStatus"_s << QJsonValue(u"Married"_s) << false;
        QTest::newRow("day rate as text") << u"dayRate"_s << QJsonValue(u"400"_s) << false;
        QTest::newRow("null currency") << u"currency"_s << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("no place of birth") << u"placeOfBirth"_s << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("certificates missing") << u"certifications"_s << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("certificates not an array") << u"certifications"_s << QJsonValue(QJsonObject()) << false;
    }
    void strictReading()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, replacement);
        QFETCH(bool, reads);
        QJsonObject o = JsonTest::encodeObject(fullMember());
        o = JsonTest::replaced(o, key, replacement);
        const auto read = JsonTest::decode<CrewMember>(o);
        QCOMPARE(read.ok(), reads);
        if (!reads)
            QCOMPARE(read.error().key, key);
    }

    void certificatesInsideAMemberAreReadOneByOne()
    {
        const CrewMember m = fullMember();
        QJsonObject o = JsonTest::encodeObject(m);
        QJsonArray certs = o.value("certifications"_L1).toArray();
        QJsonObject broken = certs.at(1).toObject();
        broken.insert("type"_L1, u"customCert"_s);
        broken.insert("expiryDate"_L1, QJsonArray());
        // The order of these two steps matters. The broken certificate replaces index 1 first, and
        // the insertion then pushes it to index 2, giving a good one, a plain text and a broken
        // one.
        certs.replace(1, broken);
        certs.insert(1, u"not a certificate"_s);
        o.insert("certifications"_L1, certs);

        const CrewMember read = JsonTest::decode<CrewMember>(o).value();
        // The plain text is dropped and the broken object is kept with defaults for its bad
        // fields, so two of the three remain. The strictness of the member does not extend to the
        // elements of this list.
        QCOMPARE(read.certifications.size(), 2);
        QCOMPARE(read.certifications.at(0), m.certifications.at(0));
        QCOMPARE(read.certifications.at(1).type, CertificationType::custom);
        QCOMPARE(read.certifications.at(1).customName, u"Crane operator"_s);
    }

    void equality()
    {
        const CrewMember a = fullMember();
        CrewMember b = a;
        QCOMPARE(qHash(a), qHash(b));
        // The order of certificates counts for equality, even when the same ones are held.
        std::swap(b.certifications[0], b.certifications[1]);
        QVERIFY(a != b);
        // Restores the copy, so that the next check depends on the changed bank field alone.
        b = a;
        b.bankSwift = u"CAIXESBB"_s;
        QVERIFY(a != b);
    }

    void payThatIsNotANumberIsNeverWritten()
    {
        CrewMember m = fullMember();
        m.dayRate = std::numeric_limits<double>::quiet_NaN();
        // JSON has no form for NaN or infinity, and Qt would write null in their place. Encoding
        // fails instead, and one such member fails the whole array.
        QVERIFY(!encodeJSON(m));
        QVERIFY(!encodeJSONArray(QList<CrewMember>({fullMember(), m})));
        QVERIFY(!m.extendedProfileJSON());
        // Makes the day rate finite again, so that the infinite salary alone has to cause the
        // failure.
        m.dayRate = 0;
        m.annualSalary = INFINITY;
        QVERIFY(!m.extendedProfileJSON());
    }

    // --- texts of the cloud row ------------------------------------------------------------------

    void certificatesCloudText()
    {
        const CrewMember m = fullMember();
        const QByteArray text = m.certificationsCloudJSON().value();
        QVERIFY(!text.contains("document_data"));
        QVERIFY(text.contains("\"cert_number\""));
        // 200 days after 15 June 2026 is 1 January 2027, still at noon UTC.
        QVERIFY(text.contains("\"expiry_date\":\"2027-01-01T12:00:00Z\""));
        QVERIFY(m.certifications.at(0).documentData); // the member keeps its bytes

        const QList<CrewCertification> read = CrewMember::certificationsFromCloudJSON(text).value();
        QCOMPARE(read.size(), 2);
        // Only the bytes are lost on the way through the cloud text; the document name and other
        // fields must come back equal.
        CrewCertification expected = m.certifications.at(0);
        expected.documentData.reset();
        QCOMPARE(read.at(0), expected);
        QVERIFY(!read.at(1).issueDate && !read.at(1).expiryDate);

        QCOMPARE(CrewMember().certificationsCloudJSON().value(), QByteArray("[]"));
        QVERIFY(CrewMember::certificationsFromCloudJSON("[]")->isEmpty());
        QVERIFY(!CrewMember::certificationsFromCloudJSON("not json").ok());
        QVERIFY(!CrewMember::certificationsFromCloudJSON("{}").ok());
        // The outer value must be an array, but a bad element inside it is skipped: the 3 goes and
        // the certificate stays.
        QCOMPARE(CrewMember::certificationsFromCloudJSON(R"([3, {"type":"MCA Certificate"}])")->size(), 1);
    }

    void extendedProfileRoundTrip()
    {
        const CrewMember m = fullMember();
        const QByteArray text = m.extendedProfileJSON().value();
        const QStringList keys = JsonTest::keysInOrder(text);
        QCOMPARE(keys.size(), 39);
        QCOMPARE(keys.first(), u"place_of_birth"_s);
        QCOMPARE(keys.last(), u"date_of_birth"_s);
        QVERIFY(keys.contains(u"bank_iban"_s));
        QVERIFY(!keys.contains(u"first_name"_s));

        // The profile does not carry the IDs, name, role, embark and disembark dates or
        // certificates. They are set by hand here, so the comparison below shows that the profile
        // restores the rest.
        CrewMember read(m.vesselID, m.firstName, m.lastName, m.role);
        read.id = m.id;
        read.embarkDate = m.embarkDate;
        read.disembarkDate = m.disembarkDate;
        read.certifications = m.certifications;
        // readExtendedProfile returns the error, so an empty optional means success.
        QVERIFY(!read.readExtendedProfile(text));
        QCOMPARE(read, m);
    }

    void extendedProfileReading_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("reads");
        QTest::newRow("empty object") << QByteArray("{}") << true;
        QTest::newRow("empty text") << QByteArray() << false;
        QTest::newRow("array") << QByteArray("[]") << false;
        // The closing brace is missing, so parsing fails with a passport number in the text.
        QTest::newRow("not JSON, holding a number") << QByteArray(R"({"passport_number":"P7654321")") << false;
    }
    void extendedProfileReading()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, reads);
        const CrewMember before = fullMember();
        CrewMember m = before;
        const std::optional<DecodingError> error = m.readExtendedProfile(text);
        QCOMPARE(!error, reads);
        if (reads) {
            // Reading replaces the profile fields instead of merging them: with "{}" the sample's
            // EUR becomes the default USD and the passport number is emptied.
            QCOMPARE(m.currency, u"USD"_s);
            QCOMPARE(m.passportNumber, QString());
            QVERIFY(!m.passportExpiry);
            QCOMPARE(m.employmentStatus, CrewEmploymentStatus::active);
            QCOMPARE(m.dateOfBirth, before.dateOfBirth); // set only when the profile carries one
        } else {
            // A failed read must leave the member as it was, with no fields half replaced.
            QCOMPARE(m, before);
            // Error messages may end up in logs, so they must not quote personal data from the
            // text.
            QVERIFY(!error->message().contains(u"P7654321"_s));
        }
    }

    void extendedProfileBadValues()
    {
        QJsonObject o = QJsonDocument::fromJson(fullMember().extendedProfileJSON().value()).object();
        // Bad or missing values are replaced one by one: the day rate given as text becomes 0,
        // while the salary beside it still reads as 98000.
        o.insert("day_rate"_L1, u"400"_s);
        o.remove("currency"_L1);
        o.insert("marital_status"_L1, u"Married"_s);
        o.insert("tax_id_type"_L1, u"SSN"_s);
        o.insert("employment_type"_L1, u"full time"_s);
        o.insert("employment_status"_L1, 3);
        CrewMember m;
        QVERIFY(!m.readExtendedProfile(QJsonValue(o)));
        QCOMPARE(m.dayRate, 0.0);
        QCOMPARE(m.annualSalary, 98000.0);
        QCOMPARE(m.currency, u"USD"_s);
        QCOMPARE(m.maritalStatus, CrewMaritalStatus::unspecified);
        QCOMPARE(m.taxIdType, CrewTaxIDType::other);
        QCOMPARE(m.employmentType, CrewEmploymentType::fullTime);
        QCOMPARE(m.employmentStatus, CrewEmploymentStatus::active);
        // The IBAN is untouched in the object, so it must read even though other fields of the
        // same profile are bad.
        QCOMPARE(m.bankIban, fullMember().bankIban);
    }
};

QTEST_GUILESS_MAIN(TestCrewMember)
#include "tst_crew_member.moc"
