/*
 * Checks how a crew member is split into plain columns and two JSON texts, one for the
 * certificates and one for the extended profile, and put together again. Most tests turn
 * fullMember() into a row, damage or replace one part, and look at what fromRow makes of it.
 * Reading is lenient and keeps whatever is intact, while writing fails on a number that JSON
 * cannot hold. File contents are not sent, so fromRow can take the local member as a second
 * argument to keep them.
 */
#include "cloud/rows/SBCrewMemberRow.h"

#include "model/Clock.h"
#include "tst_rows_support.h"

#include <QRegularExpression>
#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {
const QDateTime now(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC);

// Noon UTC on the given day, so expected texts end in T12:00:00Z.
QDateTime day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(12, 0), Qt::UTC);
}

// Leaves documentData unset, since the bytes do not travel and a full round trip could not compare
// equal with them.
CrewCertification certificate()
{
    CrewCertification c;
    c.id = QUuid(u"f47ac10b-58cc-4372-a567-0e02b2c3d479"_s);
    c.type = CertificationType::stcwBasic;
    c.customName = u"Basic"_s;
    c.issueDate = day(2020, 1, 2);
    c.expiryDate = day(2027, 1, 2);
    c.issuingBody = u"MCA"_s;
    c.certNumber = u"STCW-1"_s;
    c.notes = u"Refresher due"_s;
    c.documentPath = u"crew/stcw.pdf"_s;
    c.documentName = u"stcw.pdf"_s;
    return c;
}

// Sets 54 fields, 15 with a place in the row itself (the certificate list among them) and 39 in
// the extended profile. A new field belongs here too, or the round trip only covers its default.
CrewMember fullMember()
{
    CrewMember m(QUuid(u"6f9619ff-8b86-d011-b42d-00c04fc964ff"_s), u"Ana"_s, u"Reyes"_s, CrewRole::steward);
    m.id = QUuid(u"0f8fad5b-d9cb-469f-a165-70867728950e"_s);
    m.nationality = u"ES"_s;
    m.dateOfBirth = day(1990, 7, 14);
    m.phone = u"+34 600"_s;
    m.email = u"ana@example.org"_s;
    m.emergencyName = u"Luis"_s;
    m.emergencyPhone = u"+34 601"_s;
    m.embarkDate = day(2026, 1, 10);
    m.disembarkDate = day(2026, 9, 30);
    m.isActive = false;
    m.notes = u"Speaks French"_s;
    // Has just an id and a type, to show how missing dates are written. Its second place in the
    // list matters, because textColumnForms looks it up by index 1.
    CrewCertification bare;
    bare.id = QUuid(u"7c9e6679-7425-40de-944b-e07fc1f90ae7"_s);
    bare.type = CertificationType::custom;
    m.certifications = {certificate(), bare};
    m.placeOfBirth = u"Cádiz"_s;
    m.maritalStatus = CrewMaritalStatus::partnered;
    m.gender = u"F"_s;
    m.passportCountry = u"ES"_s;
    m.passportNumber = u"P123"_s;
    m.passportExpiry = day(2030, 2, 3);
    m.driverLicenseNumber = u"D9"_s;
    m.driverLicenseState = u"AN"_s;
    m.driverLicenseExpiry = day(2029, 1, 1);
    m.taxIdCountry = u"ES"_s;
    m.taxIdType = CrewTaxIDType::nin;
    m.taxIdNumber = u"T1"_s;
    m.seafarerIdNumber = u"S1"_s;
    m.seafarerIdExpiry = day(2028, 5, 5);
    m.dateOfHire = day(2024, 4, 1);
    m.employmentType = CrewEmploymentType::seasonal;
    m.employmentStatus = CrewEmploymentStatus::onLeave;
    m.dayRate = 250.5;
    m.annualSalary = 48000;
    m.currency = u"EUR"_s;
    m.separationDate = day(2026, 10, 1);
    m.separationReason = u"End of season"_s;
    m.homeStreet = u"Calle 1"_s;
    m.homeCity = u"Cádiz"_s;
    m.homeState = u"AN"_s;
    m.homePostal = u"11001"_s;
    m.homeCountry = u"ES"_s;
    m.nokName = u"Luis"_s;
    m.nokRelationship = u"Brother"_s;
    m.nokPhone = u"+34 601"_s;
    m.nokEmail = u"luis@example.org"_s;
    m.nokAddress = u"Calle 2"_s;
    m.bankAccountHolder = u"Ana Reyes"_s;
    m.bankName = u"Banco"_s;
    m.bankAccountNumber = u"0001"_s;
    m.bankRoutingNumber = u"R1"_s;
    m.bankSwift = u"SWIFTES"_s;
    m.bankIban = u"ES00"_s;
    return m;
}

