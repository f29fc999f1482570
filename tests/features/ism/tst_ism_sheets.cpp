/*
 * Exercises the two sheets that create ISM records, along with the helper functions that supply
 * their names and participant texts. The log sheet starts with no check chosen and builds its
 * record from the form, while the completion sheet starts from a record prepared beforehand and
 * edits a copy. Either way the store changes on save and not while the form is being filled in.
 * The two sheets treat empty participants differently, which is why there are two joining
 * functions.
 */
#include "app/ui/FormRow.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/widgets/ParticipantsEditor.h"
#include "features/ism/AddISMCheckView.h"
#include "features/ism/ISMCompletionView.h"
#include "features/ism/ISMValues.h"
#include "features/ism/support/ISMFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestIsmSheets : public QObject {
    Q_OBJECT
private slots:
    void defaultCompleterName_data()
    {
        // The column type is an optional so that "no address stored" can be told apart from an
        // empty text. The row values are wrapped explicitly because Qt Test requires exactly the
        // column's type.
        QTest::addColumn<std::optional<QString>>("email");
        QTest::addColumn<QString>("name");
        QTest::newRow("lower case") << std::optional<QString>(u"anna@example.com"_s) << u"Anna"_s;
        // Capitals after the first letter are lowered, so "ANNA" and "anna" give the same name.
        QTest::newRow("upper case") << std::optional<QString>(u"ANNA@example.com"_s) << u"Anna"_s;
        // Without an at sign the whole text is taken as the name, and each word gets its capital.
        QTest::newRow("no at sign") << std::optional<QString>(u"captain bob"_s) << u"Captain Bob"_s;
        QTest::newRow("none stored") << std::optional<QString>() << QString();
    }
    void defaultCompleterName()
    {
        QFETCH(std::optional<QString>, email);
        QFETCH(QString, name);
        QCOMPARE(ISMValues::defaultCompleterName(email), name);
    }

    // Participants: joined without blanks and empty entries for the log sheet; split at every
    // comma (empty pieces kept) and joined back whole for the completion sheet.
    void participants()
    {
        // Entries are trimmed before the test for emptiness, so the one that is just a blank drops
        // out and leaves no doubled comma.
        QCOMPARE(ISMValues::joinParticipants({u"  Anna\t"_s, u" "_s, u"Bob "_s}), u"Anna, Bob"_s);
        QCOMPARE(ISMValues::joinParticipants({u" "_s}), QString());
        QCOMPARE(ISMValues::splitParticipants(u"Anna, Bob,"_s), (QStringList {u"Anna"_s, u"Bob"_s, QString()}));
        // Empty text still gives one empty piece, not an empty list, so the completion sheet opens
        // with one blank participant line.
        QCOMPARE(ISMValues::splitParticipants(QString()), QStringList {QString()});
        // Keeping the empty entry leaves a trailing separator. Splitting "Anna, " again gives back
        // the same two entries.
        QCOMPARE(ISMValues::joinAllParticipants({u"Anna"_s, QString()}), u"Anna, "_s);
    }

    // The crew names offered: the vessel's (every vessel's without one), active only on demand,
    // no blank names, sorted case-sensitively.
    void crewOptions()
    {
        ISMFixture fx;
        CrewMember zoe(fx.vessel.id, u"zoe"_s, u"Lane"_s, CrewRole {});
        CrewMember bob(fx.vessel.id, u"Bob"_s, u"Stone"_s, CrewRole {});
        bob.isActive = false;
        // A blank first name and no surname leave nothing to show, so this member must not appear
        // in any of the lists below.
        CrewMember blank(fx.vessel.id, u" "_s, QString(), CrewRole {});
        CrewMember away(fx.other.id, u"Al"_s, u"Ward"_s, CrewRole {});
        const QList<CrewMember> crew {zoe, bob, blank, away};
        // The last argument asks for active members only. Zoe is first in the input but last in
        // the result, so the order comes from sorting; with true, the inactive Bob drops out.
        QCOMPARE(ISMValues::crewOptions(crew, fx.vessel.id, false), (QStringList {u"Bob Stone"_s, u"zoe Lane"_s}));
        QCOMPARE(ISMValues::crewOptions(crew, fx.vessel.id, true), QStringList {u"zoe Lane"_s});
        QCOMPARE(ISMValues::crewOptions(crew, std::nullopt, false),
            (QStringList {u"Al Ward"_s, u"Bob Stone"_s, u"zoe Lane"_s}));
    }

    // The log sheet: enabled checks only, the interval ticking "Set next due date", an on-demand
    // check unticking it, and the record built from the form.
    void logCheck()
    {
        ISMFixture fx;
        fx.defaults->setString(u"sb_user_email"_s, u"anna@example.com"_s);
        const ISMCheckDefinition monthly = ISMFixture::check(u"Fire Drill"_s, 30);
        const ISMCheckDefinition onDemand = ISMFixture::check(u"Risk Assessment"_s, 0);
        fx.library.setChecks({monthly, ISMFixture::check(u"Hidden"_s, 7, false), onDemand});
        AddISMCheckView sheet(*fx.store, fx.library);
        // Two of the three checks are enabled, and the picker has one entry more than that because
        // the sheet opens with no check chosen.
        QCOMPARE(sheet.checkPicker()->count(), 3);
        QCOMPARE(sheet.completedByField()->text(), u"Anna"_s);
        QVERIFY(!sheet.saveButton()->isEnabled());
        QVERIFY(!sheet.setNextDueBox()->isChecked());
        QVERIFY(sheet.nextDueRow()->isHidden());
        QVERIFY(sheet.correctiveRow()->isHidden());

        // Choosing the check does three things at once: it allows saving, ticks the box, and sets
        // the due date from the current day, 15 June plus 30 days, which is 15 July.
        sheet.selectDefinition(monthly);
        QVERIFY(sheet.saveButton()->isEnabled());
        QVERIFY(sheet.setNextDueBox()->isChecked());
        QCOMPARE(sheet.nextDueEdit()->date(), QDate(2026, 7, 15));
        QCOMPARE(sheet.intervalCaption()->text(), u"(30d interval)"_s);
        // A later completion date does not move the next due date.
        sheet.completedDateEdit()->setDate(QDate(2026, 6, 1));
        // Counting from the new completion date, 1 June, would have given 1 July.
        QCOMPARE(sheet.nextDueEdit()->date(), QDate(2026, 7, 15));

        // The blank entry and the spaces around "Bob" disappear in the saved text "Bob, Cy",
        // whereas the location is stored exactly as typed.
        sheet.participants()->setParticipants({u" Bob "_s, QString(), u"Cy"_s});
        sheet.locationField()->setText(u" Muster station "_s);
        sheet.setPassed(false);
        QVERIFY(!sheet.correctiveRow()->isHidden());
        sheet.correctiveField()->setText(u"Replace hose"_s);
        // Going back to "passed" does not discard the corrective action already typed; the saved
        // record still holds "Replace hose".
        sheet.setPassed(true);
        sheet.notesField()->setText(u"said \"ok\", =cmd|x"_s);
        sheet.save();
        QCOMPARE(fx.store->ismRecords().size(), 1);
        const ISMRecord record = fx.store->ismRecords().first();
        QCOMPARE(record.vesselID, fx.vessel.id);
        QCOMPARE(record.checkDefinitionID, monthly.id);
        QCOMPARE(record.checkTitle, u"Fire Drill"_s);
        // The day comes from the form, and the stored time is 12:00 UTC rather than midnight.
        QCOMPARE(record.completedDate, QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC));
        QCOMPARE(record.crewPresent, u"Bob, Cy"_s);
        QCOMPARE(record.location, u" Muster station "_s);
        QVERIFY(record.passed);
        QCOMPARE(record.correctiveAction, u"Replace hose"_s);
        QCOMPARE(record.nextDueDate, fx.now.addDays(30));
        // A record logged here is tied to its check by definition id and title; the type stays
        // unset.
        QCOMPARE(record.checkType, std::nullopt);

        // An on-demand check unticks it; ticked by hand, the date last held is stored, no caption.
        AddISMCheckView second(*fx.store, fx.library);
        second.selectDefinition(monthly);
        // The order matters: the monthly check first puts 15 July into the date field, and the
        // on-demand check unticks the box without clearing that date.
        second.selectDefinition(onDemand);
        QVERIFY(!second.setNextDueBox()->isChecked());
        second.setNextDueBox()->setChecked(true);
        QVERIFY(second.intervalCaption()->isHidden());
        // Calling record() builds the result without saving it, so the box can be tried in both
        // positions on one sheet.
        QCOMPARE(second.record().nextDueDate, fx.now.addDays(30));
        second.setNextDueBox()->setChecked(false);
        // The date field still holds a value here, but the box decides whether it is stored.
        QCOMPARE(second.record().nextDueDate, std::nullopt);
        second.selectDefinition(std::nullopt);
        QVERIFY(!second.saveButton()->isEnabled());
    }

    void logCheckWithoutVesselStaysOpen()
    {
        ISMFixture fx;
        const ISMCheckDefinition monthly = ISMFixture::check(u"Fire Drill"_s, 30);
        fx.library.setChecks({monthly});
        fx.store->setSelectedVesselID(std::nullopt);
        AddISMCheckView sheet(*fx.store, fx.library);
        // A check is chosen so that the missing vessel is the one reason left for save to do
        // nothing.
        sheet.selectDefinition(monthly);
        sheet.save();
        QVERIFY(fx.store->ismRecords().isEmpty());
        // A result still at 0 shows that the sheet was not accepted, so the typed entries are not
        // lost.
        QCOMPARE(sheet.result(), 0);
    }

    // The completion sheet edits its own copy: participants through the record's text, the result
    // apart, and the prepared next due date kept.
    void completion()
    {
        ISMFixture fx;
        const ISMCheckDefinition monthly = ISMFixture::check(u"Fire Drill"_s, 30);
        // The due date is fixed at this point, 30 days after the given time, and the sheet passes
        // it on unchanged.
        const ISMRecord prepared = ISMValues::completionRecord(monthly, fx.vessel.id, u"Anna"_s, fx.now);
        ISMCompletionView sheet(*fx.store, prepared);
        QVERIFY(sheet.correctiveSection()->isHidden());
        QCOMPARE(sheet.participants()->participants(), QStringList {QString()});
        sheet.participants()->setParticipants({u"Bob"_s, u"Cy"_s});
        // Adds a blank third line that is never filled in. This sheet keeps it, hence the trailing
        // comma in "Bob, Cy, ", where the log sheet would drop it.
        sheet.participants()->addParticipant();
        sheet.setPassed(false);
        QVERIFY(!sheet.correctiveSection()->isHidden());
        sheet.correctiveEditor()->setPlainText(u"Retrain"_s);
        sheet.notesEditor()->setPlainText(u"Line one\nLine two"_s);
        // Nothing typed so far may reach the store, since closing the sheet without saving must
        // leave no trace.
        QVERIFY(fx.store->ismRecords().isEmpty());
        sheet.save();
        const ISMRecord record = fx.store->ismRecords().first();
        // The saved record keeps the identity it was prepared with instead of getting a new one.
        QCOMPARE(record.id, prepared.id);
        QCOMPARE(record.crewPresent, u"Bob, Cy, "_s);
        QVERIFY(!record.passed);
        QCOMPARE(record.correctiveAction, u"Retrain"_s);
        QCOMPARE(record.notes, u"Line one\nLine two"_s);
        QCOMPARE(record.nextDueDate, fx.now.addDays(30));
    }
};

QTEST_MAIN(TestIsmSheets)
#include "tst_ism_sheets.moc"
