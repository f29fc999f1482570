/*
 * Runs two data-driven tests and one plain one against the real disk and real widgets. The size
 * rows go through PickedFile::read, which returns its outcome as a value, so error text, name and
 * bytes are checked together. The panel rows drive a QFileDialog by key press or click and collect
 * what its callback delivers. Files live in a temporary directory made for each row, so no row
 * depends on another.
 */
#include "app/widgets/PickedFile.h"

#include "app/widgets/OpenPanel.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// A picked file is refused by its size before it is read, and an unreadable one says why; the
// open panel that picks it.
class TestPickedFile : public QObject {
    Q_OBJECT
private slots:
    void sizes_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << qint64(0) << QString();
        QTest::newRow("at the limit") << qint64(20'000'000) << QString();
        // The limit counts decimal megabytes: 20'000'000 bytes pass and 20'000'001 fail, although
        // 20 * 1024 * 1024 would be 20'971'520.
        QTest::newRow("one byte more") << qint64(20'000'001) << u"File is too large (max 20 MB)."_s;
    }
    void sizes()
    {
        QFETCH(qint64, size);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QFile file(dir.filePath(u"SCAN.PDF"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sets the length without building a buffer of that size in the test.
        QVERIFY(file.resize(size));
        file.close();
        const PickedFile picked = PickedFile::read(file.fileName());
        QCOMPARE(picked.error, error);
        QCOMPARE(picked.fileName, u"SCAN.PDF"_s);
        // A refused file must carry no bytes: the 20'000'001 row expects 0, the row at the limit
        // all 20'000'000.
        QCOMPARE(picked.bytes.size(), error.isEmpty() ? size : 0);
    }

    // The open panel of every form: modal over the form's window, so the form takes no key while
    // it is open; the file is the answer whichever way the panel is accepted, none when cancelled.
    void openPanelAnswers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("answered");
        QTest::newRow("Return in the name field") << u"return"_s << true;
        QTest::newRow("Open button") << u"open"_s << true;
        QTest::newRow("Escape") << u"escape"_s << false;
    }
    void openPanelAnswers()
    {
        QFETCH(QString, how);
        QFETCH(bool, answered);
        QTemporaryDir dir;
        QFile file(dir.filePath(u"permit.pdf"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QDialog form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QStringList chosen;
        OpenPanel::askForFile(&form, u"Choose a File"_s, QString(), [&](const QString &path) { chosen << path; });
        // The panel is looked up while still open, so askForFile has to return without waiting for
        // an answer. QPointer becomes null if the dialog is deleted on closing.
        QPointer<QFileDialog> panel = form.findChild<QFileDialog *>();
        QVERIFY(panel);
        QVERIFY(panel->isModal());
        QCOMPARE(panel->windowModality(), Qt::WindowModal);
        // This is the object name inside Qt's own file dialog widget; a native platform dialog
        // would have no such child.
        auto *name = panel->findChild<QLineEdit *>(u"fileNameEdit"_s);
        QVERIFY(name);
        name->setText(file.fileName());
        if (how == u"return"_s)
            QTest::keyClick(name, Qt::Key_Return);
        else if (how == u"open"_s)
            panel->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Open)->click();
        else
            QTest::keyClick(name, Qt::Key_Escape);
        // Closing may hide the panel or delete it, so both count; the null test must come first.
        QTRY_VERIFY(!panel || !panel->isVisible());
        QCOMPARE(chosen, answered ? QStringList {file.fileName()} : QStringList());
    }

    void unreadable()
    {
        const PickedFile picked = PickedFile::read(u"/nonexistent/folder/x.pdf"_s);
        QVERIFY(!picked.isRead());
        // Only the prefix is fixed, leaving the reason after it free to vary.
        QVERIFY(picked.error.startsWith(u"Could not read file: "_s));
        QVERIFY(picked.bytes.isEmpty());
    }
};

QTEST_MAIN(TestPickedFile)
#include "tst_picked_file.moc"
