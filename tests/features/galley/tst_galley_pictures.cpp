#include "app/support/Pictures.h"
#include "features/galley/PantryView.h"

#include <QDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Draws the galley's pantry page into the folder named by CORVANTA_PICTURES_DIR, for a person to
// look at; skipped when it is not set.
class TestGalleyPictures : public QObject {
    Q_OBJECT
private slots:
    void pictures()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        QDir().mkpath(folder);
        preparePictures();
        PantryView pantry;
        pantry.resize(900, 700);
        pantry.show();
        QCoreApplication::processEvents();
        QVERIFY(pantry.grab().save(folder + u"/pantry.png"_s));
    }
};

QTEST_MAIN(TestGalleyPictures)
#include "tst_galley_pictures.moc"
