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
