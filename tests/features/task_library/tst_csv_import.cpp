#include "store/TaskCSVImport.h"
#include "store/support/StoreFixture.h"

#include "features/task_library/CSVImportView.h"
#include "features/task_library/PreviewRowView.h"

#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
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

    // A picked file is read as UTF-8, else in the Windows code page of the user's language (what
    // desktops' spreadsheets save as "CSV"), and the preview says which; a file that is no CSV
    // text, or cannot be opened, says why nothing was read.
    void readsAPickedFile_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("problem");
        QTest::newRow("UTF-8") << QByteArray("title,category,notes\n\xC3\x96lwechsel,Engine,\xE2\x82\xAC 12\n")
                               << u"de_DE"_s << QStringList {u"Ölwechsel"_s} << QString() << QString();
        QTest::newRow("Windows-1252") << QByteArray(
            "title;category;notes\r\n\xD6l und Filter;Engine;\x80 12,50 f\xFCr \xBD Kanister\r\n"
            "K\xFChlwasser;Engine;\x93gr\xFCn\x94\r\n")
                                      << u"de_DE"_s << QStringList {u"Öl und Filter"_s, u"Kühlwasser"_s}
                                      << u"Read as Windows-1252 text"_s << QString();
        QTest::newRow("Windows-1250 under Polish")
            << QByteArray("title,category\r\nWymiana \xB3o\xBFyska \x96 \xBFuraw,Engine\r\n") << u"pl_PL"_s
            << QStringList {u"Wymiana łożyska – żuraw"_s} << u"Read as Windows-1250 text"_s << QString();
        QTest::newRow("neither: a picture") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << u"de_DE"_s
                                            << QStringList() << QString() << u"the file is a picture"_s;
        QTest::newRow("neither: undefined in Windows-1252")
            << QByteArray("title,category\nA\x81,Hull\n") << u"en_US"_s << QStringList() << QString()
            << u"neither UTF-8 nor Windows-1252"_s;
        QTest::newRow("a PDF renamed .csv") << QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n\0") << u"en_US"_s
                                            << QStringList() << QString() << u"the file is a PDF document"_s;
        QTest::newRow("an empty file") << QByteArray("\xEF\xBB\xBF") << u"en_US"_s << QStringList() << QString()
                                       << u"the file is empty"_s;
        QTest::newRow("missing") << QByteArray() << u"en_US"_s << QStringList() << QString()
                                 << u"Could not read file: "_s;
    }
    void readsAPickedFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, locale);
        QFETCH(QStringList, titles);
        QFETCH(QString, note);
        QFETCH(QString, problem);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        StoreFixture f;
        CSVImportView view(*f.store, CSVImportView::defaultFormatNote(), CSVImportView::defaultSampleCSV());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tasks.csv"_s);
        if (qstrcmp(QTest::currentDataTag(), "missing") != 0) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        view.loadPickedFile(path);
        QStringList shown;
        for (const CSVPreviewRow &row : view.previewRows())
            shown << row.title;
        QCOMPARE(shown, titles);
        if (titles.size() > 1) {
            QCOMPARE(view.previewRows().first().notes, u"€ 12,50 für ½ Kanister"_s);
            QCOMPARE(view.previewRows().last().notes, u"“grün”"_s);
        }
        QCOMPARE(view.readNoteLabel()->isVisibleTo(&view), !note.isEmpty());
        QCOMPARE(view.readNoteLabel()->text(), note);
        QCOMPARE(view.problemsLabel()->isVisibleTo(&view), !problem.isEmpty());
        QVERIFY2(view.problemsLabel()->text().contains(problem), qPrintable(view.problemsLabel()->text()));
        QCOMPARE(view.importButton()->isEnabled(), !titles.isEmpty());
        // Whatever is typed next stands on its own: the last file's note and problem go.
        view.setCSVText(u"title,category\nA,Hull\n"_s);
        QVERIFY(!view.problemsLabel()->isVisibleTo(&view));
        QVERIFY(!view.readNoteLabel()->isVisibleTo(&view));
    }

    // A value the import cannot read stands in red in its row, is listed with its line, and the
    // task is imported without it; columns the import does not read are named.
    void previewShowsWhatIsLeftOut()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        StoreFixture f;
        f.addVessel();
        QWidget host;
        auto *view
            = new CSVImportView(*f.store, CSVImportView::defaultFormatNote(), CSVImportView::defaultSampleCSV(), &host);
        view->setCSVText(u"Task,Category,Due Date,Interval (Eng Hrs),Status\n"
                         u"Oil,Engine,2027-01-28,\"250,5\",On Track\n"
                         u"Belts,Engine,next week,250,Overdue\n"_s);
        QCOMPARE(view->preview().validCount(), 2);
        const auto rows = view->findChildren<PreviewRowView *>();
        QCOMPARE(rows.size(), 2);
        const auto redTexts = [](const PreviewRowView *row) {
            QStringList texts;
            for (const QLabel *label : row->findChildren<QLabel *>(u"unreadable"_s))
                texts << label->text();
            return texts;
        };
        QCOMPARE(redTexts(rows[0]), QStringList {u"↻250,5h"_s});
        QCOMPARE(redTexts(rows[1]), QStringList {u"next week"_s});
        QVERIFY(rows[0]->row().dueDay == QDate(2027, 1, 28));
        const QString problems = view->problemsLabel()->text();
        QVERIFY2(problems.contains(u"Line 2: Interval (Eng Hrs) \"250,5\" could not be read and was left out"_s),
            qPrintable(problems));
        QVERIFY2(problems.contains(u"Line 3: Due Date \"next week\" could not be read and was left out"_s),
            qPrintable(problems));
        QCOMPARE(view->readNoteLabel()->text(), u"Not imported: Status"_s);

        view->importButton()->click();
        QCOMPARE(f.store->tasks().size(), 2);
        QCOMPARE(f.store->tasks()[0].recurringEngineHours, std::optional<double>());
        QCOMPARE(f.store->tasks()[1].dueDate, std::optional<QDateTime>());
        auto *report = host.findChild<QMessageBox *>(u"importReport"_s);
        QVERIFY(report);
        QVERIFY(report->informativeText().contains(u"\"250,5\" could not be read"_s));
    }

    // A long list of values left out ends with a count; the rows below show each.
    void longProblemListsEndWithACount()
    {
        StoreFixture f;
        CSVImportView view(*f.store, CSVImportView::defaultFormatNote(), CSVImportView::defaultSampleCSV());
        QString csv = u"title,recurringDays\n"_s;
        for (int i = 0; i < 20; ++i)
            csv += u"Task %1,soon\n"_s.arg(i);
        view.setCSVText(csv);
        const QStringList lines = view.problemsLabel()->text().split(u'\n');
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.last(), u"… and 14 more, marked in red below"_s);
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
