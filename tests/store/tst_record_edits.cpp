/*
 * Checks a three-way merge: the record as stored now, the copy the form opened with, and that copy
 * after editing. A field that differs between the last two comes from the edit, the others from
 * the stored record. The table-driven test pins these rules on plain JSON objects through
 * appliedFields(), the next tests send whole records through applied(), and the last one looks the
 * record up in a store collection through ontoStored().
 */
#include "StoreFixture.h"

#include "model/CrewMember.h"
#include "model/GuestProfile.h"
#include "model/PunchListItem.h"
#include "store/RecordEdits.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

// An edit made on a copy, written onto the record as stored now: only the fields the form changed.
class TestRecordEdits : public QObject {
    Q_OBJECT

    static QJsonObject object(const char *json) { return QJsonDocument::fromJson(json).object(); }

private slots:
    // Each row gives four JSON texts in the order of the columns. In the first row the form took a
    // from 1 to 5, so 5 is kept; b is 2 both before and after the edit, so the stored 9 stays.
    void appliedFields_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("expected");
        // a: a field the form changed; b: a field changed underneath.
        QTest::newRow("both kept") << R"({"a":1,"b":9})" << R"({"a":1,"b":2})" << R"({"a":5,"b":2})"
                                   << R"({"a":5,"b":9})";
        // The form held 1 and 2 throughout, so these outdated values must not replace 7 and 9.
        QTest::newRow("nothing changed keeps the stored record")
            << R"({"a":7,"b":9})" << R"({"a":1,"b":2})" << R"({"a":1,"b":2})" << R"({"a":7,"b":9})";
        QTest::newRow("the form wins a field both changed")
            << R"({"a":7})" << R"({"a":1})" << R"({"a":5})" << R"({"a":5})";
        // A key present in the opened copy and absent from the edited one counts as a change, so a
        // is removed although the stored record still has it.
        QTest::newRow("an optional value cleared in the form") << R"({"a":1,"b":9})" << R"({"a":1,"b":2})"
                                                               << R"({"b":2})" << R"({"b":9})";
        QTest::newRow("an optional value set in the form")
            << R"({"b":9})" << R"({"b":2})" << R"({"a":3,"b":2})" << R"({"a":3,"b":9})";
        // Here a is absent from both form copies, which is no change; absence from the edited copy
        // alone must not delete the stored 3.
        QTest::newRow("a value set underneath stays when the form did not touch it")
            << R"({"a":3})" << R"({})" << R"({})" << R"({"a":3})";
        // Compared as a whole, food would count as changed and bring back the outdated y of 2;
        // going into it keeps the stored 9.
        QTest::newRow("nested records merge key by key")
            << R"({"food":{"x":1,"y":9}})" << R"({"food":{"x":1,"y":2}})" << R"({"food":{"x":5,"y":2}})"
            << R"({"food":{"x":5,"y":9}})";
        // Elements are not merged: the form turned [1] into [1,4], so the stored 2 and 3 are
        // dropped.
        QTest::newRow("a list is one field") << R"({"l":[1,2,3]})" << R"({"l":[1]})" << R"({"l":[1,4]})"
                                             << R"({"l":[1,4]})";
        QTest::newRow("an untouched list keeps what came meanwhile")
            << R"({"l":[1,2,3],"a":0})" << R"({"l":[1],"a":0})" << R"({"l":[1],"a":1})" << R"({"l":[1,2,3],"a":1})";
    }

    void appliedFields()
    {
        QFETCH(QString, stored);
        QFETCH(QString, opened);
        QFETCH(QString, edited);
        QFETCH(QString, expected);
        // Text that does not parse turns into an empty object without an error, so a typo in a row
        // shows up as missing fields.
        const QJsonObject result = RecordEdits::appliedFields(object(stored.toUtf8().constData()),
            object(opened.toUtf8().constData()), object(edited.toUtf8().constData()));
        QCOMPARE(result, object(expected.toUtf8().constData()));
    }

    // A crew member: a certificate that arrived meanwhile and a note changed elsewhere survive an
    // edit of the phone; an optional date cleared in the form is cleared.
    void crewMemberEditKeepsWhatChangedMeanwhile()
    {
        CrewMember opened(QUuid::createUuid(), u"Ann"_s, u"Lee"_s, CrewRole::chef);
        opened.phone = u"111"_s;
        opened.notes = u"first"_s;
        opened.dayRate = 123.456;
        opened.passportExpiry = QDateTime(QDate(2027, 3, 1), QTime(10, 30, 15, 250), Qt::UTC);

        // Both stored and edited are copied from opened, so they share its id and differ from it
        // just in the fields set below.
        CrewMember stored = opened;
        stored.notes = u"changed elsewhere"_s;
        CrewCertification certificate;
        certificate.type = CertificationType::stcwBasic;
        stored.certifications.append(certificate);

        CrewMember edited = opened;
        edited.phone = u"222"_s;
        edited.passportExpiry.reset();

        // All three arguments have one type, so the compiler cannot catch a wrong order. With the
        // first two swapped, notes would seem to be changed by the form and fall back to "first".
        const CrewMember saved = RecordEdits::applied(stored, opened, edited);
        QCOMPARE(saved.phone, u"222"_s);
        QCOMPARE(saved.notes, u"changed elsewhere"_s);
        QCOMPARE(saved.certifications.size(), 1);
        QCOMPARE(saved.certifications.first().id, certificate.id);
        QVERIFY(!saved.passportExpiry);
        QCOMPARE(saved.dayRate, 123.456);
        QCOMPARE(saved.id, opened.id);
    }

    // Nothing changed in the form: the stored record comes back exactly, to the millisecond.
    void unchangedFormGivesTheStoredRecord()
    {
        GuestProfile stored(QUuid::createUuid());
        stored.firstName = u"Bo"_s;
        stored.food.favoriteFoods = u"figs"_s;
        stored.dateOfBirth = QDateTime(QDate(1980, 5, 4), QTime(23, 59, 59, 999), Qt::UTC);
        // The explicit length is needed: without it the array would end at the leading zero byte
        // and be empty.
        stored.photoData = QByteArray("\x00\xff", 2);
        GuestProfile opened = stored;
        // The opened copy differs from the stored one, and is passed as the edited one too.
        // "pears" in the result would mean that an untouched field was written.
        opened.food.favoriteFoods = u"pears"_s;
        const GuestProfile saved = RecordEdits::applied(stored, opened, opened);
        QCOMPARE(encodeJSON(saved), encodeJSON(stored));
        // Compared apart from the JSON, since two equal encodings would not reveal milliseconds
        // lost in the encoding itself.
        QCOMPARE(saved.dateOfBirth, stored.dateOfBirth);

        // Also for a record whose own JSON reading defaults to another form of dates (the yard's).
        PunchListItem item;
        item.title = u"Hatch seal"_s;
        item.resolvedDate = QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6, 789), Qt::UTC);
        PunchListItem edited = item;
        edited.title = u"Hatch seals"_s;
        const PunchListItem savedItem = RecordEdits::applied(item, item, edited);
        QCOMPARE(savedItem.title, u"Hatch seals"_s);
        QCOMPARE(savedItem.resolvedDate, item.resolvedDate);
        // Merging does not stamp a new time of its own.
        QCOMPARE(savedItem.updatedAt, item.updatedAt);
    }

    // A record that cannot be written as JSON is saved as edited rather than lost.
    void unencodableEditIsSavedAsEdited()
    {
        CrewMember opened(QUuid::createUuid(), u"Ann"_s, {}, CrewRole::chef);
        CrewMember stored = opened;
        stored.notes = u"elsewhere"_s;
        CrewMember edited = opened;
        edited.dayRate = std::numeric_limits<double>::quiet_NaN();
        // Must come before the call that warns; the test also fails if the warning does not
        // appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"could not be compared field by field"_s));
        const CrewMember saved = RecordEdits::applied(stored, opened, edited);
        QVERIFY(std::isnan(saved.dayRate));
        // Empty as in the edited copy, not "elsewhere": the fallback takes the edited record
        // whole, without merging in stored changes.
        QCOMPARE(saved.notes, QString());
    }

    // A record deleted while the form was open is not brought back.
    void deletedMeanwhileGivesNothing()
    {
        StoreFixture f;
        CrewMember member(QUuid::createUuid(), u"Ann"_s, {}, CrewRole::chef);
        f.store->addCrewMember(member);
        CrewMember edited = member;
        edited.phone = u"1"_s;
        // The same call succeeds while the record is stored, so the empty result after remove() is
        // due to the deletion alone.
        QVERIFY(RecordEdits::ontoStored(f.store->collection<CrewMember>(), member, edited));
        f.store->collection<CrewMember>().remove(member.id);
        QVERIFY(!RecordEdits::ontoStored(f.store->collection<CrewMember>(), member, edited));
    }
};

QTEST_GUILESS_MAIN(TestRecordEdits)
#include "tst_record_edits.moc"
