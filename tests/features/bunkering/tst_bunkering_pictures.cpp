#include "app/support/Pictures.h"
#include "features/bunkering/BunkeringDetailView.h"
#include "features/bunkering/BunkeringFormView.h"
#include "features/bunkering/BunkeringRecordPDF.h"
#include "features/bunkering/BunkeringReportPDF.h"
#include "features/bunkering/FuelBunkeringView.h"
#include "features/bunkering/support/BunkeringFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Draws the bunkering screens, and writes its PDFs, into the folder named by CORVANTA_PICTURES_DIR
// for a person to look at; skipped when it is not set.
class TestBunkeringPictures : public QObject {
    Q_OBJECT
private slots:
    void pictures()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        QDir().mkpath(folder);
        preparePictures();
        Clock::Override clock {QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC), QTimeZone(QByteArrayLiteral("UTC"))};

        BunkeringFixture fx;
        const QStringList ports {u"Antibes"_s, u"Monaco"_s, u"Genoa"_s, u"Palma"_s, u"Gibraltar"_s, u"Valletta"_s};
        const QStringList suppliers {u"Riviera Bunkers"_s, u"Mariner Fuels"_s, u"\"Porto\" Oil, SpA"_s};
        QList<BunkeringRecord> records;
        for (int i = 0; i < 23; ++i) {
            BunkeringRecord r = fx.record(ports[i % ports.size()], 1 + i % 28, 800 + 37.5 * i, 0.85 + 0.01 * i,
                i % 3 == 0 ? u"EUR"_s : u"USD"_s);
            r.fuelType = FuelType(i % 8);
            r.supplierName = suppliers[i % suppliers.size()];
            r.supplierContact = i % 2 ? u"+33 4 93 00 00 00"_s : QString();
            r.location = i % 2 ? u"Quai d'Honneur, berth %1"_s.arg(i) : QString();
            r.vesselIMO = i == 0 ? u"9876543"_s : QString();
            r.totalCharge = i % 4 == 0 ? 1234.5 + i : 0;
            r.invoiceNumber = u"INV-%1"_s.arg(1000 + i);
            r.notes = i == 0 ? u"Sample retained, <b>sealed</b>; =SUM(A1)"_s : QString();
            records << r;
        }
        fx.store->setBunkeringRecords(records.mid(0, 6));

        const auto save = [&](QWidget &widget, const QString &name) { saveShownPicture(widget, folder + u'/' + name); };
        FuelBunkeringView list(*fx.store);
        list.resize(1300, 560);
        save(list, u"bunkering.png"_s);
        BunkeringFormView form(*fx.store, records[0]);
        save(form, u"bunkering-form.png"_s);
        BunkeringFormView newForm(*fx.store, std::nullopt);
        save(newForm, u"bunkering-form-new.png"_s);
        BunkeringDetailView detail(*fx.store, records[1]);
        save(detail, u"bunkering-detail.png"_s);
        fx.store->setSelectedVesselID(std::nullopt);
        FuelBunkeringView empty(*fx.store);
        empty.resize(1300, 400);
        save(empty, u"bunkering-empty.png"_s);

        const auto write = [&](const QString &name, const QByteArray &bytes) {
            QFile file(folder + u'/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        write(u"bunkering-report-23.pdf"_s, BunkeringReportPDF::draw(records, Clock::now()));
        BunkeringRecord one = records[0];
        one.notes = QString(u"Fuel delivered by barge alongside, samples retained and sealed. "_s).repeated(80);
        write(u"bunkering-record.pdf"_s, BunkeringRecordPDF::render(records[1], u"Aurora"_s, Clock::now()));
        write(u"bunkering-record-long.pdf"_s, BunkeringRecordPDF::render(one, u"Aurora"_s, Clock::now()));
    }
};

QTEST_MAIN(TestBunkeringPictures)
#include "tst_bunkering_pictures.moc"
