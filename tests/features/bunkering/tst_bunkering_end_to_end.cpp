#include "SyncPair.h"

#include "app/export/ExportFile.h"
#include "app/ui/PillButton.h"
#include "features/bunkering/BunkeringDetailView.h"
#include "features/bunkering/BunkeringExport.h"
#include "features/bunkering/BunkeringFormView.h"
#include "features/bunkering/FuelBunkeringView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

std::optional<BunkeringRecord> byPort(const AppViewModel &store, const QString &port)
{
    return SyncPair::findFirst(
        store.bunkeringRecords(), [&](const BunkeringRecord &record) { return record.port == port; });
}

} // namespace

// Fuel purchases from the register of one device to another of the same account, through the
// real server: two records in two currencies entered in the form, both reports and the one-record
// page exported, the records found on the second device, and a delete that reaches it.
class TestBunkeringEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        if (!m_pair.start(u"purser@example.com"_s))
            return m_pair.skipOrFail();
        a = m_pair.a.get();
        b = m_pair.b.get();
    }
    void cleanup() { ExportFile::setPresenter({}); }

    void recordsExportedSyncedAndDeleted()
    {
        FuelBunkeringView screen(*a->store);
        screen.resize(1300, 600);
        screen.show();

        const auto enter = [&](const QString &port, const QString &quantity, const QString &price,
                               const QString &currency) {
            QTest::mouseClick(screen.addButton(), Qt::LeftButton);
            QPointer<BunkeringFormView> form = qobject_cast<BunkeringFormView *>(screen.shownSheet());
            QVERIFY2(form, "Add Record did not open the form");
            QTest::keyClicks(form->findChild<QLineEdit *>(u"port"_s), port);
            QTest::keyClicks(form->findChild<QLineEdit *>(u"quantity"_s), quantity);
            QTest::keyClicks(form->findChild<QLineEdit *>(u"price"_s), price);
            form->findChild<QComboBox *>(u"currency"_s)->setCurrentText(currency);
            QVERIFY(form->saveButton()->isEnabled());
            QTest::mouseClick(form->saveButton(), Qt::LeftButton);
            QTRY_VERIFY(!form || !form->isVisible());
            QTRY_VERIFY(!screen.shownSheet());
        };
        enter(u"Monaco"_s, u"1000"_s, u"0.85"_s, u"EUR"_s);
        enter(u"Fort Lauderdale"_s, u"200"_s, u"3.5"_s, u"USD"_s);
        QCOMPARE(screen.totalText(u"Records"_s), u"2"_s);
        // One figure per currency, never one sum.
        const QStringList costs = screen.totalText(u"Total Cost"_s).split(u"  ·  "_s);
        QCOMPARE(QSet<QString>(costs.begin(), costs.end()), (QSet<QString> {u"$700.00"_s, u"€850.00"_s}));

        // Both reports and the one-record page.
        QTemporaryDir dir;
        QStringList written;
        ExportFile::setPresenter([&](QWidget *, const QString &name, const QString &, auto done) {
            written << dir.filePath(name);
            done(dir.filePath(name));
        });
        const ExportDateRange always {QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(QDate(2100, 1, 1), QTime(0, 0))};
        screen.runExport(BunkeringExport::Format::csv, always, std::nullopt);
        screen.runExport(BunkeringExport::Format::pdf, always, std::nullopt);
        const BunkeringRecord monaco = *byPort(*a->store, u"Monaco"_s);
        screen.presentDetail(monaco.id);
        auto *detail = qobject_cast<BunkeringDetailView *>(screen.shownSheet());
        QVERIFY(detail);
        detail->exportPDF();
        QCOMPARE(written.size(), 3);
        QTRY_VERIFY(readFileBytes(written[1]).startsWith("%PDF"));
        QTRY_VERIFY(readFileBytes(written[2]).startsWith("%PDF"));
        const QString csv = QString::fromUtf8(readFileBytes(written[0]));
        QVERIFY(csv.contains(u"\"Total Cost (EUR)\",\"850.00\""_s));
        QVERIFY(csv.contains(u"\"Total Cost (USD)\",\"700.00\""_s));
        detail->reject();

        a->syncNow();
        QCOMPARE(a->sync->syncError(), std::nullopt);
        b->syncNow();
        QCOMPARE(b->sync->syncError(), std::nullopt);
        const std::optional<BunkeringRecord> there = byPort(*b->store, u"Monaco"_s);
        QVERIFY2(there, "the record did not reach device B");
        QCOMPARE(there->currency, u"EUR"_s);
        QCOMPARE(there->quantityGallons, 1000.0);
        QCOMPARE(there->pricePerGallon, 0.85);
        QVERIFY(byPort(*b->store, u"Fort Lauderdale"_s));

        screen.deleteRecord(monaco.id);
        a->syncNow();
        QCOMPARE(a->sync->syncError(), std::nullopt);
        b->syncNow();
        QVERIFY2(!byPort(*b->store, u"Monaco"_s), "the delete did not reach device B");
        QVERIFY(byPort(*b->store, u"Fort Lauderdale"_s));
    }

private:
    SyncPair m_pair;
    SyncDevice *a = nullptr;
    SyncDevice *b = nullptr;
};

QTEST_MAIN(TestBunkeringEndToEnd)
#include "tst_bunkering_end_to_end.moc"
