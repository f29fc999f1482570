/*
 * Tests the document register from its model up to its screen and export texts. Documents go into
 * the store's collection; the model narrows them to one vessel, filters and sorts them, and the
 * screen shows the result with counts and an empty state. Expiry dates are set as offsets from the
 * fixture's fixed clock, except in the daylight saving test, which sets its own clock and zone.
 * Deleting runs through a confirmation and must remove both the record and its stored file. The
 * export checks work on the produced texts and names without writing files.
 */
#include "EquipmentFixture.h"
#include "app/export/ExcelCsv.h"
#include "app/export/ExportFile.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "features/equipment_documents/DocumentDatabaseView.h"
#include "features/equipment_documents/DocumentExport.h"
#include "features/equipment_documents/DocumentRegisterModel.h"
#include "store/support/RightsCase.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Column = DocumentRegisterModel::SortColumn;

// The document register: expiry statuses on a fixed clock, filters, sorts, counts, delete with
// the file, and the exported files.
class TestDocumentRegister : public QObject {
    Q_OBJECT

    static QStringList titles(const DocumentRegisterModel &model)
    {
        // Keeps the model's order, so comparing the lists checks filter and sort together. An
        // untitled document appears as an empty string.
        QStringList names;
        for (const ShipDocument &document : model.shownDocuments())
            names.append(document.title);
        return names;
    }

    // Without seconds the document has no expiry date, which is not the same as 0 seconds, meaning
    // today. The result is not in the store until the caller adds it.
    static ShipDocument expiring(const EquipmentFixture &f, const QString &title, std::optional<qint64> seconds)
    {
        ShipDocument document = f.document(title, f.vessel.id);
        if (seconds)
            document.expiryDate = EquipmentFixture::fixedNow().addSecs(*seconds);
        return document;
    }

private slots:
    // Qt Test calls this before each test method and each data row, so every one starts with the
    // presenter cleared.
    void init() { ExportFile::setPresenter({}); }

