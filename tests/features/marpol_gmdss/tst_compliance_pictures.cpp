/*
 * Fills a store with varied sample data, builds each compliance screen and form on it, and saves a
 * picture of each as a PNG file. It compares nothing, so a passing run says only that the widgets
 * could be built and drawn. The data is spread by index arithmetic so that a few rows cover many
 * combinations, including empty fields. The picture without a vessel comes last because it changes
 * the selection that the others rely on.
 */
#include "app/support/Pictures.h"
#include "features/marpol_gmdss/AddGMDSSTestLogView.h"
#include "features/marpol_gmdss/AddMarpolRecordView.h"
#include "features/marpol_gmdss/GMDSSComplianceView.h"
#include "features/marpol_gmdss/MarpolComplianceView.h"
#include "features/marpol_gmdss/support/ComplianceFixture.h"

#include <QDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Draws the MARPOL and GMDSS screens into the folder named by CORVANTA_PICTURES_DIR for a person to
// look at; skipped when it is not set.
class TestCompliancePictures : public QObject {
    Q_OBJECT
private slots:
    void pictures()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        // Creates missing parent folders too, and does no harm if the folder is already there.
        QDir().mkpath(folder);
        preparePictures();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ComplianceFixture fx;

        QList<MarpolRecord> entries;
        // The empty entry shows how a row looks when no operation was given.
        const QStringList operations {u"Discharge of bilge water"_s, u"Plastics"_s, u"Sewage"_s, QString()};
        // The different remainders vary the fields independently. Row 5, for example, has
        // "Plastics", "50 L", a port and receipt PRF-105, while row 0 has no quantity, port or
        // receipt.
        for (int i = 0; i < 8; ++i) {
            MarpolRecord r;
            r.vesselID = fx.vessel.id;
            // The casts rely on the enumerators running from 0 without gaps; removing one means
            // lowering the divisor here.
            r.recordType = MarpolRecordType(i % 3);
            r.operationCategory = operations[i % operations.size()];
            r.date = fx.now.addDays(-3 * i);
            r.quantity = i % 2 ? u"50 L"_s : QString();
            r.disposalMethod = MarpolDisposalMethod(i % 6);
            r.port = i % 3 ? u"Port Everglades, FL"_s : QString();
            r.receiptNumber = i % 3 == 2 ? u"PRF-%1"_s.arg(100 + i) : QString();
            entries << r;
        }
        fx.store->setMarpolRecords(entries);

        QList<GMDSSTestLog> logs;
        // Six logs, one for each test type value from 0 to 5, dated a week apart; the three
        // results each appear twice.
        for (int i = 0; i < 6; ++i) {
            GMDSSTestLog log;
            log.vesselID = fx.vessel.id;
            log.testType = GMDSSTestType(i % 6);
            log.result = GMDSSTestResult(i % 3);
            log.date = fx.now.addDays(-7 * i);
            log.performedBy = i % 2 ? u"Second Officer"_s : QString();
            logs << log;
        }
        fx.store->setGmdssTestLogs(logs);
        ShipDocument licence;
        licence.vesselID = fx.vessel.id;
        licence.title = u"Ship Station Radio Licence"_s;
        licence.category = DocumentCategory::radio;
        // 20 days ahead falls in the "soon" range of the GMDSS summary, and the battery below, 3
        // days past, in the expired one, so the picture shows both.
        licence.expiryDate = fx.now.addDays(20);
        fx.store->setDocuments({licence});
        EquipmentItem epirb;
        epirb.vesselID = fx.vessel.id;
        epirb.component = u"EPIRB battery"_s;
        epirb.system = EquipmentSystem::communications;
        epirb.warrantyExpiry = fx.now.addDays(-3);
        fx.store->setEquipment({epirb});

        const auto save = [&](QWidget &widget, const QString &name) { saveShownPicture(widget, folder + u'/' + name); };
        MarpolComplianceView marpol(*fx.store);
        marpol.resize(1200, 700);
        save(marpol, u"marpol.png"_s);
        // Opens the form on an existing entry, so its fields are filled: "Plastics", "50 L" and a
        // port, but no receipt number.
        AddMarpolRecordView marpolForm(*fx.store, entries[1]);
        save(marpolForm, u"marpol-form.png"_s);
        GMDSSComplianceView gmdss(*fx.store);
        gmdss.resize(1200, 900);
        save(gmdss, u"gmdss.png"_s);
        // Without an entry to edit, the form appears as it does for a new test.
        AddGMDSSTestLogView gmdssForm(*fx.store, std::nullopt);
        save(gmdssForm, u"gmdss-form.png"_s);
        // From here on no vessel is selected. The entries are still in the store, so the empty
        // page results from the selection alone.
        fx.store->setSelectedVesselID(std::nullopt);
        MarpolComplianceView empty(*fx.store);
        empty.resize(1200, 400);
        save(empty, u"marpol-empty.png"_s);
    }
};

QTEST_MAIN(TestCompliancePictures)
#include "tst_compliance_pictures.moc"
