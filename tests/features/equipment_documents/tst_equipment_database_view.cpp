/*
 * Drives an EquipmentDatabaseView over the store of an EquipmentFixture and reads the outcome from
 * child widgets, found by object name, or from the store. Changes go in through the store, the
 * search field, a mouse event or a direct call, and the view has to follow them with no refresh
 * call from the test. Tests that need data build their own fixture, so the order they run in does
 * not matter. What they do share is the presenter held by ExportFile, which decides where an
 * export is written; init() resets it.
 */
#include "EquipmentFixture.h"
#include "app/SheetNames.h"
#include "app/Shell.h"
#include "app/export/ExportFile.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "features/equipment_documents/AddEquipmentView.h"
#include "features/equipment_documents/EquipmentDatabaseView.h"
#include "features/equipment_documents/EquipmentDocumentsFeature.h"
#include "features/equipment_documents/EquipmentRowList.h"
#include "store/support/RightsCase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The Equipment tab: counts, empty states, rights, row actions, delete and the exports' files.
class TestEquipmentDatabaseView : public QObject {
    Q_OBJECT

    static QString text(const EquipmentDatabaseView &view, const char *name)
    {
        // The name must be the object name of a ui::Label inside the view: findChild() returns
        // null for an unknown name, and the result is used at once.
        return view.findChild<ui::Label *>(QString::fromLatin1(name))->text();
    }

private slots:
    // QtTest runs init() before each test function and data row. A presenter set by
    // exportsWriteTheShownRows() holds references to that test's locals, so it must not stay
    // installed for another test.
    void init() { ExportFile::setPresenter({}); }

