/*
 * Drives the sheet that adds or edits a vessel's history event through its widgets and checks the
 * event that comes out. Opened without an event it starts blank; opened with one, it must give
 * back whatever the user did not change. finished() reads the widgets into an event at any time,
 * while save() and the Return key emit it through the saved signal. The cost tests cover how typed
 * amounts are read under different locales.
 */
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "features/vessels/HistoryEventEditSheet.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestHistoryEventSheet : public QObject {
    Q_OBJECT
private slots:
    void addModeStartsBlank()
    {
        HistoryEventEditSheet sheet(std::nullopt);
        QVERIFY(sheet.isAdding());
        QCOMPARE(sheet.headerTitle()->text(), u"Add History Event"_s);
        QCOMPARE(sheet.headerSymbol()->symbol(), u"plus.circle.fill"_s);
        QCOMPARE(sheet.typePicker()->currentText(), u"Other"_s);
        QCOMPARE(sheet.typePicker()->count(), 11);
        // Today is taken in Clock's time zone, not the system's; near midnight the two can be
        // different days.
        QCOMPARE(sheet.dateField()->date(), Clock::now().toTimeZone(Clock::timeZone()).date());
        QCOMPARE(sheet.currencyPicker()->currentText(), u"USD"_s);
        QCOMPARE(sheet.titleField()->text(), QString());
        QCOMPARE(sheet.costField()->text(), QString());
        QCOMPARE(sheet.confirmButton()->text(), u"Add Event"_s);
        QVERIFY(!sheet.confirmButton()->isEnabled());

        // Blanks alone are no title; the words keep their blanks.
        QTest::keyClicks(sheet.titleField(), u"   "_s);
        QVERIFY(!sheet.confirmButton()->isEnabled());
        sheet.titleField()->setText(u"  Refit  "_s);
        QVERIFY(sheet.confirmButton()->isEnabled());
        QSignalSpy saved(&sheet, &HistoryEventEditSheet::saved);
        sheet.save();
        QCOMPARE(saved.size(), 1);
        // The first argument of the first emission is the event itself.
        const auto event = saved.at(0).at(0).value<VesselHistoryEvent>();
        QCOMPARE(event.title, u"  Refit  "_s);
        QCOMPARE(event.type, VesselHistoryEventType::other);
        // An empty cost field means no cost, which is not the same as a cost of 0.
        QVERIFY(!event.cost);
    }

    void editModeKeepsTheEvent()
    {
        VesselHistoryEvent stored;
        stored.type = VesselHistoryEventType::drydock;
        // The date field shows the day alone, so 15:30 is there to reveal whether the sheet loses
        // the time.
        stored.date = QDateTime(QDate(2023, 5, 14), QTime(15, 30), Clock::timeZone());
        // Markup and quotation marks in the title must come back unchanged.
        stored.title = u"Haul-out <b>\"II\"</b>"_s;
        stored.description = u"Antifoul\nAnodes"_s;
        stored.location = u"Palma"_s;
        stored.contractor = u"STP"_s;
        stored.cost = 1234.56;
        stored.currency = u"EUR"_s;
        HistoryEventEditSheet sheet(stored);
        QCOMPARE(sheet.headerTitle()->text(), u"Edit History Event"_s);
        QCOMPARE(sheet.headerSymbol()->symbol(), u"pencil.circle.fill"_s);
        QCOMPARE(sheet.confirmButton()->text(), u"Save Changes"_s);
        QCOMPARE(sheet.typePicker()->currentText(), u"Dry Dock"_s);
        QCOMPARE(sheet.descriptionField()->toPlainText(), stored.description);
        QCOMPARE(sheet.costField()->text(), LocaleFormat::fieldText(1234.56)); // as stored
        QCOMPARE(sheet.currencyPicker()->currentText(), u"EUR"_s);

        // Untouched, everything stays as stored, the unrounded cost and the time of day included.
        QCOMPARE(sheet.finished(), stored);

        // Another day keeps the time of day; a typed cost is read.
        sheet.dateField()->setDate(QDate(2023, 6, 1));
        sheet.costField()->setText(u"12500"_s);
        const VesselHistoryEvent edited = sheet.finished();
        QCOMPARE(edited.id, stored.id);
        QCOMPARE(edited.date, QDateTime(QDate(2023, 6, 1), QTime(15, 30), Clock::timeZone()));
        QCOMPARE(edited.cost, std::optional(12500.0));
        // Text that is no number clears the cost rather than leaving the earlier 12500, and the
        // field reports itself as not acceptable.
        sheet.costField()->setText(u"$12"_s);
        QVERIFY(!sheet.finished().cost);
        QVERIFY(!sheet.costField()->isAcceptable());
    }

    // A typed cost reads as the user's locale writes it: a comma groups thousands where a point
    // is the decimal sign, and is the decimal sign where the locale writes it so.
    void costAsTheLocaleWritesIt_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<double>>("cost");
        const std::optional<double> none;
        QTest::newRow("English grouping") << u"en_US"_s << u"12,500"_s << std::optional(12500.0);
        QTest::newRow("English grouping and point") << u"en_US"_s << u"1,234.5"_s << std::optional(1234.5);
        // A grouping comma needs three digits after it, so "12,5" is refused under English rather
        // than read as 125 or 12.5.
        QTest::newRow("a comma under English") << u"en_US"_s << u"12,5"_s << none;
        QTest::newRow("German comma") << u"de_DE"_s << u"12,5"_s << std::optional(12.5);
        QTest::newRow("German grouping") << u"de_DE"_s << u"185.400,50"_s << std::optional(185400.5);
        // Two digits after the point cannot be a German thousands group, so the point is read as a
        // decimal sign: 249.99, not 24999.
        QTest::newRow("a point under German") << u"de_DE"_s << u"249.99"_s << std::optional(249.99);
        QTest::newRow("negative") << u"en_US"_s << u"-300"_s << std::optional(-300.0);
        // Too large for a double, so there is no finite value to keep.
        QTest::newRow("not finite") << u"en_US"_s << u"1e999"_s << none;
        QTest::newRow("empty") << u"de_DE"_s << QString() << none;
    }
    void costAsTheLocaleWritesIt()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(std::optional<double>, cost);
        // The default locale is changed before the sheet is built, so that its fields start out
        // with it.
        QLocale::setDefault(QLocale(locale));
        // A failing QCOMPARE returns from the function at once; the guard restores the locale then
        // too, so later rows and tests are not affected.
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        HistoryEventEditSheet sheet(std::nullopt);
        // Goes in key by key, as a user would type it, where setText() would put in the whole text
        // at once.
        QTest::keyClicks(sheet.costField(), typed);
        QCOMPARE(sheet.finished().cost, cost);
    }

    void aCurrencyOutsideTheListStays()
    {
        VesselHistoryEvent stored;
        stored.title = u"Survey"_s;
        stored.currency = u"NZD"_s;
        HistoryEventEditSheet sheet(stored);
        // With a currency that is not on the list the picker has no selection. finished() must
        // then keep the stored code instead of the picker's empty text.
        QCOMPARE(sheet.currencyPicker()->currentIndex(), -1);
        QCOMPARE(sheet.finished().currency, u"NZD"_s);
        QVERIFY(!sheet.finished().cost);
    }

    void cancelNeverSaves()
    {
        HistoryEventEditSheet sheet(std::nullopt);
        QSignalSpy saved(&sheet, &HistoryEventEditSheet::saved);
        sheet.show();
        QTest::keyClick(sheet.titleField(), Qt::Key_Return);
        QCOMPARE(saved.size(), 0); // Return confirms only while a title is given
        QVERIFY(sheet.isVisible());
        sheet.titleField()->setText(u"Launch"_s);
        // Escape closes the sheet without saving, even though the title would now allow it.
        QTest::keyClick(&sheet, Qt::Key_Escape);
        QCOMPARE(saved.size(), 0);
        QVERIFY(!sheet.isVisible());

        // The counterpart on a new sheet: with a title, Return saves once and closes. This shows
        // that the zero counts above come from the rules and not from keys that never arrive.
        HistoryEventEditSheet confirmed(std::nullopt);
        QSignalSpy confirmedSaved(&confirmed, &HistoryEventEditSheet::saved);
        confirmed.show();
        confirmed.titleField()->setText(u"Launch"_s);
        QTest::keyClick(confirmed.titleField(), Qt::Key_Return);
        QCOMPARE(confirmedSaved.size(), 1);
        QVERIFY(!confirmed.isVisible());
    }
};

QTEST_MAIN(TestHistoryEventSheet)
#include "tst_history_event_sheet.moc"