// Only for members that convert, as value() is taken without a check. The test for unwritable pay
// calls toRow itself.
SBCrewMemberRow rowOf(const CrewMember &m)
{
    return toRow(m, u"u"_s, u"a"_s).value();
}

// Text that is not a JSON object gives an empty object here, so a caller sees missing keys and no
// error.
QJsonObject extendedOf(const SBCrewMemberRow &row)
{
    return QJsonDocument::fromJson(row.extendedJson.toUtf8()).object();
}

QString compact(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
} // namespace

class TestRowsCrew : public QObject {
    Q_OBJECT

private slots:
    void columns()
    {
        SBCrewMemberRow row;
        row.updatedAt = now;
        RowTest::checkColumnTable(row);
    }

    void roundTrip_data()
    {
        QTest::addColumn<CrewMember>("member");
        QTest::newRow("all 54 fields") << fullMember();
        // The other extreme: empty names and otherwise untouched defaults, which must also come
        // back unchanged.
        QTest::newRow("new member") << CrewMember(QUuid::createUuid(), QString(), QString(), CrewRole::deckhand);
    }
    void roundTrip()
    {
        QFETCH(CrewMember, member);
        Clock::Override clock(now);
        const auto row = toRow(member, u"user-1"_s, u"acct-1"_s);
        QVERIFY(row);
        const SBCrewMemberRow back = RowTest::throughJSON(row.value());
        QCOMPARE(back, row.value());
        QCOMPARE(fromRow(back), member);
    }

    void attachmentBytesStayOnTheDevice()
    {
        CrewMember m = fullMember();
        m.certifications[0].documentData = QByteArray("%PDF", 4);
        const SBCrewMemberRow row = rowOf(m);
        QVERIFY(!row.certificationsJson.contains(u"document_data"_s));
        QCOMPARE(m.certifications[0].documentData, QByteArray("%PDF", 4));
        // Pulled over the local member: kept for the same stored file, dropped for another one.
        QCOMPARE(fromRow(row, &m).certifications[0].documentData, m.certifications[0].documentData);
        // The certificate id stays the same and only the path differs, crew/old.pdf against
        // crew/stcw.pdf in the row. So the path decides whether the local bytes still belong to
        // the certificate.
        CrewMember otherFile = m;
        otherFile.certifications[0].documentPath = u"crew/old.pdf"_s;
        QVERIFY(!fromRow(row, &otherFile).certifications[0].documentData);
        QVERIFY(!fromRow(row).certifications[0].documentData);
    }

    void textColumnForms()
    {
        CrewMember m = fullMember();
        m.certifications.clear();
        m.embarkDate.reset();
        const SBCrewMemberRow row = rowOf(m);
        // No certificates is an empty JSON array, not an empty text.
        QCOMPARE(row.certificationsJson, u"[]"_s);
        const QJsonObject object = RowTest::encodeObject(row);
        QVERIFY(object.contains(u"embark_date"_s) && object.value(u"embark_date"_s).isNull());
        const QJsonObject extended = extendedOf(row);
        // Counted with every extended field filled; embarkDate was cleared above but has a column
        // of its own. A key added to or removed from the profile changes this number.
        QCOMPARE(extended.size(), 39);
        QCOMPARE(extended.value(u"date_of_birth"_s), QJsonValue(u"1990-07-14T12:00:00Z"_s));
        QCOMPARE(extended.value(u"tax_id_type"_s), QJsonValue(u"nin"_s));
        const QJsonObject cert
            = QJsonDocument::fromJson(rowOf(fullMember()).certificationsJson.toUtf8()).array().at(1).toObject();
        // Inside the certificate text a missing date drops its key, whereas the embark_date column
        // is sent as null.
        QVERIFY(!cert.contains(u"issue_date"_s) && !cert.contains(u"expiry_date"_s));
        QCOMPARE(cert.value(u"id"_s), QJsonValue(u"7C9E6679-7425-40DE-944B-E07FC1F90AE7"_s));
    }

