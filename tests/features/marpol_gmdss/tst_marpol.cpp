/*
 * Drives the MARPOL log through its own widgets and checks the outcome in the store, the exported
 * text and the tracker of deleted ids. Each test builds a fixture, puts records into its store and
 * then opens a view or a form on that store, so the fixture is declared first and outlives the
 * widget. Changes are followed in both directions: an update of the store must reshape the shown
 * list, and a save or delete made in a widget must reach the stored records.
 */
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "features/marpol_gmdss/AddMarpolRecordView.h"
#include "app/ui/EmptyState.h"
#include "features/marpol_gmdss/LogRowDelegate.h"
#include "features/marpol_gmdss/MarpolLog.h"
#include "features/marpol_gmdss/MarpolComplianceView.h"
#include "features/marpol_gmdss/support/ComplianceFixture.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Who = ComplianceFixture::Who;

namespace {
// Every entry falls at 09:00 UTC in May 2026, so `day` alone decides the order and two entries
// with the same day tie exactly. Fields not set here keep the record's defaults.
MarpolRecord entry(const QUuid &vessel, MarpolRecordType type, const QString &operation, int day)
{
    MarpolRecord r;
    r.vesselID = vessel;
    r.recordType = type;
    r.operationCategory = operation;
    r.date = QDateTime(QDate(2026, 5, day), QTime(9, 0), Qt::UTC);
    return r;
}

// Reduces records to their display text, so that one comparison checks both which entries are
// present and their order.
QStringList operations(const QList<MarpolRecord> &records)
{
    QStringList found;
    for (const MarpolRecord &r : records)
        found << r.displayCategory();
    return found;
}
} // namespace

