#include "app/export/ExportFile.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

class TestExportFile : public QObject {
    Q_OBJECT
private slots:
    void safeFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("motor yacht") << u"M/Y Aurora – All Tasks.pdf"_s << u"M-Y Aurora – All Tasks.pdf"_s;
        QTest::newRow("sailing yacht") << u"S/Y Blue Moon Recurring Tasks.csv"_s
                                       << u"S-Y Blue Moon Recurring Tasks.csv"_s;
        QTest::newRow("backslash") << u"A\\B.csv"_s << u"A-B.csv"_s;
        QTest::newRow("colon, as in a time") << u"a:b"_s << u"a-b"_s;
        QTest::newRow("bell") << u"Log\u0007 2024.pdf"_s << u"Log- 2024.pdf"_s;
        QTest::newRow("newline and tab") << u"Aurora\nTasks\t.csv"_s << u"Aurora-Tasks-.csv"_s;
        QTest::newRow("delete") << u"x\u007Fy"_s << u"x-y"_s;
        QTest::newRow("leading dots") << u"..Aurora.pdf"_s << u"Aurora.pdf"_s;
        QTest::newRow("only dots") << u".."_s << u"Untitled"_s;
        QTest::newRow("empty") << QString() << u"Untitled"_s;
        QTest::newRow("inner dots stay") << u"Aurora v1.2.csv"_s << u"Aurora v1.2.csv"_s;
        QTest::newRow("a dot after a slash is not leading") << u"/.hidden"_s << u"-.hidden"_s;
        QTest::newRow("plain text unchanged") << u"Sea Breeze – Overdue Tasks (Excel).csv"_s
                                              << u"Sea Breeze – Overdue Tasks (Excel).csv"_s;
    }
    void safeFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(ExportFile::safeFileName(name), safe);
    }

    // Every panel, including the ones tests answer, gets the safe name.
    void panelsProposeTheSafeName()
    {
        QString proposed;
        ExportFile::setPresenter([&proposed](QWidget *, const QString &name, const QString &,
                                     std::function<void(const QString &)>) { proposed = name; });
        ExportFile::askForDestination(nullptr, u"M/Y Aurora – All Tasks.pdf"_s, ExportFile::pdfFilter(), {});
        ExportFile::setPresenter({});
        QCOMPARE(proposed, u"M-Y Aurora – All Tasks.pdf"_s);
    }

    // A name typed without an extension gets the format's: from the panel's filter, else from the
    // proposed name (a copy of an attachment); a name with an extension of its own keeps it.
    void typedNameGetsTheFormatsSuffix_data()
    {
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("pdf") << u"Aurora.pdf"_s << ExportFile::pdfFilter() << u"report"_s << u"report.pdf"_s;
        QTest::newRow("csv") << u"Aurora (Excel).csv"_s << ExportFile::csvFilter() << u"Aurora"_s << u"Aurora.csv"_s;
        QTest::newRow("ics") << u"Due.ics"_s << u"iCalendar file (*.ics)"_s << u"due dates"_s << u"due dates.ics"_s;
        QTest::newRow("attachment copy") << u"scan.jpeg"_s << u"All files (*)"_s << u"scan"_s << u"scan.jpeg"_s;
        QTest::newRow("no filter") << u"cert.pdf"_s << QString() << u"cert"_s << u"cert.pdf"_s;
        QTest::newRow("own suffix kept") << u"Aurora.pdf"_s << ExportFile::pdfFilter() << u"report.v2"_s
                                         << u"report.v2"_s;
        QTest::newRow("suffix already there") << u"Aurora.csv"_s << ExportFile::csvFilter() << u"x.csv"_s << u"x.csv"_s;
    }
    void typedNameGetsTheFormatsSuffix()
    {
        QFETCH(QString, proposed);
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QTemporaryDir dir;
        ExportFile::setPresenter([&](QWidget *, const QString &, const QString &,
                                     std::function<void(const QString &)> done) { done(dir.filePath(typed)); });
        QString destination;
        ExportFile::askForDestination(nullptr, proposed, filter, [&](const QString &path) { destination = path; });
        ExportFile::setPresenter({});
        QCOMPARE(destination, dir.filePath(written));
    }

    // The real panel knows the suffix too, so it asks before replacing "report.pdf".
    void panelHasTheDefaultSuffix()
    {
        QWidget window;
        ExportFile::askForDestination(&window, u"Aurora.pdf"_s, ExportFile::pdfFilter(), {});
        auto *panel = window.findChild<QFileDialog *>();
        QVERIFY(panel);
        QCOMPARE(panel->defaultSuffix(), u"pdf"_s);
        panel->reject();
    }

    // The real panel starts in the documents folder (or home), whatever the working folder is.
    void panelStartsInTheUsersFolder()
    {
        QTemporaryDir elsewhere;
        const QString before = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        QWidget window;
        ExportFile::askForDestination(&window, u"M/Y Aurora.csv"_s, ExportFile::csvFilter(), {});
        QDir::setCurrent(before);
        auto *panel = window.findChild<QFileDialog *>();
        QVERIFY(panel);
        const QString start = ExportFile::startFolder();
        QVERIFY(QFileInfo(start).isDir());
        QVERIFY(start != elsewhere.path());
        QCOMPARE(QDir(panel->directory()).canonicalPath(), QDir(start).canonicalPath());
        const QStringList selected = panel->selectedFiles();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(QFileInfo(selected.first()).fileName(), u"M-Y Aurora.csv"_s);
        QCOMPARE(QFileInfo(selected.first()).absoluteDir().canonicalPath(), QDir(start).canonicalPath());
        panel->reject();
    }
};

QTEST_MAIN(TestExportFile)
#include "tst_export_file.moc"
