/*
 * Saves a vessel profile with a newly chosen photo and reads back the stored profile and the
 * attachment file, once with a writable folder and once with the folder blocked. Nobody is signed
 * in, so attachments lie under the user part "local".
 */
#include "store/VesselProfileSaving.h"

#include "StoreFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// A chosen vessel photo reaches its file before the stored profile names it; a write that fails
// is reported and leaves the profile with the photo it named before.
class TestVesselProfileSaving : public QObject {
    Q_OBJECT
private slots:
    void photoWrittenThenNamed()
    {
        StoreFixture f;
        VesselProfile profile(QUuid::createUuid());
        profile.mmsi = u"366123456"_s;
        profile.photoData = QByteArray("jpeg bytes");
        // An empty optional means success; a failure would come back as a text.
        QCOMPARE(VesselProfileSaving::save(*f.store, profile), std::nullopt);
        const VesselProfile stored = f.store->vesselProfile(profile.vesselID);
        const QString name = profile.vesselID.toString(QUuid::WithoutBraces).toLower() + u".jpg"_s;
        QCOMPARE(VesselProfileSaving::photoFileName(profile.vesselID), name);
        QCOMPARE(stored.photoPath, std::optional(name));
        // The stored profile carries only the file name; the bytes are in the attachment file read
        // below.
        QVERIFY(!stored.photoData);
        QCOMPARE(stored.mmsi, u"366123456"_s);
        QCOMPARE(f.files->loadAttachmentFile(name, u"vessel_photos"_s, u"local"_s), std::optional(QByteArray("jpeg bytes")));
    }

    void aFailedWriteIsReportedAndKeepsTheOldPhoto()
    {
        StoreFixture f;
        // The name must match the user part, otherwise the folder could be created and the write
        // would succeed.
        QFile blocker(f.folder.filePath(u"local"_s)); // a file where the user's folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"cannot create the attachment folder"_s));
        VesselProfile profile(QUuid::createUuid());
        profile.photoPath = u"before.jpg"_s;
        profile.photoData = QByteArray("new bytes");
        profile.homePort = u"Palma"_s;
        const std::optional<QString> failure = VesselProfileSaving::save(*f.store, profile);
        QVERIFY(failure);
        QVERIFY(!failure->isEmpty());
        const VesselProfile stored = f.store->vesselProfile(profile.vesselID);
        // The photo's failure does not stop the rest: the new home port is stored, while the path
        // stays "before.jpg" and the unsaved bytes are not kept in the stored profile.
        QCOMPARE(stored.photoPath, std::optional(u"before.jpg"_s));
        QVERIFY(!stored.photoData);
        QCOMPARE(stored.homePort, u"Palma"_s);
    }
};

QTEST_GUILESS_MAIN(TestVesselProfileSaving)
#include "tst_vessel_profile_saving.moc"
