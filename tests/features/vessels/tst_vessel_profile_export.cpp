#include "features/vessels/VesselProfileExport.h"

#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "platform/AttachmentStore.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

namespace {
Vessel aurora()
{
    Vessel vessel;
    vessel.id = QUuid::createUuid();
    vessel.name = u"Aurora"_s;
    vessel.type = u"Motor Yacht"_s;
    vessel.lengthFeet = 65.7;
    vessel.engineHours = 1234.56;
    return vessel;
}

QByteArray jpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}
} // namespace

class TestVesselProfileExport : public QObject {
    Q_OBJECT
private slots:
    void emptyProfileRows()
    {
        Vessel vessel = aurora();
        vessel.type.clear();
        const VesselProfile profile(vessel.id);
        const auto rows = VesselProfileExport::profileRows(profile, vessel);
        QCOMPARE(rows.size(), 126);
        qsizetype headings = 0;
        qsizetype dashes = 0;
        for (const auto &row : rows) {
            if (row.label.startsWith(u"— "_s) && row.label.endsWith(u" —"_s)) {
                ++headings;
                QCOMPARE(row.value, QString());
            } else if (row.value == u"—"_s) {
                ++dashes;
            }
        }
        QCOMPARE(headings, 10);
        QCOMPARE(dashes, 107); // the 106 profile fields and the notes
        QCOMPARE(rows.at(0), (VesselProfileExport::Row {u"— IDENTITY —"_s, QString()}));
        QCOMPARE(rows.at(1), (VesselProfileExport::Row {u"Vessel Name"_s, u"Aurora"_s}));
        QCOMPARE(rows.at(2), (VesselProfileExport::Row {u"Type"_s, QString()})); // as stored, no dash
        QCOMPARE(rows.at(3), (VesselProfileExport::Row {u"Length (ft)"_s, u"65.7"_s}));
        QCOMPARE(rows.at(5).label, u"— REGISTRATION —"_s);
        QCOMPARE(rows.at(rows.size() - 7).label, u"— HOUR METERS —"_s);
        QCOMPARE(rows.at(rows.size() - 6), (VesselProfileExport::Row {u"Engine Hours"_s, u"1234.56"_s}));
        QCOMPARE(rows.last(), (VesselProfileExport::Row {u"Hydraulic Hours"_s, u"0.0"_s}));
    }

    void fieldsLandInTheirRows()
    {
        const Vessel vessel = aurora();
        VesselProfile profile(vessel.id);
        profile.mmsi = u"366123456"_s;
        profile.gen2CoolantQty = u"  "_s; // blanks are exported as they are
        profile.engineSerialStarboard = u"S-3"_s;
        const auto rows = VesselProfileExport::profileRows(profile, vessel);
        QVERIFY(rows.contains(VesselProfileExport::Row {u"MMSI"_s, u"366123456"_s}));
        QVERIFY(rows.contains(VesselProfileExport::Row {u"Engine Serial (Stbd)"_s, u"S-3"_s}));
        // Generator 2's last row comes just before the hour meters.
        QCOMPARE(rows.at(rows.size() - 8), (VesselProfileExport::Row {u"Coolant Qty"_s, u"  "_s}));
    }

    void csvForms()
    {
        const Vessel vessel = aurora();
        VesselProfile profile(vessel.id);
        profile.construction = u"=1+1"_s;
        profile.rawWaterPump = u"24\" prop\nline two"_s;
        const auto rows = VesselProfileExport::profileRows(profile, vessel);

        const QString csv = VesselProfileExport::csv(rows);
        QVERIFY(csv.startsWith(u"Field,Value\n\"— IDENTITY —\",\"\"\n\"Vessel Name\",\"Aurora\"\n"_s));
        QVERIFY(!csv.endsWith(u'\n'));
        QVERIFY(csv.endsWith(u"\"Hydraulic Hours\",\"0.0\""_s));
        QVERIFY(csv.contains(u"\"Raw Water Pump\",\"24\"\" prop\nline two\""_s));
        QVERIFY(csv.contains(u"\"Construction\",\"=1+1\""_s)); // plain CSV stays as typed

        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); // a spreadsheet that splits at ","
        const QString excel = VesselProfileExport::excelCsv(rows);
        QVERIFY(excel.startsWith(u"\uFEFFField,Value\n\"— IDENTITY —\",\"\"\n"_s));
        QVERIFY(excel.toUtf8().startsWith("\xEF\xBB\xBF"));
        QVERIFY(!excel.endsWith(u'\n'));
        QVERIFY(excel.contains(u"\"Construction\",\"'=1+1\""_s));
        QVERIFY(excel.contains(u"\"Raw Water Pump\",\"24\"\" prop\nline two\""_s));

