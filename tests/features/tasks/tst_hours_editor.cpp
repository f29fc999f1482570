#include "features/tasks/HoursEditorRow.h"
#include "features/tasks/HoursEditorView.h"

#include "TaskListFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestHoursEditor : public QObject {
    Q_OBJECT
private slots:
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
        QCOMPARE(editor.rows()[0]->currentText(), u"1000.0 hrs"_s);
        QCOMPARE(editor.rows()[5]->currentText(), u"12.3 hrs"_s);
        QCOMPARE(editor.width(), HoursEditorView::sheetWidth);
    }

    // Return and "Set" commit one meter; text that is no reading changes nothing and stays.
    void commit_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("viaReturn");
        QTest::addColumn<std::optional<double>>("stored");
        QTest::newRow("engine 1 by Return") << 0 << u"1250.5"_s << true << std::optional<double>(1250.5);
        QTest::newRow("engine 1 by Set") << 0 << u"1250.5"_s << false << std::optional<double>(1250.5);
        QTest::newRow("lower reading accepted") << 0 << u"900"_s << true << std::optional<double>(900);
        QTest::newRow("generator 2 by Set") << 4 << u"77"_s << false << std::optional<double>(77);
        QTest::newRow("decimal comma") << 0 << u"1,250"_s << true << std::optional<double>();
        QTest::newRow("unit") << 0 << u"12 h"_s << false << std::optional<double>();
        QTest::newRow("blank at the end") << 0 << u"12 "_s << true << std::optional<double>();
        QTest::newRow("not finite") << 0 << u"1e999"_s << true << std::optional<double>();
        QTest::newRow("negative") << 0 << u"-5"_s << true << std::optional<double>();
    }

    void commit()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(bool, viaReturn);
        QFETCH(std::optional<double>, stored);
        TaskListFixture f;
        HoursEditorView editor(*f.store);
        editor.show();
        HoursEditorRow *meter = editor.rows()[row];
        meter->input()->setText(typed);
        int finished = 0;
        connect(&editor, &QDialog::finished, this, [&] { ++finished; });
        if (viaReturn)
            QTest::keyClick(meter->input(), Qt::Key_Return);
        else
            meter->setButton()->click();

        const Vessel vessel = *f.store->selectedVessel();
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
        }
    }

    void doneDropsUncommittedText()
    {
        TaskListFixture f;
        HoursEditorView editor(*f.store);
        editor.show();
        editor.rows()[0]->input()->setText(u"2000"_s);
        editor.doneButton()->click();
        QVERIFY(!editor.isVisible());
        QCOMPARE(f.store->selectedVessel()->engineHours, 1000.0);
    }
};

QTEST_MAIN(TestHoursEditor)
#include "tst_hours_editor.moc"