    void expiryStatus_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("status");
        constexpr qint64 day = 86400;
        QTest::newRow("today") << qint64(0) << u"Expiring Soon"_s;
        QTest::newRow("30 days") << 30 * day << u"Expiring Soon"_s;
        QTest::newRow("31 days") << 31 * day << u"Expiring Soon"_s;
        // The limit of 60 days is inclusive: day 60 still counts as expiring soon and day 61 is
        // valid.
        QTest::newRow("60 days") << 60 * day << u"Expiring Soon"_s;
        QTest::newRow("61 days") << 61 * day << u"Valid"_s;
        // Status goes by calendar day, not by elapsed time: an expiry earlier today is not yet
        // expired. The row needs a fixed clock at noon or later, since 12 hours before a morning
        // time would be yesterday.
        QTest::newRow("12 hours ago, same day") << -12 * 3600LL << u"Expiring Soon"_s;
        QTest::newRow("30 hours ago") << -30 * 3600LL << u"Expired"_s;
    }

    void expiryStatus()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, status);
        EquipmentFixture f;
        QCOMPARE(label(expiring(f, u"x"_s, seconds).expiryStatus()), status);
    }

    void dayCountAcrossADaylightSavingChange()
    {
        // Europe/Berlin moves to summer time on 29 March 2026: from 1 March to 30 April at the same
        // wall-clock time is one hour short of 60 × 24 hours, and still 60 days.
        const QTimeZone berlin("Europe/Berlin");
        Clock::Override clock(QDateTime(QDate(2026, 3, 1), QTime(9, 0), berlin), berlin);
        ShipDocument document;
        document.expiryDate = QDateTime(QDate(2026, 4, 30), QTime(9, 0), berlin);
        // Dividing the 1439 elapsed hours by 24 and cutting the fraction would give 59, so the
        // count has to compare dates. A missing count turns into -1 and fails.
        QCOMPARE(document.daysUntilExpiry().value_or(-1), 60);
        QCOMPARE(document.expiryStatus(), DocumentExpiryStatus::expiring);
        document.expiryDate = QDateTime(QDate(2026, 5, 1), QTime(9, 0), berlin);
        QCOMPARE(document.expiryStatus(), DocumentExpiryStatus::valid);
    }

    void sortsAndFilters()
    {
        EquipmentFixture f;
        constexpr qint64 day = 86400;
        ShipDocument insurance = expiring(f, u"alpha"_s, 10 * day);
        insurance.category = DocumentCategory::insurance;
        ShipDocument zeta = expiring(f, u"Zeta"_s, 100 * day);
        ShipDocument lapsed = expiring(f, u"Lapsed"_s, -3 * day);
        lapsed.issuingAuthority = u"Coast Guard"_s;
        ShipDocument undated = expiring(f, QString(), std::nullopt);
        // The word sits in the notes and the file name only, so the search for "insur" below would
        // bring this document up if either were searched.
        undated.notes = u"insurance note"_s;
        undated.fileName = u"insurance.pdf"_s;
        for (const ShipDocument &document : {insurance, zeta, lapsed, undated})
            f.store->collection<ShipDocument>().add(document);
        // Belongs to another vessel. Due in one day, it would appear between "Lapsed" and "alpha"
        // if the vessel filter failed, and would raise the vessel count to 5.
        ShipDocument elsewhere = expiring(f, u"Elsewhere"_s, day);
        elsewhere.vesselID = QUuid::createUuid();
        f.store->collection<ShipDocument>().add(elsewhere);

        DocumentRegisterModel model(f.store->collection<ShipDocument>());
        // Watches the model's signals and indexes through every later change and fails the test on
        // a broken one, so it is attached before the first change.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setVessel(f.vessel.id);
        // Opens by expiry ascending, undated last; descending puts it first.
        QCOMPARE(titles(model), (QStringList {u"Lapsed"_s, u"alpha"_s, u"Zeta"_s, QString()}));
        // Toggling the column already in use reverses the order; toggling another column, as the
        // next steps do, starts ascending.
        model.toggleSort(Column::expiry);
        QCOMPARE(titles(model), (QStringList {QString(), u"Zeta"_s, u"alpha"_s, u"Lapsed"_s}));
        model.toggleSort(Column::title);
        // The title order is case-sensitive: capitals come before small letters, so "Zeta" stands
        // ahead of "alpha", and the empty title comes first.
        QCOMPARE(titles(model), (QStringList {QString(), u"Lapsed"_s, u"Zeta"_s, u"alpha"_s}));
        // Status by its text: Expired, Expiring Soon, Unknown, Valid.
        model.toggleSort(Column::status);
        QCOMPARE(titles(model), (QStringList {u"Lapsed"_s, u"alpha"_s, QString(), u"Zeta"_s}));

        model.setSearch(u"insur"_s); // the category's name; notes and file names are not searched
        QCOMPARE(titles(model), (QStringList {u"alpha"_s}));
        // Matches "Coast Guard" in the issuing authority, so the search ignores case and covers
        // that field too.
        model.setSearch(u"coast"_s);
        QCOMPARE(titles(model), (QStringList {u"Lapsed"_s}));
        model.setSearch(QString());
        // Despite its name, this filter keeps expired documents as well as those expiring soon;
        // valid and undated ones drop out.
        model.setExpiringOnly(true);
        QCOMPARE(titles(model), (QStringList {u"Lapsed"_s, u"alpha"_s}));
        model.setCategory(DocumentCategory::insurance);
        QCOMPARE(titles(model), (QStringList {u"alpha"_s}));
        // The counts cover the whole vessel and ignore the filters: four documents are counted
        // while the search, expiry and category settings leave one row.
        QCOMPARE(model.vesselCount(), 4);
        QCOMPARE(model.vesselCount(DocumentExpiryStatus::expired), 1);
        QCOMPARE(model.vesselCount(DocumentExpiryStatus::expiring), 1);
    }

    void screenCountsEmptyStatesAndDelete()
    {
        EquipmentFixture f;
        DocumentDatabaseView view(*f.store);
        view.show();
        auto *empty = view.findChild<ui::EmptyState *>(u"documentEmptyState"_s);
        auto *count = view.findChild<ui::Label *>(u"documentCount"_s);
        QCOMPARE(count->text(), u"0 of 0 documents"_s);
        QCOMPARE(empty->titleLabel()->text(), u"No documents yet"_s);
        QVERIFY(view.findChild<QWidget *>(u"documentTotal"_s)->isVisible());
        // The tile for expired documents shows only while there are some, unlike the total, which
        // is there even at zero.
        QVERIFY(!view.findChild<QWidget *>(u"documentExpired"_s)->isVisible());

        ShipDocument document = expiring(f, QString(), -3 * 86400);
        document.filePath = u"scan.pdf"_s;
        QVERIFY(f.store->attachments().writeAttachmentFile(
            document.filePath, u"ship_documents"_s, f.store->currentStorageUserKey(), "%PDF"));
        f.store->collection<ShipDocument>().add(document);
        // The noun follows the second number, the total: "1 of 1 document" and "0 of 1 document",
        // but "0 of 0 documents".
        QCOMPARE(count->text(), u"1 of 1 document"_s);
        QVERIFY(view.findChild<QWidget *>(u"documentExpired"_s)->isVisible());

        // A lone space is searched for as typed, not treated as an empty search, so the only
        // document disappears and the empty state changes from "No documents yet" to "No matches".
        view.findChild<QLineEdit *>(u"documentSearch"_s)->setText(u" "_s);
        QCOMPARE(count->text(), u"0 of 1 document"_s);
        QCOMPARE(empty->titleLabel()->text(), u"No matches"_s);
        QVERIFY(!empty->messageLabel()->isVisible());
        view.findChild<QLineEdit *>(u"documentSearch"_s)->clear();

        // This only opens the confirmation. Nothing is removed until its Delete button, found
        // below by its text, is clicked.
        view.requestDelete(document);
        QMessageBox *confirm = view.deleteConfirmation();
        QVERIFY(confirm);
        QCOMPARE(confirm->text(), u"\"Untitled Document\" and its attached file will be permanently removed."_s);
        for (QAbstractButton *button : confirm->buttons()) {
            if (button->text() == u"Delete"_s)
                button->click();
        }
        QVERIFY(f.store->documents().isEmpty());
        // The stored file has to go along with the record; loading it by its old name must now
        // give nothing.
        QVERIFY(!f.store->attachments().loadAttachmentFile(
            u"scan.pdf"_s, u"ship_documents"_s, f.store->currentStorageUserKey()));
        QCOMPARE(count->text(), u"0 of 0 documents"_s);
    }

    // An editor may change documents but not delete them, so the request ends without even a
    // confirmation.
    void deleteNeedsTheRight()
    {
        EquipmentFixture f;
        AccountMember member;
        member.role = TeamRole::editor;
        f.becomeMember(member);
        DocumentDatabaseView view(*f.store);
        view.requestDelete(f.document(u"x"_s, f.vessel.id));
        QVERIFY(!view.deleteConfirmation());
    }

    void rights_data()
    {
        RightsCase::addColumns();
        RightsCase::addRegisterRows();
    }

    void rights()
    {
        const RightsCase row = RightsCase::fetch();
        EquipmentFixture f;
        DocumentDatabaseView view(*f.store);
        view.show();
        // Only the rows with membership 1 make the user a member; in the others the fixture stays
        // as it was built.
        if (row.membership == 1)
            f.becomeMember(row.member(AppTabPermissionKey::documents));
        // Asks for the button's own hidden flag, which does not depend on whether its surroundings
        // are on screen.
        QCOMPARE(!view.addButton()->isHidden(), row.canAdd);
        QCOMPARE(!view.addFirstButton()->isHidden(), row.canAdd); // the register is empty
        row.checkAddSheet(view);
        const ShipDocument document = f.document(u"Permit"_s, f.vessel.id);
        row.checkEditAndDelete(view, document);
        view.openDetail(document); // viewing needs no right
        QVERIFY(view.detailSheet());
    }

    void exports()
    {
        EquipmentFixture f;
        ShipDocument document = expiring(f, u"=HYPERLINK(\"x\")"_s, 30 * 86400);
        document.category = DocumentCategory::radio;
        document.notes = u"a, b"_s;
        document.issueDate = EquipmentFixture::fixedNow().addYears(-1);
        // The Excel file splits where a spreadsheet in the user's locale does; commas in the notes
        // stay in both files.
        const QString between = u"\""_s + excelSeparator() + u"\""_s;
        // Each Excel field is quoted, so the joining text closes one field and opens the next,
        // while the first and last items carry the outer quotes. Inner quotes are doubled, and a
        // title starting with an equals sign gets an apostrophe so that a spreadsheet reads it as
        // text, not as a formula. Empty fields stay as empty quotes to keep the columns aligned.
        QCOMPARE(DocumentExport::excelRow(document),
            QStringList({u"\"'=HYPERLINK(\"\"x\"\")"_s, u"Radio License"_s, QString(), QString(), u"2025-06-01"_s,
                            u"2026-07-01"_s, u"Expiring Soon"_s, QString(), u"a, b\""_s})
                .join(between));
        // The plain CSV quotes the notes because of their comma, while its header line has no
        // quotes. The text ends with the last field, without a line break.
        QVERIFY(DocumentExport::csvText({document}).endsWith(u"\"a, b\""_s));
        QVERIFY(
            DocumentExport::csvText({document})
                .startsWith(
                    u"Title,Category,Document #,Issuing Authority,Issue Date,Expiry Date,Status,File Name,Notes\n"_s));
        // The Excel text opens with a byte order mark, by which spreadsheets recognise the file as
        // Unicode.
        QVERIFY(DocumentExport::excelText({document}).startsWith(u"\uFEFF\"Title"_s + between + u"Category\""_s));
        // In the PDF the status is the last column; the file name and notes that follow it in the
        // CSV are left out.
        QCOMPARE(DocumentExport::pdfRows({document}).constFirst().constLast(), u"Expiring Soon"_s);
        double width = 0;
        for (const PDFTableExporter::Column &column : DocumentExport::pdfColumns())
            width += column.width;
        // The widths must add up to exactly this total, so widening one column means narrowing
        // another.
        QCOMPARE(width, 662.0);
        // An empty vessel name is replaced by the word "Vessel". In the PDF name below, a slash
        // becomes a hyphen, since it would otherwise separate folders.
        QCOMPARE(DocumentExport::csvFileName(QString()), u"Vessel Document Register.csv"_s);
        QCOMPARE(DocumentExport::excelFileName(u"Aurora"_s), u"Aurora Document Register (Excel).csv"_s);
        QCOMPARE(DocumentExport::pdfFileName(u"A/B"_s), u"A-B Document Register.pdf"_s);
        QVERIFY(DocumentExport::pdfSubtitle(1, EquipmentFixture::fixedNow()).endsWith(u"  ·  1 document"_s));
    }
};

QTEST_MAIN(TestDocumentRegister)
#include "tst_document_register.moc"
