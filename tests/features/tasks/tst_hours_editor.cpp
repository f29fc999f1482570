/*
 * Drives the hours editor over a fixture store: readings go in through the row widgets, and the
 * checks read back what the store's vessel holds. One test looks at the rows as they first appear,
 * a table of cases sends text through a row by Return or by its button, and the last closes the
 * sheet with text still pending. Each test builds its own fixture and editor, so no reading
 * carries over. The default locale is shared by them all, and commit() sets it before it builds
 * the editor.
 */
#include "features/tasks/HoursEditorRow.h"
#include "features/tasks/HoursEditorView.h"

#include "TaskListFixture.h"

#include "app/ui/NumberField.h"
#include "model/LocaleFormat.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestHoursEditor : public QObject {
    Q_OBJECT
private slots:
    // commit() replaces the default locale of the whole process; without this reset its last row
    // would decide how the tests after it format and parse numbers.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void showsAllSixMeters()
    {
        TaskListFixture f;
        Vessel v = f.store->vessels().first();
        v.hydraulicHours = 12.34;
        f.store->updateVessel(v);
        HoursEditorView editor(*f.store);
        QStringList labels;
        for (const HoursEditorRow *row : editor.rows())
            labels << row->label();
        QCOMPARE(labels,
            (QStringList {u"Engine 1"_s, u"Engine 2"_s, u"Engine 3"_s, u"Generator 1"_s, u"Generator 2"_s,
                u"Hydraulic system"_s}));
        // 1000 is the fixture's engine 1 reading. The expected text goes through LocaleFormat, so
        // the check does not depend on the system's locale.
        QCOMPARE(editor.rows()[0]->currentText(), LocaleFormat::number(1000, 0) + u" hrs"_s);
        QCOMPARE(editor.rows()[5]->currentText(), LocaleFormat::hours(12.34) + u" hrs"_s);
        QCOMPARE(editor.width(), HoursEditorView::sheetWidth);
    }

    // Return and "Set" commit one meter; text that is no reading changes nothing and stays.
    void commit_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("viaReturn");
        QTest::addColumn<std::optional<double>>("stored");
        const std::optional<double> none;
        const auto row = [](const char *name, const char *locale, int meter, const QString &typed, bool viaReturn,
                             std::optional<double> stored) {
            QTest::newRow(name) << QString::fromLatin1(locale) << meter << typed << viaReturn << stored;
        };
        row("engine 1 by Return", "en_US", 0, u"1250.5"_s, true, 1250.5);
        row("engine 1 by Set", "en_US", 0, u"1250.5"_s, false, 1250.5);
        row("German comma", "de_DE", 0, u"1250,5"_s, true, 1250.5);
        row("German grouping", "de_DE", 0, u"1.250,5"_s, false, 1250.5);
        row("a point under German", "de_DE", 0, u"1250.5"_s, true, 1250.5);
        row("lower reading accepted", "en_US", 0, u"900"_s, true, 900.0);
        row("generator 2 by Set", "en_US", 4, u"77"_s, false, 77.0);
        row("English grouping", "en_US", 0, u"1,250"_s, true, 1250.0);
        // A comma groups thousands in English and needs three digits after it: "1,250" above reads
        // as 1250, while the single digit in "1250,5" makes the text no number.
        row("a comma under English", "en_US", 0, u"1250,5"_s, true, none);
        row("unit", "de_DE", 0, u"12 h"_s, false, none);
        row("blank at the end", "en_US", 0, u"12 "_s, true, 12.0);
        row("not finite", "en_US", 0, u"1e999"_s, true, none);
        row("negative", "de_DE", 0, u"-5"_s, true, none);
    }

    void commit()
    {
        QFETCH(QString, locale);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(bool, viaReturn);
        QFETCH(std::optional<double>, stored);
        QLocale::setDefault(QLocale(locale));
        TaskListFixture f;
        HoursEditorView editor(*f.store);
        editor.show();
        HoursEditorRow *meter = editor.rows()[row];
        meter->input()->setText(typed);
        QCOMPARE(meter->setButton()->isEnabled(), stored.has_value());
        int finished = 0;
        // Connected before the key press, since Return in a QDialog can also press a default
        // button and close the sheet.
        connect(&editor, &QDialog::finished, this, [&] { ++finished; });
        if (viaReturn)
            QTest::keyClick(meter->input(), Qt::Key_Return);
        else
            meter->setButton()->click();

        const Vessel vessel = *f.store->selectedVessel();
        // The same index picks the editor row and the HourSource case, so both orders have to
        // match: 4 is generator 2 in each.
        const HourSource source = allCases<HourSource>()[row];
        QCOMPARE(finished, 0); // the sheet stays open
        if (stored) {
            QCOMPARE(vessel.hours(source), *stored);
            QCOMPARE(vessel.engineHoursUpdatedAt, std::optional(TaskListFixture::fixedNow()));
            QCOMPARE(meter->input()->text(), QString());
            QCOMPARE(meter->currentText(), HoursEditorRow::currentText(*stored));
        } else {
            QCOMPARE(vessel.hours(source), f.vessel.hours(source));
            QCOMPARE(meter->input()->text(), typed);
            QVERIFY(!meter->input()->isAcceptable()); // the field says why nothing changed
        }
    }

    void doneDropsUncommittedText()
    {
        TaskListFixture f;
        HoursEditorView editor(*f.store);
        editor.show();
        // The text is a valid reading, so the 1000 still in the store shows that Done does not
        // commit it.
        editor.rows()[0]->input()->setText(u"2000"_s);
        editor.doneButton()->click();
        QVERIFY(!editor.isVisible());
        QCOMPARE(f.store->selectedVessel()->engineHours, 1000.0);
    }
};

QTEST_MAIN(TestHoursEditor)
#include "tst_hours_editor.moc"
