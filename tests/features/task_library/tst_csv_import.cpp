#include "store/support/StoreFixture.h"
#include "store/TaskCSVImport.h"

#include "features/task_library/CSVImportView.h"
#include "features/task_library/PreviewRowView.h"

#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

class TestCSVImport : public QObject {
    Q_OBJECT

private slots:
    void fixedTexts()
    {
        QCOMPARE(CSVImportView::defaultFormatNote().size(), 436);
        QCOMPARE(CSVImportView::defaultSampleCSV().size(), 385);
    }

    // The reference wraps between values, never inside one, and a continued list starts under
    // its first value, so its columns stay aligned.
    void referenceWrapsBetweenValues()
    {
        const QString note = CSVImportView::defaultFormatNote();
        const QString wrapped = CSVImportView::wrapReference(note, 53);
        const QStringList lines = wrapped.split(u'\n');
        for (const QString &line : lines)
            QVERIFY2(line.size() <= 53, qPrintable(line));
        QCOMPARE(QString(wrapped).simplified(), QString(note).simplified()); // only breaks were added
        for (const QString &value : {u"Engine 1"_s, u"Generator 1"_s, u"Generator 2"_s, u"recurringHours,"_s,
                 u"Plumbing"_s, u"Electrical"_s, u"Hydraulic"_s}) {
            QVERIFY2(std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(value); }),
                qPrintable(value));
        }
        const qsizetype valuesColumn = u"hourSource values:   "_s.size();
        const qsizetype at = lines.indexOf(u"hourSource values:   Engine 1  |  Engine 2  |"_s);
        QVERIFY(at >= 0);
        QCOMPARE(lines.at(at + 1), QString(valuesColumn, u' ') + u"Engine 3  |  Generator 1  |"_s);
        QVERIFY(lines.contains(u"Only title and category are required. All other"_s));
        // Wide enough, nothing changes.
        QCOMPARE(CSVImportView::wrapReference(note, 200), note);
    }

    // The preview's valid count is what the import makes, whatever the text.
    void previewMatchesImport_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<int>("valid");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<bool>("readProblem");
        QTest::newRow("sample") << CSVImportView::defaultSampleCSV() << 5 << 0 << false;
        QTest::newRow("header only") << u"title,category,notes"_s << 0 << 0 << false;
        QTest::newRow("quoted fields")
            << u"title,category,notes\n\"Filters, fuel\",Engine,\"He said \"\"now\"\"\nline two\"\n"
               u"Bilge pump,Safety,x"_s
            << 2 << 0 << false;
        QTest::newRow("blank lines count nowhere") << u"title,category\n\n   \n,\nA,Hull\n\n"_s << 1 << 0 << false;
        QTest::newRow("no category is imported, no title skipped")
            << u"title,category\nA,\n,Hull\nB,Unknown"_s << 2 << 1 << false;
        QTest::newRow("header in any case, CRLF, any order")
            << u" CATEGORY ,\tTitle\r\nHull,A\r\nSafety,B\r\n"_s << 2 << 0 << false;
        QTest::newRow("short rows") << u"title,category,notes\nA\nB,Hull"_s << 2 << 0 << false;
        QTest::newRow("malformed: quote left open")
            << u"title,category\nA,Hull\n\"B,Engine\nC,Hull"_s << 2 << 0 << true;
        QTest::newRow("separated by semicolons, as a German spreadsheet writes")
            << u"title;category;recurringHours;notes\nOil change;Engine;100,5;SAE 15W-40, synthetic\n;Hull;;none"_s << 1
            << 1 << false;
        QTest::newRow("a separator that cannot be told is said")
            << u"name;notes,more\nOil change;x,y"_s << 0 << 1 << true;
    }
    void previewMatchesImport()
    {
        QFETCH(QString, csv);
        QFETCH(int, valid);
        QFETCH(int, skipped);
        QFETCH(bool, readProblem);
        StoreFixture f;
        f.addVessel();
        CSVImportView view(*f.store, CSVImportView::defaultFormatNote(), CSVImportView::defaultSampleCSV());
        view.setCSVText(csv);
        QCOMPARE(view.preview().validCount(), valid);
        QCOMPARE(view.preview().skippedCount(), skipped);
        QCOMPARE(view.importButton()->text(), valid == 1 ? u"Import 1 task"_s : u"Import %1 tasks"_s.arg(valid));
        QCOMPARE(view.importButton()->isEnabled(), valid > 0);
        QCOMPARE(view.showsEmptyPreview(), valid + skipped == 0);
        QCOMPARE(view.skippedLabel()->isHidden(), skipped == 0);
        QCOMPARE(!view.problemsLabel()->isHidden(), readProblem);

        const CSVImportReport report = importTasksFromCSV(*f.store, view.csvText());
        QCOMPARE(report.imported, valid);
        QCOMPARE(f.store->tasks().size(), valid);
    }

    void sampleRows()
    {
        StoreFixture f;
        CSVImportView view(*f.store, CSVImportView::defaultFormatNote(), CSVImportView::defaultSampleCSV());
        view.loadSample();
        QCOMPARE(view.csvText(), CSVImportView::defaultSampleCSV());
        QCOMPARE(view.validLabel()->text(), u"5 valid"_s);
        const CSVPreviewRow impeller = view.previewRows().at(2);
        QCOMPARE(impeller.title, u"Impeller replacement"_s);
        QCOMPARE(impeller.triggerType, u"both"_s);
        QCOMPARE(impeller.recurringDays, u"365"_s);
        QCOMPARE(impeller.dueAtHours, u"500"_s);
        QCOMPARE(impeller.recurringHours, u"300"_s);
        QCOMPARE(impeller.hourSource, u"Engine 1"_s);
        QCOMPARE(PreviewRowView::triggerChipTint(impeller.triggerType), ui::Tint::purple);
        QCOMPARE(PreviewRowView::triggerChipTint(u"Hours"_s), ui::Tint::orange);
        QCOMPARE(PreviewRowView::triggerChipTint(u"weekly"_s), ui::Tint::blue);
        QCOMPARE(view.findChildren<PreviewRowView *>().size(), 5);
        // "(no title)" for a row without a title, and the trigger read in lower case.
        view.setCSVText(u"title,category,triggerType\n,Hull,HOURS"_s);
        const auto rows = view.findChildren<PreviewRowView *>();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first()->findChild<QLabel *>(u"title"_s)->text(), u"(no title)"_s);
        QCOMPARE(rows.first()->row().triggerType, u"hours"_s);
    }

    // A file's text is shown as typed: markup in a title, a category or the notes is not rendered.
    void previewShowsTheFileAsTyped()
    {
        StoreFixture f;
        CSVImportView view(*f.store, CSVImportView::defaultFormatNote(), CSVImportView::defaultSampleCSV());
        view.setCSVText(u"title,category,notes\n<b>Pump</b>,<a href=x>Hull</a>,&lt;1 <i>daily</i>"_s);
        const auto rows = view.findChildren<PreviewRowView *>();
        QCOMPARE(rows.size(), 1);
        QStringList shown;
        for (const QLabel *label : rows.first()->findChildren<QLabel *>()) {
            if (label->text().isEmpty())
                continue;
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->text()));
            shown << label->text();
        }
        const QString all = shown.join(u'|');
        for (const QString &typed : {u"<b>Pump</b>"_s, u"<a href=x>Hull</a>"_s, u"&lt;1 <i>daily</i>"_s})
            QVERIFY2(all.contains(typed), qPrintable(all));
    }

    void loadsAFile()
    {
        StoreFixture f;
        CSVImportView view(*f.store, CSVImportView::defaultFormatNote(), CSVImportView::defaultSampleCSV());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tasks.csv"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("title,category\nA,Hull\n");
        file.close();
        view.loadPickedFile(dir.filePath(u"missing.csv"_s));
        QVERIFY(view.csvText().isEmpty());
        view.loadPickedFile(path);
        QCOMPARE(view.preview().validCount(), 1);
    }

    void importReportsWhatItCouldNotUse()
    {
        StoreFixture f;
        f.addVessel();
        QWidget host;
        auto *view
            = new CSVImportView(*f.store, CSVImportView::defaultFormatNote(), CSVImportView::defaultSampleCSV(), &host);
        view->setCSVText(u"title,category,recurringDays\nA,Hull,0\nB,Hull,30"_s);
        view->importButton()->click();
        QCOMPARE(view->result(), int(QDialog::Accepted));
        QCOMPARE(f.store->tasks().size(), 2);
        auto *report = host.findChild<QMessageBox *>(u"importReport"_s);
        QVERIFY(report);
        QCOMPARE(report->text(), u"Imported 2 tasks."_s);
        QVERIFY(report->informativeText().contains(u"Line 2"_s));
    }

    void cleanImportShowsNoReport()
    {
        StoreFixture f;
        f.addVessel();
        QWidget host;
        auto *view
            = new CSVImportView(*f.store, CSVImportView::defaultFormatNote(), CSVImportView::defaultSampleCSV(), &host);
        view->loadSample();
        view->runImport();
        QCOMPARE(f.store->tasks().size(), 5);
        QVERIFY(!host.findChild<QMessageBox *>(u"importReport"_s));
    }
};

QTEST_MAIN(TestCSVImport)
#include "tst_csv_import.moc"
