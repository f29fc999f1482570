#include "app/MainWindow.h"
#include "app/Shell.h"
#include "app/support/DateColumn.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Typography.h"
#include "app/widgets/ExportFilterSheet.h"
#include "features/bunkering/BunkeringDetailView.h"
#include "features/bunkering/BunkeringFormView.h"
#include "features/bunkering/BunkeringModels.h"
#include "features/bunkering/FuelBunkeringView.h"
#include "features/bunkering/support/BunkeringFixture.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolTip>

using namespace Qt::Literals::StringLiterals;
using Who = BunkeringFixture::Who;

namespace {

QStringList shownPorts(const FuelBunkeringView &view)
{
    QStringList ports;
    for (const BunkeringRecord &record : view.shown().shownRecords())
        ports << record.port;
    return ports;
}

} // namespace

Q_DECLARE_METATYPE(BunkeringFixture::Who)

class TestBunkeringRegister : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The search looks in the vessel name, port, supplier and invoice only, as typed.
    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("port and supplier, any case") << u"MAR"_s << QStringList {u"Nice"_s, u"Marseille"_s};
        QTest::newRow("invoice") << u"inv-7"_s << QStringList {u"Genoa"_s};
        QTest::newRow("location, contact, IMO and notes are not searched") << u"quay"_s << QStringList {};
        QTest::newRow("blanks are not trimmed") << u" "_s << QStringList {u"Nice"_s};
        QTest::newRow("empty shows all") << QString() << QStringList {u"Genoa"_s, u"Nice"_s, u"Marseille"_s};
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        BunkeringFixture fx;
        BunkeringRecord marseille = fx.record(u"Marseille"_s, 1);
        marseille.location = u"Quay 4"_s;
        BunkeringRecord nice = fx.record(u"Nice"_s, 2);
        nice.supplierName = u"Mariner Fuels"_s;
        BunkeringRecord genoa = fx.record(u"Genoa"_s, 3);
        genoa.invoiceNumber = u"INV-7"_s;
        genoa.supplierContact = u"quay office"_s;
        genoa.vesselIMO = u"quay"_s;
        genoa.notes = u"quay"_s;
        BunkeringRecord elsewhere = fx.record(u"Marseille"_s, 4);
        elsewhere.vesselID = fx.other.id;
        fx.store->setBunkeringRecords({marseille, nice, genoa, elsewhere});

        FuelBunkeringView view(*fx.store);
        QAbstractItemModelTester tester(&view.shown(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        view.setSearchText(text);
        QCOMPARE(shownPorts(view), expected);
    }

    void fuelFilterSortAndTotals()
    {
        BunkeringFixture fx;
        BunkeringRecord a = fx.record(u"A"_s, 5, 100, 2.5); // amount 250
        BunkeringRecord b = fx.record(u"B"_s, 5, 1000, 9); // same moment as A
        b.totalCharge = 300; // the invoice wins over quantity × price
        b.fuelType = FuelType::hfo;
        BunkeringRecord c = fx.record(u"C"_s, 1, 12345.678 - 1100, 1);
        c.fuelType = FuelType::hfo;
        c.totalCharge = 9876.5 - 300;
        fx.store->setBunkeringRecords({a, b, c});
        FuelBunkeringView view(*fx.store);

        // Newest first; equal moments keep their stored order either way.
        QCOMPARE(shownPorts(view), (QStringList {u"A"_s, u"B"_s, u"C"_s}));
        QCOMPARE(view.sortText(), u"Newest First"_s);
        view.toggleSort();
        QCOMPARE(view.sortText(), u"Oldest First"_s);
        QCOMPARE(shownPorts(view), (QStringList {u"C"_s, u"A"_s, u"B"_s}));
        view.toggleSort();

        QCOMPARE(view.totalText(u"Records"_s), u"3"_s);
        QCOMPARE(view.totalText(u"Total (Gallons)"_s), u"12,345.7"_s);
        QCOMPARE(view.totalText(u"Total Cost"_s), u"$10,126.50"_s);

        // Picking HFO twice shows every type again; the strip follows the shown records.
        QCOMPARE(view.fuelMenuText(), u"Fuel Type"_s);
        view.shown().selectFuel(FuelType::hfo);
        QCOMPARE(view.fuelMenuText(), u"HFO"_s);
        QCOMPARE(shownPorts(view), (QStringList {u"B"_s, u"C"_s}));
        QCOMPARE(view.totalText(u"Records"_s), u"2"_s);
        QCOMPARE(view.totalText(u"Total Cost"_s), u"$9,876.50"_s);
        view.shown().selectFuel(FuelType::hfo);
        QCOMPARE(view.fuelMenuText(), u"Fuel Type"_s);
        QCOMPARE(view.shown().rowCount(), 3);

        // Amounts in two currencies are never added into one figure.
        BunkeringRecord euro = fx.record(u"D"_s, 9, 100, 2, u"EUR"_s);
        fx.store->addBunkeringRecord(euro);
        QCOMPARE(view.totalText(u"Total Cost"_s), u"€200.00  ·  $10,126.50"_s);
        // One record edited: its row and the totals follow.
        euro.currency = QString(); // no code counts as dollars
        fx.store->updateBunkeringRecord(euro);
        QCOMPARE(view.totalText(u"Total Cost"_s), u"$10,326.50"_s);

        // One currency other than dollars shows its own symbol.
        view.setSearchText(u"D"_s);
        fx.store->updateBunkeringRecord([&] {
            BunkeringRecord r = euro;
            r.currency = u"EUR"_s;
            return r;
        }());
        QCOMPARE(view.totalText(u"Total Cost"_s), u"€200.00"_s);

        // Delete: at once, the totals change.
        view.setSearchText(QString());
        view.deleteRecord(a.id);
        QCOMPARE(view.totalText(u"Records"_s), u"3"_s);
        QVERIFY(!fx.store->collection<BunkeringRecord>().find(a.id));
        view.deleteRecord(a.id); // gone already: nothing changes
        QCOMPARE(fx.store->bunkeringRecords().size(), 3);
    }

    // The date column shows the locale's longest dates whole.
    void dateColumnFitsTheLocale_data() { DateColumnCase::addRows(); }
    void dateColumnFitsTheLocale()
    {
        const DateColumnCase row;
        BunkeringFixture fx;
        FuelBunkeringView view(*fx.store);
        row.verifyFits(*view.table(), BunkeringColumn::date, 16);
    }

    // In the window's default width the text columns take the table's spare room before anything
    // is cut: a supplier and an invoice number of these lengths show whole (the insets are 8 px each
    // side). A supplier longer than the room is cut, but the table still fits its width.
    void textColumnsTakeTheSpareRoom_data()
    {
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<bool>("whole");
        QTest::newRow("a supplier the room holds") << u"Nordsee Bunker GmbH"_s << true;
        QTest::newRow("a supplier longer than the room")
            << u"Nordsee Bunker- und Schiffsausrüstungsgesellschaft mbH & Co. KG, Niederlassung Kiel"_s << false;
    }
    void textColumnsTakeTheSpareRoom()
    {
        QFETCH(QString, supplier);
        QFETCH(bool, whole);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        BunkeringFixture fx;
        BunkeringRecord record = fx.record(u"Kiel"_s, 2, 1234.5, 1.859);
        record.supplierName = supplier;
        record.invoiceNumber = u"INV-2026-000123456789-KIEL"_s;
        fx.store->setBunkeringRecords({record, fx.record(u"Kiel"_s, 3)});
        FuelBunkeringView view(*fx.store);
        view.resize(MainWindow::defaultWidth, MainWindow::defaultHeight);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QTableView &table = *view.table();
        const QFontMetricsF body(ui::font(ui::Text::body));
        const auto room = [&](int column) { return table.columnWidth(column) - 16; };
        QCOMPARE(body.horizontalAdvance(supplier) <= room(BunkeringColumn::supplier), whole);
        if (whole)
            QCOMPARE_LE(body.horizontalAdvance(record.invoiceNumber), room(BunkeringColumn::invoice));
        QCOMPARE_LE(table.horizontalHeader()->length(), table.viewport()->width());
    }

    // An edit measures only its own row: the text columns still end as wide as a register opened on
    // the records as they are, whether the edit widened a column or narrowed its widest text.
    void editedTextsRefitTheirColumns()
    {
        BunkeringFixture fx;
        BunkeringRecord wide = fx.record(u"Kiel"_s, 2);
        wide.supplierName = u"Nordsee Bunker GmbH & Co. KG"_s;
        BunkeringRecord narrow = fx.record(u"Kiel"_s, 3);
        narrow.supplierName = u"Shell"_s;
        fx.store->setBunkeringRecords({wide, narrow});
        FuelBunkeringView view(*fx.store);
        view.resize(MainWindow::defaultWidth, MainWindow::defaultHeight);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const auto widthsAsOpened = [&] {
            FuelBunkeringView fresh(*fx.store);
            fresh.resize(MainWindow::defaultWidth, MainWindow::defaultHeight);
            fresh.show();
            QList<int> widths;
            for (int c = 0; c < BunkeringColumn::count; ++c)
                widths << fresh.table()->columnWidth(c);
            return widths;
        };
        const auto widths = [&] {
            QList<int> out;
            for (int c = 0; c < BunkeringColumn::count; ++c)
                out << view.table()->columnWidth(c);
            return out;
        };
        auto &records = fx.store->collection<BunkeringRecord>();
        const int before = view.table()->columnWidth(BunkeringColumn::supplier);
        narrow.supplierName = u"Nordsee Bunker- und Schiffsausrüstung GmbH & Co. KG"_s;
        records.update(narrow);
        QCOMPARE_GT(view.table()->columnWidth(BunkeringColumn::supplier), before);
        QCOMPARE(widths(), widthsAsOpened());
        narrow.supplierName = u"Shell"_s;
        records.update(narrow);
        QCOMPARE(view.table()->columnWidth(BunkeringColumn::supplier), before);
        QCOMPARE(widths(), widthsAsOpened());
        wide.port = u"Kiel-Holtenau, Nord-Ostsee-Kanal Schleuse"_s;
        records.update(wide);
        QCOMPARE(widths(), widthsAsOpened());
    }

    void emptyState()
    {
        BunkeringFixture fx;
        fx.store->setBunkeringRecords({fx.record(u"Nice"_s, 2)});
        FuelBunkeringView view(*fx.store);
        view.show();
        view.setSearchText(u"nothing"_s);
        QVERIFY(view.emptyState()->isVisible());
        QVERIFY(view.emptyState()->messageLabel()->isVisible());
        QCOMPARE(view.emptyState()->messageLabel()->text(), u"Click “Add Record” to log your first bunkering."_s);
        QVERIFY(view.emptyAddButton()->isVisible());
        fx.store->setSelectedVesselID(std::nullopt);
        QCOMPARE(view.emptyState()->messageLabel()->text(), u"Select a vessel to view bunkering records."_s);
        QVERIFY(!view.emptyAddButton()->isVisible());
        QVERIFY(view.addButton()->isVisible()); // the filter bar's stays for members who may add
        QCOMPARE(view.totalText(u"Records"_s), u"0"_s);
        QCOMPARE(view.totalText(u"Total Cost"_s), u"$0.00"_s);

        // A member who may not add is not pointed at the button she lacks.
        fx.store->setSelectedVesselID(fx.vessel.id);
        fx.become(Who::viewOnly);
        QVERIFY(view.emptyState()->isVisible());
        QVERIFY(!view.emptyState()->messageLabel()->isVisible());
        QVERIFY(!view.emptyAddButton()->isVisible());
    }

    // The row's pencil and trash answer the mouse where they are drawn, say what they do when the
    // pointer rests on them, and show only to a member who may use them.
    void rowButtonsAnswerTheMouse_data()
    {
        QTest::addColumn<Who>("who");
        QTest::newRow("owner") << Who::owner;
        QTest::newRow("editor") << Who::editor;
        QTest::newRow("view only") << Who::viewOnly;
    }
    void rowButtonsAnswerTheMouse()
    {
        QFETCH(Who, who);
        BunkeringFixture fx;
        fx.become(who);
        const BunkeringRecord record = fx.record(u"Nice"_s, 2);
        fx.store->setBunkeringRecords({record});
        FuelBunkeringView view(*fx.store);
        view.resize(1500, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTableView *table = view.table();
        QWidget *viewport = table->viewport();
        const QRect cell = table->visualRect(view.shown().index(0, BunkeringColumn::actions));
        const bool edit = view.showsEditButtons();
        const bool remove = view.showsDeleteButtons();
        // Where the delegate draws them: side by side when both show, else the one in the middle.
        const QPoint pencil(cell.center().x() - (remove ? 12 : 0), cell.center().y());
        const QPoint trash(cell.center().x() + (edit ? 12 : 0), cell.center().y());
        const auto tipAt = [&](QPoint at) {
            QToolTip::hideText();
            QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
            QApplication::sendEvent(viewport, &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        if (edit) {
            QCOMPARE(tipAt(pencil), u"Edit this record"_s);
            QTest::mouseClick(viewport, Qt::LeftButton, {}, pencil);
            auto *form = qobject_cast<BunkeringFormView *>(view.shownSheet());
            QVERIFY2(form, "the pencil opens the record's form");
            QCOMPARE(form->form().port, u"Nice"_s);
            form->reject();
            QTRY_VERIFY(!view.shownSheet());
        } else {
            QCOMPARE(tipAt(pencil), QString());
        }
        if (remove) {
            QCOMPARE(tipAt(trash), u"Delete"_s);
            QTest::mouseClick(viewport, Qt::LeftButton, {}, trash);
            QVERIFY2(fx.store->bunkeringRecords().isEmpty(), "the trash removes the record at once");
        } else {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, trash);
            QCOMPARE(fx.store->bunkeringRecords().size(), 1);
        }
    }

    // The detail offers Edit and Delete to a member who may use them; its Delete asks first and
    // then removes the record, which closes the detail.
    void detailDeletesWhereAllowed_data()
    {
        QTest::addColumn<Who>("who");
        QTest::newRow("owner") << Who::owner;
        QTest::newRow("editor") << Who::editor;
        QTest::newRow("view only") << Who::viewOnly;
    }
    void detailDeletesWhereAllowed()
    {
        QFETCH(Who, who);
        BunkeringFixture fx;
        fx.become(who);
        const BunkeringRecord record = fx.record(u"Nice"_s, 2);
        fx.store->setBunkeringRecords({record});
        FuelBunkeringView view(*fx.store);
        view.show();
        view.presentDetail(record.id);
        QPointer<BunkeringDetailView> detail = qobject_cast<BunkeringDetailView *>(view.shownSheet());
        QVERIFY(detail);
        QCOMPARE(detail->editButton()->isVisible(), view.showsEditButtons());
        QCOMPARE(detail->deleteButton()->isVisible(), view.showsDeleteButtons());
        if (!view.showsDeleteButtons())
            return;
        detail->deleteButton()->click();
        auto *ask = detail->findChild<QMessageBox *>(u"bunkeringDeleteConfirmation"_s);
        QVERIFY(ask && ask->isVisible());
        QCOMPARE(fx.store->bunkeringRecords().size(), 1); // nothing yet
        QAbstractButton *confirm = nullptr;
        for (QAbstractButton *button : ask->buttons()) {
            if (ask->buttonRole(button) == QMessageBox::DestructiveRole)
                confirm = button;
        }
        QVERIFY(confirm);
        confirm->click();
        QVERIFY(fx.store->bunkeringRecords().isEmpty());
        QTRY_VERIFY(!detail || !detail->isVisible());
    }

    void rights_data()
    {
        QTest::addColumn<Who>("who");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        QTest::newRow("no member") << Who::nobody << true << true << true;
        QTest::newRow("owner") << Who::owner << true << true << true;
        QTest::newRow("admin") << Who::admin << true << true << true;
        QTest::newRow("editor") << Who::editor << true << true << false;
        QTest::newRow("view only") << Who::viewOnly << false << false << false;
        QTest::newRow("read-only override") << Who::readOnlyOverride << false << false << false;
    }
    void rights()
    {
        QFETCH(Who, who);
        QFETCH(bool, add);
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        BunkeringFixture fx;
        fx.become(who);
        const BunkeringRecord record = fx.record(u"Nice"_s, 2);
        fx.store->setBunkeringRecords({record});
        FuelBunkeringView view(*fx.store);
        view.show();
        QCOMPARE(view.addButton()->isVisible(), add);
        QCOMPARE(view.showsEditButtons(), edit);
        QCOMPARE(view.showsDeleteButtons(), remove);

        view.presentAdd();
        QCOMPARE(qobject_cast<BunkeringFormView *>(view.shownSheet()) != nullptr, add);
        if (view.shownSheet())
            view.shownSheet()->reject();
        QCoreApplication::processEvents();

        // The detail opens for everyone; its Edit opens the form, once the detail has gone, only
        // for those who may edit.
        view.presentDetail(record.id);
        auto *detail = qobject_cast<BunkeringDetailView *>(view.shownSheet());
        QVERIFY(detail);
        detail->edit();
        QTRY_COMPARE(qobject_cast<BunkeringFormView *>(view.shownSheet()) != nullptr, edit);
        if (view.shownSheet())
            view.shownSheet()->reject();

        view.deleteRecord(record.id);
        QCOMPARE(fx.store->bunkeringRecords().isEmpty(), remove);
    }

    // The detail shows the purchase as stored now: an edit arriving while it is open redraws it,
    // and a purchase deleted meanwhile closes it.
    void detailFollowsTheStore()
    {
        BunkeringFixture fx;
        const BunkeringRecord record = fx.record(u"Nice"_s, 2);
        fx.store->setBunkeringRecords({record});
        FuelBunkeringView view(*fx.store);
        view.show();
        view.presentDetail(record.id);
        QPointer<BunkeringDetailView> detail = qobject_cast<BunkeringDetailView *>(view.shownSheet());
        QVERIFY(detail);
        QCOMPARE(detail->shownValue(u"Location"_s, u"Port"_s), u"Nice"_s);

        fx.store->applyRemote([&] {
            fx.store->collection<BunkeringRecord>().modify(
                record.id, [](BunkeringRecord &r) { r.port = u"Antibes"_s; });
        });
        QCOMPARE(detail->shownValue(u"Location"_s, u"Port"_s), u"Antibes"_s);

        fx.store->applyRemote([&] { fx.store->collection<BunkeringRecord>().remove(record.id); });
        QVERIFY(!detail || !detail->isVisible());
    }

    void menuCommandOpensTheForm()
    {
        BunkeringFixture fx;
        FuelBunkeringView view(*fx.store);
        view.presentExport(BunkeringExport::Format::pdf);
        auto *sheet = qobject_cast<ExportFilterSheet *>(view.shownSheet());
        QVERIFY(sheet);
        QVERIFY(sheet->showsCategorySection());
        sheet->reject();
        QCoreApplication::processEvents();
        view.presentAdd();
        auto *form = qobject_cast<BunkeringFormView *>(view.shownSheet());
        QVERIFY(form);
        QCOMPARE(form->form().vesselName, u"Aurora"_s);
    }
};

QTEST_MAIN(TestBunkeringRegister)
#include "tst_bunkering_register.moc"