    void countTexts_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("1 of 1") << 1 << 1 << u"1 of 1 item"_s;
        // The noun follows the total, not the shown number: 0 of 1 is still "item", while 0 of 0
        // takes the plural.
        QTest::newRow("0 of 1") << 0 << 1 << u"0 of 1 item"_s;
        QTest::newRow("2 of 3") << 2 << 3 << u"2 of 3 items"_s;
        QTest::newRow("0 of 0") << 0 << 0 << u"0 of 0 items"_s;
    }

    void countTexts()
    {
        QFETCH(int, shown);
        QFETCH(int, total);
        QFETCH(QString, text);
        QCOMPARE(EquipmentDatabaseView::countText(shown, total), text);
    }

    void countersFooterAndEmptyStates()
    {
        EquipmentFixture f;
        EquipmentDatabaseView view(*f.store);
        // isVisible() is true for a child only once its window is shown, so the visibility checks
        // below depend on this call.
        view.show();
        auto *empty = view.findChild<ui::EmptyState *>(u"equipmentEmptyState"_s);
        auto *exportButton = view.findChild<ui::PillButton *>(u"equipmentExport"_s);
        QCOMPARE(text(view, "equipmentCount"), u"0 of 0 items"_s);
        QVERIFY(empty->isVisible());
        QCOMPARE(empty->titleLabel()->text(), u"No equipment recorded yet"_s);
        QVERIFY(empty->messageLabel()->isVisible());
        QVERIFY(!exportButton->isEnabled());

        // These go in while the view is already open, so the new count, footer and button state
        // come from the view listening to the store.
        f.add(f.item(u"Main Engine"_s, EquipmentSystem::propulsion, {}, true));
        f.add(f.item(u"Bilge pump"_s, EquipmentSystem::plumbing, {}, true));
        f.add(f.item(u"Oven"_s, EquipmentSystem::galley));
        QVERIFY(!empty->isVisible());
        QCOMPARE(text(view, "equipmentCount"), u"3 of 3 items"_s);
        QCOMPARE(text(view, "equipmentFooterCritical"), u"2 critical"_s);
        QVERIFY(exportButton->isEnabled());

        // The search empties the list but leaves the vessel's total at 3, and that difference
        // selects the "no match" title rather than the "nothing recorded" one.
        view.findChild<QLineEdit *>(u"equipmentSearch"_s)->setText(u"zzz"_s);
        QCOMPARE(text(view, "equipmentCount"), u"0 of 3 items"_s);
        QVERIFY(empty->isVisible());
        QCOMPARE(empty->titleLabel()->text(), u"No items match your filters"_s);
        QVERIFY(!empty->messageLabel()->isVisible());
        QVERIFY(!view.findChild<QPushButton *>(u"equipmentAdd"_s)->isHidden());
        // The menu is off for an empty list although the vessel has items.
        QVERIFY(!exportButton->isEnabled());

        // Another vessel: its items under the same filters.
        f.store->setSelectedVesselID(f.addVessel(u"Borealis"_s).id);
        // The search still holds "zzz" here. The total drops from 3 to 0 because it counts the
        // selected vessel's items, not those of the whole store.
        QCOMPARE(text(view, "equipmentCount"), u"0 of 0 items"_s);
        QCOMPARE(text(view, "equipmentVesselName"), u"Borealis"_s);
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
        // Added before the membership changes, so the row's rights have no part in creating the
        // item that the edit and delete checks need.
        const EquipmentItem engine = f.add(f.item(u"Main Engine"_s));
        EquipmentDatabaseView view(*f.store);
        view.show();
        if (row.membership == 1)
            f.becomeMember(row.member(AppTabPermissionKey::equipment));
        // isHidden() looks at the button's own hidden flag, so the result does not depend on its
        // parents being shown.
        QCOMPARE(!view.findChild<QPushButton *>(u"equipmentAdd"_s)->isHidden(), row.canAdd);
        row.checkAddSheet(view);
        row.checkEditAndDelete(view, engine);
    }

    void deleteThroughTheConfirmation()
    {
        EquipmentFixture f;
        f.add(f.item(u"Radar"_s));
        const EquipmentItem engine = f.add(f.item(u"Main \"Engine\""_s));
        EquipmentDatabaseView view(*f.store);
        view.show();
        // requestDelete() has to return while the question is still open, since the test reads and
        // clicks the box afterwards.
        view.requestDelete(engine);
        QMessageBox *confirm = view.deleteConfirmation();
        QVERIFY(confirm);
        QCOMPARE(confirm->windowTitle(), u"Delete Equipment Item?"_s);
        // The item's own quotes appear unescaped inside the quotes of the sentence.
        QCOMPARE(confirm->text(), u"\"Main \"Engine\"\" will be permanently removed from the equipment database."_s);
        confirm->button(QMessageBox::Cancel)->click();
        QCOMPARE(f.store->equipment().size(), 2);
        view.requestDelete(engine);
        // Cancel is reached above as a standard button; this one is looked up by its exact text,
        // so a changed caption means changing the test too.
        const QList<QAbstractButton *> buttons = view.deleteConfirmation()->buttons();
        const auto remove = std::find_if(
            buttons.cbegin(), buttons.cend(), [](QAbstractButton *button) { return button->text() == u"Delete"_s; });
        (*remove)->click();
        QCOMPARE(f.store->equipment().size(), 1);
        QCOMPARE(text(view, "equipmentCount"), u"1 of 1 item"_s);
        // An item gone meanwhile: nothing changes, nothing is said.
        view.deleteItem(engine);
        QCOMPARE(f.store->equipment().size(), 1);
    }

    void rowButtonsAndDoubleClick()
    {
        EquipmentFixture f;
        const EquipmentItem engine = f.add(f.item(u"Main Engine"_s));
        QWidget window;
        Shell shell(*f.store, &window);
        QUuid opened;
        // Takes the place of the history sheet: it notes which item was asked for and returns no
        // widget, so the test checks the request without building that screen.
        shell.registerSheet(SheetName::equipmentServiceHistory, u"Service History"_s,
            [&opened](Shell &, const Shell::SheetRequest &request) -> QWidget * {
                opened = request.subject.toUuid();
                return nullptr;
            });
        EquipmentDocumentsFeature().registerWith(shell);
        auto *view = qobject_cast<EquipmentDatabaseView *>(shell.tabScreen(AppTab::equipment)(shell));
        QVERIFY(view);
        // The window now owns the view. Changing the parent also hides a widget, which is why
        // show() follows, and with no layout in the window the view needs its own resize().
        view->setParent(&window);
        view->show();
        window.resize(1100, 500);
        view->resize(1100, 500);
        window.show();
        // The row and button rectangles used below depend on the final geometry, so the window
        // must be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        EquipmentRowList *list = view->list();
        const QRect history = list->actionRect(0, EquipmentRowList::Action::history);
        // A press without a release is enough to trigger a row button. It is sent to the viewport,
        // whose coordinates the rectangles use.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, history.center());
        QCOMPARE(opened, engine.id);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
        QVERIFY(view->formSheet());
        QVERIFY(qobject_cast<AddEquipmentView *>(view->formSheet())->isEditing());
        view->formSheet()->close();
        QTest::mousePress(
            list->viewport(), Qt::LeftButton, {}, list->actionRect(0, EquipmentRowList::Action::remove).center());
        QVERIFY(view->deleteConfirmation());
    }

    void exportsWriteTheShownRows()
    {
        EquipmentFixture f;
        f.add(f.item(u"Radar"_s, EquipmentSystem::navigation, u"Furuno"_s));
        f.add(f.item(u"Oven"_s, EquipmentSystem::galley, u"Bosch"_s));
        f.add(f.item(u"Winch"_s, EquipmentSystem::deck, u"Lewmar"_s));
        EquipmentDatabaseView view(*f.store);
        // The first toggle selects the make column ascending, the second turns it to descending.
        view.model().toggleSort(EquipmentRegisterModel::SortColumn::make);
        view.model().toggleSort(EquipmentRegisterModel::SortColumn::make);
        view.findChild<QLineEdit *>(u"equipmentSearch"_s)->setText(u"r"_s);
        QTemporaryDir dir;
        QStringList proposed;
        // Answers at once with a path in the temporary directory, so the exports write real files
        // without a dialog, and records the proposed names in order.
        ExportFile::setPresenter([&](QWidget *, const QString &name, const QString &, auto done) {
            proposed.append(name);
            done(dir.filePath(name));
        });
        view.exportCSV();
        view.exportExcel();
        QCOMPARE(proposed, (QStringList {u"Aurora Equipment.csv"_s, u"Aurora Equipment (Excel).csv"_s}));
        QFile csv(dir.filePath(proposed.at(0)));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(csv.readAll()).split(u'\n');
        // Three parts also means that the text has no newline after its last row; one would add an
        // empty fourth part.
        QCOMPARE(lines.size(), 3); // header, Radar, Winch: "Oven" has no "r" anywhere searched
        // Sorted by make, descending: Lewmar's winch before Furuno's radar.
        QVERIFY(lines.at(1).startsWith(u"\"Winch\""_s));
        QVERIFY(lines.at(2).startsWith(u"\"Radar\""_s));

        view.exportPDF();
        QCOMPARE(proposed.constLast(), u"Aurora Equipment.pdf"_s);
        // The PDF may be finished after exportPDF() returns, so the file size is polled instead of
        // read once.
        QTRY_VERIFY(QFileInfo(dir.filePath(proposed.constLast())).size() > 0);

        // No vessel selected: the PDF export opens no panel.
        f.store->setSelectedVesselID(std::nullopt);
        view.exportPDF();
        // Still the CSV, Excel and PDF names from before.
        QCOMPARE(proposed.size(), 3);
    }
};

QTEST_MAIN(TestEquipmentDatabaseView)
#include "tst_equipment_database_view.moc"