    // Only the exact raw text is accepted. The enumerator's name or another case falls back to
    // deckhand, which the sample's steward role keeps distinguishable.
    void roles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<CrewRole>("role");
        QTest::newRow("raw text") << u"Steward / Stewardess"_s << CrewRole::steward;
        QTest::newRow("case name") << u"steward"_s << CrewRole::deckhand;
        QTest::newRow("empty") << QString() << CrewRole::deckhand;
        QTest::newRow("lower case") << u"captain"_s << CrewRole::deckhand;
        QTest::newRow("exact") << u"Chief Engineer"_s << CrewRole::chiefEngineer;
    }
    void roles()
    {
        QFETCH(QString, text);
        SBCrewMemberRow row = rowOf(fullMember());
        row.role = text;
        QTEST(fromRow(row).role, "role");
    }

    // Certificates are read one by one: a bad element costs only itself, a bad value only its key.
    void lenientCertificates()
    {
        SBCrewMemberRow row = rowOf(fullMember());
        QJsonArray certs = QJsonDocument::fromJson(row.certificationsJson.toUtf8()).array();
        // A copy of the element, so the changes count only once it is put back with replace().
        QJsonObject odd = certs.at(0).toObject();
        odd.insert(u"type"_s, u"stcw basic safety"_s);
        odd.remove(u"id"_s);
        odd.insert(u"is_archived"_s, u"yes"_s);
        certs.replace(0, odd);
        // A number is no certificate and is skipped: three elements go in, two come out.
        certs.append(7);
        row.certificationsJson = QString::fromUtf8(QJsonDocument(certs).toJson(QJsonDocument::Compact));
        const CrewMember m = fromRow(row);
        QCOMPARE(m.certifications.size(), 2);
        QCOMPARE(m.certifications[0].type, CertificationType::custom);
        QCOMPARE(m.certifications[0].certNumber, u"STCW-1"_s);
        QVERIFY(!m.certifications[0].isArchived);
        // The id was removed, so each read makes a new one, and the two calls differ.
        QVERIFY(m.certifications[0].id != fromRow(row).certifications[0].id);

        // If the text as a whole is not JSON, the list is empty and the member is still read.
        row.certificationsJson = u"certificates"_s;
        QVERIFY(fromRow(row).certifications.isEmpty());
    }

    // A text where a number belongs gives 0, a missing currency gives USD, and an unknown marital
    // status gives unspecified. The untouched keys beside them must keep their values.
    void extendedProfileKeyByKey()
    {
        SBCrewMemberRow row = rowOf(fullMember());
        QJsonObject extended = extendedOf(row);
        extended.insert(u"day_rate"_s, u"250"_s);
        extended.remove(u"currency"_s);
        extended.insert(u"marital_status"_s, u"Partnered"_s);
        row.extendedJson = compact(extended);
        const CrewMember m = fromRow(row);
        QCOMPARE(m.dayRate, 0.0);
        QCOMPARE(m.currency, u"USD"_s);
        QCOMPARE(m.maritalStatus, CrewMaritalStatus::unspecified);
        QCOMPARE(m.annualSalary, 48000.0);
        QCOMPARE(m.bankIban, u"ES00"_s);
        QCOMPARE(m.dateOfBirth, fullMember().dateOfBirth);
    }

    void unreadableExtendedProfile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("logged");
        // An object without keys is valid and only yields defaults, so nothing is logged. Empty
        // text and an array are not objects, and both are reported.
        QTest::newRow("empty object") << u"{}"_s << false;
        QTest::newRow("empty text") << QString() << true;
        QTest::newRow("an array") << u"[]"_s << true;
    }
    void unreadableExtendedProfile()
    {
        QFETCH(QString, text);
        QFETCH(bool, logged);
        SBCrewMemberRow row = rowOf(fullMember());
        row.extendedJson = text;
        // Has to be set up before fromRow logs. Qt Test also fails the run if the expected message
        // never arrives, so this checks the logging as well.
        if (logged)
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(u"^❌ crew extended_json decode for Ana Reyes: "_s));
        const CrewMember m = fromRow(row);
        const CrewMember defaults;
        QVERIFY(!m.dateOfBirth);
        QCOMPARE(m.currency, u"USD"_s);
        QCOMPARE(m.passportNumber, QString());
        QCOMPARE(m.employmentStatus, defaults.employmentStatus);
        // The name and the certificates are stored outside the extended text, so its loss must not
        // touch them.
        QCOMPARE(m.firstName, u"Ana"_s);
        QCOMPARE(m.certifications.size(), 2);
    }

    void unwritablePayFailsTheConversion()
    {
        CrewMember m = fullMember();
        m.annualSalary = std::numeric_limits<double>::quiet_NaN();
        const auto row = toRow(m, u"u"_s, u"a"_s);
        QVERIFY(!row);
        // Pay is part of the extended profile, so a NaN salary fails that whole column, and the
        // error names the column.
        QCOMPARE(row.error().column, u"extended_json"_s);
        // The reason never quotes the member's numbers.
        QVERIFY(!row.error().message().contains(u"P123"_s));
    }
};

QTEST_GUILESS_MAIN(TestRowsCrew)
#include "tst_rows_crew.moc"
