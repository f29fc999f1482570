#include "app/support/Pictures.h"
#include "features/vessels/EditVesselView.h"
#include "features/vessels/ManageVesselsView.h"
#include "features/vessels/VesselProfileView.h"
#include "store/support/StoreFixture.h"

#include <QDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Draws the vessel list and the edit form into the folder named by CORVANTA_PICTURES_DIR, for a
// person to look at; skipped when it is not set.
class TestVesselsPictures : public QObject {
    Q_OBJECT
private slots:
    void pictures()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        QDir().mkpath(folder);
        preparePictures();
        StoreFixture f;
        const Vessel aurora = f.addVessel(u"Aurora"_s, 1234.56);
        Vessel wolf = f.addVessel(u"Sea <b>Wolf</b> / \"II\""_s, 88);
        wolf.type = QString();
        wolf.lengthFeet = 0;
        f.store->updateVessel(wolf);
        f.addVessel(u"Devovu Davuzoz"_s, 0);
        f.store->setSelectedVesselID(aurora.id);
        ManageVesselsView list(*f.store);
        list.show();
        QCoreApplication::processEvents();
        QVERIFY(list.grab().save(folder + u"/manage-vessels.png"_s));
        EditVesselView form(*f.store, aurora);
        form.show();
        QCoreApplication::processEvents();
        QVERIFY(form.grab().save(folder + u"/edit-vessel.png"_s));
        VesselSettingsView settings(*f.store);
        settings.resize(900, 640);
        settings.show();
        QCoreApplication::processEvents();
        QVERIFY(settings.grab().save(folder + u"/vessel-settings.png"_s));
        StoreFixture none;
        ManageVesselsView empty(*none.store);
        empty.show();
        QCoreApplication::processEvents();
        QVERIFY(empty.grab().save(folder + u"/manage-vessels-empty.png"_s));
    }
};

QTEST_MAIN(TestVesselsPictures)
#include "tst_vessels_pictures.moc"