class TestMarpol : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row. It keeps expected texts such
    // as "May 3, 2026" independent of the language of the machine.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The vessel's entries newest first (ties in stored order), the type chips, the count and the
    // export menu that leaves with the last shown entry.
    void listAndFilter()
    {
        ComplianceFixture fx;
        using T = MarpolRecordType;
        // The other vessel's entry has the latest date, so it would lead the list if the vessel
        // filter failed. Bilge and Sludge share 2 May and show that a tie keeps the stored order.
        fx.store->setMarpolRecords({entry(fx.vessel.id, T::oilRecordBook, u"Bilge"_s, 2),
            entry(fx.vessel.id, T::garbageRecordBook, u"Plastics"_s, 3),
            entry(fx.vessel.id, T::oilRecordBook, u"Sludge"_s, 2), entry(fx.other.id, T::oilRecordBook, u"Away"_s, 4)});
        MarpolComplianceView view(*fx.store);
        // Stays attached to the model for the rest of the test and checks its signals and indexes
        // through every store change below.
        QAbstractItemModelTester tester(view.list()->model());
        QCOMPARE(operations(view.filteredRecords()), (QStringList {u"Plastics"_s, u"Bilge"_s, u"Sludge"_s}));
        QCOMPARE(view.countLabel()->text(), u"3 entries"_s);
        // Added and changed entries take their place by date.
        fx.store->addMarpolRecord(entry(fx.vessel.id, T::oilRecordBook, u"Latest"_s, 9));
        // The first stored record is Bilge. Moving it from 2 May to 1 May breaks the tie with
        // Sludge and must put it last.
        MarpolRecord moved = fx.store->marpolRecords().first();
        moved.date = QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC);
        fx.store->updateMarpolRecord(moved);
        QCOMPARE(operations(view.filteredRecords()), (QStringList {u"Latest"_s, u"Plastics"_s, u"Sludge"_s, u"Bilge"_s}));
        // Five records are stored by now; keeping the first four still leaves the one garbage
        // entry that the next count expects.
        fx.store->setMarpolRecords(fx.store->marpolRecords().mid(0, 4));
        view.setType(T::garbageRecordBook);
        QCOMPARE(view.countLabel()->text(), u"1 entry"_s);
        view.setType(T::portReceptionReceipt);
        QCOMPARE(view.countLabel()->text(), u"0 entries"_s);
        // The view is never shown here, so isVisible() would be false for every child. isHidden()
        // and isVisibleTo() read the state the view itself gave them.
        QVERIFY(view.exportButton()->isHidden());
        QVERIFY(view.emptyState()->isVisibleTo(&view));

        // With no vessel selected the list is empty even after the type filter is lifted, so the
        // emptiness can't come from the filter.
        fx.store->setSelectedVesselID(std::nullopt);
        view.setType(std::nullopt);
        QVERIFY(view.filteredRecords().isEmpty());
    }

    // CSV of the shown entries: operation as stored, every field quoted; the PDF rows with dashes.
    void exports()
    {
        ComplianceFixture fx;
        MarpolRecord garbage = entry(fx.vessel.id, MarpolRecordType::garbageRecordBook, QString(), 3);
        // A quote, a comma and a line break in one field cover the three characters that CSV
        // quoting has to protect.
        garbage.notes = u"said \"ok\",\nnext"_s;
        garbage.disposalMethod = MarpolDisposalMethod::incinerated;
        fx.store->setMarpolRecords({garbage, entry(fx.vessel.id, MarpolRecordType::oilRecordBook, u"Bilge"_s, 1)});
        // The lambda is called on the spot and hands over a renamed copy; `fx.vessel` keeps its
        // old name, but also the id that the records refer to.
        fx.store->updateVessel([&] {
            Vessel v = fx.vessel;
            v.name = u"A/B: C"_s;
            return v;
        }());
        MarpolComplianceView view(*fx.store);
        view.setType(MarpolRecordType::garbageRecordBook);
        view.exportCSV();
        // The slash and the colon each become a hyphen and the space stays: "A/B: C" gives "A-B-
        // C".
        QCOMPARE(fx.proposedName, u"A-B- C MARPOL Log.csv"_s);
        // The header is unquoted while empty fields still get their quotes. The oil entry is
        // absent because the export follows the type filter, and no line break ends the text.
        QCOMPARE(QString::fromUtf8(fx.exported()),
            u"Date,Type,Category,Quantity,Disposal Method,Port,Receipt #,Signed By,Notes\n"
            "\"2026-05-03\",\"Garbage Record Book\",\"\",\"\",\"Incinerated on board\",\"\",\"\",\"\","
            "\"said \"\"ok\"\",\nnext\""_s);
        // The blank operation is replaced by the type's title here, while the CSV leaves it empty.
        // The row has eight cells against nine CSV columns, as the notes are not in it.
        QCOMPARE(MarpolLog::pdfRow(garbage),
            (QStringList {u"May 3, 2026"_s, u"Garbage Record Book"_s, u"Garbage Record Book"_s, u"—"_s,
                u"Incinerated on board"_s, u"—"_s, u"—"_s, u"—"_s}));
    }

    // Rights per control: add, edit and delete each by their own right; deleting removes every
    // entry with the id from the stored list.
    void rights_data()
    {
        ComplianceFixture::addRightsColumns();
        // The values after the user are add, edit and delete, in the order rights() unpacks them.
        // Being signed out grants all three, and the editor differs from the admin only in
        // deleting.
        QTest::newRow("signed out") << Who::nobody << true << true << true;
        QTest::newRow("admin") << Who::admin << true << true << true;
        QTest::newRow("editor") << Who::editor << true << true << false;
        QTest::newRow("view only") << Who::viewOnly << false << false << false;
        QTest::newRow("read only override") << Who::readOnlyOverride << false << false << false;
    }
    void rights()
    {
        const auto [who, add, edit, remove] = ComplianceFixture::fetchRights();
        ComplianceFixture fx;
        // The user is set before the view is built, so the view starts with that user's rights.
        fx.become(who, AppTabPermissionKey::marpol);
        const MarpolRecord bilge = entry(fx.vessel.id, MarpolRecordType::oilRecordBook, u"Bilge"_s, 1);
        fx.store->setMarpolRecords({bilge});
        MarpolComplianceView view(*fx.store);
        QCOMPARE(!view.addButton()->isHidden(), add);
        // The PDF button must have an area for every user, including those who may change nothing.
        QVERIFY(!view.delegate()
                     ->buttonRect(QRect(0, 0, 800, LogRowDelegate::rowHeight), LogRowDelegate::Button::pdf)
                     .isEmpty());
        ComplianceFixture::checkRowButtons(*view.delegate(), edit, remove);
        view.openForm(bilge);
        QCOMPARE(view.shownSheet() != nullptr, edit);
        // An open form has to go first, or the check after confirmDelete() would see this sheet
        // instead of the confirmation.
        if (view.shownSheet())
            view.shownSheet()->reject();
        // Retries while events run, since the sheet may be released only after control returns to
        // the event loop.
        QTRY_VERIFY(!view.shownSheet());
        view.confirmDelete(bilge);
        QCOMPARE(view.shownSheet() != nullptr, remove);
    }

    // Return on the confirmation keeps the entry (Cancel is the default); Delete removes it.
    void returnOnTheDeleteConfirmationKeeps()
    {
        ComplianceFixture fx;
        const MarpolRecord bilge = entry(fx.vessel.id, MarpolRecordType::oilRecordBook, u"Bilge"_s, 1);
        fx.store->setMarpolRecords({bilge});
        MarpolComplianceView view(*fx.store);
        view.show();
        // The key press below needs a window on screen, because the box gets its focus only when
        // it is shown.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.confirmDelete(bilge);
        auto *box = qobject_cast<QMessageBox *>(view.shownSheet());
        QVERIFY(box);
        // Return where the box has its focus, as a user presses it.
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
        // A closed box may still exist for a while, so a hidden sheet counts as closed too.
        QTRY_VERIFY(!view.shownSheet() || !view.shownSheet()->isVisible());
        QCOMPARE(operations(fx.store->marpolRecords()), QStringList {u"Bilge"_s});
    }

    void deleteRemovesEveryCopy()
    {
        ComplianceFixture fx;
        const MarpolRecord bilge = entry(fx.vessel.id, MarpolRecordType::oilRecordBook, u"Bilge"_s, 1);
        const MarpolRecord kept = entry(fx.vessel.id, MarpolRecordType::oilRecordBook, u"Kept"_s, 2);
        fx.store->setMarpolRecords({bilge, kept});
        MarpolComplianceView view(*fx.store);
        // Works straight from the id, without the confirmation sheet that confirmDelete() opens.
        view.deleteRecord(bilge.id);
        QCOMPARE(operations(fx.store->marpolRecords()), QStringList {u"Kept"_s});
        // The deletion must also be noted under "marpol_records", with the id in the tracker's own
        // text form.
        QVERIFY(fx.tracker->deletedIds(u"marpol_records"_s).contains(SyncDirtyTracker::idText(bilge.id)));
    }

    // The form: presets by type, the operation trimmed and required, blanks elsewhere kept, and an
    // edit keeping identity and text when its type changes.
    void form()
    {
        ComplianceFixture fx;
        // No record given means a new entry; passing one, as further down, opens the form for
        // editing.
        AddMarpolRecordView sheet(*fx.store, std::nullopt);
        QCOMPARE(sheet.operationCaption()->text(), u"Operation"_s);
        QVERIFY(!sheet.saveButton()->isEnabled());
        // Three spaces trim to nothing, so the field counts as empty.
        sheet.operationField()->setText(u"   "_s);
        QVERIFY(!sheet.canSave());
        sheet.presetPicker()->setCurrentIndex(2);
        // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user,
        // so the test emits it to have the preset copied into the field.
        emit sheet.presetPicker()->activated(2);
        QCOMPARE(sheet.operationField()->text(), u"Discharge of bilge water"_s);
        QVERIFY(sheet.saveButton()->isEnabled());
        sheet.setRecordType(MarpolRecordType::garbageRecordBook);
        QCOMPARE(sheet.operationCaption()->text(), u"Category"_s);
        QCOMPARE(sheet.presetPicker()->count(), 10);
        // On a new entry, changing the type clears the operation, since the preset chosen before
        // belongs to the other type.
        QVERIFY(sheet.operationField()->text().isEmpty());
        sheet.operationField()->setText(u" Sewage "_s);
        sheet.quantityField()->setText(u" 2 bags "_s);
        sheet.save();
        QCOMPARE(fx.store->marpolRecords().size(), 1);
        const MarpolRecord saved = fx.store->marpolRecords().first();
        QCOMPARE(saved.operationCategory, u"Sewage"_s);
        // Only the operation is trimmed: " Sewage " is stored as "Sewage", but the quantity keeps
        // its outer spaces.
        QCOMPARE(saved.quantity, u" 2 bags "_s);
        QCOMPARE(saved.vesselID, fx.vessel.id);
        // The test never picks a disposal method, so this is the form's default for a garbage
        // entry.
        QCOMPARE(saved.disposalMethod, MarpolDisposalMethod::portReceptionFacility);

        AddMarpolRecordView edit(*fx.store, saved);
        edit.setRecordType(MarpolRecordType::oilRecordBook);
        // When editing, the same change of type leaves the text alone, in contrast to the new
        // entry above.
        QCOMPARE(edit.operationField()->text(), u"Sewage"_s);
        edit.notesEditor()->setPlainText(u"=cmd|x"_s);
        edit.save();
        // Still one record: saving an edit replaces the stored entry and adds none.
        QCOMPARE(fx.store->marpolRecords().size(), 1);
        QCOMPARE(fx.store->marpolRecords().first().id, saved.id);
        QCOMPARE(fx.store->marpolRecords().first().createdAt, saved.createdAt);
        QCOMPARE(fx.store->marpolRecords().first().recordType, MarpolRecordType::oilRecordBook);

        fx.store->setSelectedVesselID(std::nullopt);
        // The operation is still filled in, so the missing vessel alone blocks saving.
        QVERIFY(!edit.canSave());
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestMarpol)
#include "tst_marpol.moc"