        // A spreadsheet set to German splits at ";" and reads the meters with a decimal comma.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString german = VesselProfileExport::excelCsv(rows);
        QLocale::setDefault(QLocale::system());
        QVERIFY(german.startsWith(u"\uFEFFField;Value\n\"— IDENTITY —\";\"\"\n"_s));
        QVERIFY2(german.contains(u"\"Engine Hours\";\"1234,56\""_s), qPrintable(german));
        QVERIFY(csv.contains(u"\"Engine Hours\",\"1234.56\""_s));
    }

    void pdfTexts()
    {
        Vessel vessel = aurora();
        vessel.name = u"M/Y Aurora"_s;
        QCOMPARE(VesselProfileExport::pdfTitle(vessel), u"Vessel Profile — M/Y Aurora"_s);
        const QString subtitle = VesselProfileExport::pdfSubtitle(vessel, QDateTime::currentDateTime());
        QVERIFY(subtitle.startsWith(u"Exported "_s));
        // The length as the profile's page row gives it ("65.7", "65,7").
        const QList<VesselProfileExport::Row> shown
            = VesselProfileExport::profileRows(VesselProfile(vessel.id), vessel, VesselProfileExport::Figures::shown);
        QCOMPARE(shown.at(3).label, u"Length (ft)"_s);
        QVERIFY(shown.at(3).value.startsWith(u"65"_s) && shown.at(3).value.endsWith(u"7"_s));
        QVERIFY2(subtitle.endsWith(u"  |  Motor Yacht  |  "_s + shown.at(3).value + u" ft"_s), qPrintable(subtitle));

        // Stamped with the user's date and time, not the UTC ones.
        const QDateTime now(QDate(2026, 6, 1), QTime(14, 5), Qt::UTC);
        const Clock::Override clock(now, QTimeZone(QByteArrayLiteral("Pacific/Auckland")));
        QVERIFY(VesselProfileExport::pdfSubtitle(vessel, now)
                    .startsWith(u"Exported "_s + Formatting::mediumDate(QDateTime(QDate(2026, 6, 2), QTime(2, 5))) + u' '
                        + LocaleFormat::timeText(QTime(2, 5)) + u"  |"_s));
        QCOMPARE(VesselProfileExport::proposedName(vessel, u" (Excel).csv"_s), u"M/Y Aurora Vessel Profile (Excel).csv"_s);
    }

    // The PDF carries the stored file, never a photo chosen and not yet saved, and none once removed.
    void storedPhotoOnly()
    {
        QTemporaryDir folder;
        FolderAttachmentStore files(folder.path());
        const Vessel vessel = aurora();
        VesselProfile profile(vessel.id);
        QVERIFY(!VesselProfileExport::storedPhoto(profile, vessel, files, u"local"_s));

        profile.photoData = jpeg(QSize(40, 30)); // chosen, not saved: no file yet
        QVERIFY(!VesselProfileExport::storedPhoto(profile, vessel, files, u"local"_s));

        const QString name = vessel.id.toString(QUuid::WithoutBraces).toLower() + u".jpg"_s;
        QVERIFY(files.writeAttachmentFile(name, u"vessel_photos"_s, u"local"_s, jpeg(QSize(80, 60))));
        const auto stored = VesselProfileExport::storedPhoto(profile, vessel, files, u"local"_s);
        QVERIFY(stored);
        QCOMPARE(stored->size(), QSize(80, 60));

        profile.photoData.reset();
        profile.photoPath.reset(); // removed on screen
        QVERIFY(!VesselProfileExport::storedPhoto(profile, vessel, files, u"local"_s));
    }

    void pdfOverPages()
    {
        QTemporaryDir folder;
        const Vessel vessel = aurora();
        const auto rows = VesselProfileExport::pdfRows(VesselProfileExport::profileRows(VesselProfile(vessel.id), vessel));
        const QString path = folder.filePath(u"profile.pdf"_s);
        QImage photo(QSize(400, 200), QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        QString error;
        QVERIFY(PDFTableExporter::exportTable(VesselProfileExport::pdfTitle(vessel),
            VesselProfileExport::pdfSubtitle(vessel, QDateTime::currentDateTime()), VesselProfileExport::pdfColumns(),
            rows, path, false, photo, &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const auto layout = PDFTableExporter::layout(rows.size(), false, true);
        QVERIFY(layout.pages.size() >= 3);
        QCOMPARE(layout.pageSize, QSizeF(612, 792));
        QVERIFY(QFile(path).size() > 0);
    }
};

QTEST_MAIN(TestVesselProfileExport)
#include "tst_vessel_profile_export.moc"
