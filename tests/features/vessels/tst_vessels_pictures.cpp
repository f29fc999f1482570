/*
 * Renders the vessel screens with sample data and saves each as a PNG, then writes the profile as
 * a PDF. One fixture store feeds nearly all of them: the list, the edit form and an unfilled
 * profile are captured first, then a filled profile is stored and captured section by section. The
 * PDF comes after the profile screen has saved, because it reads the photo from the store. Apart
 * from successful saving, the test does not judge the pictures.
 */
#include "app/support/Pictures.h"
#include "features/vessels/EditVesselView.h"
#include "features/vessels/HistoryEventEditSheet.h"
#include "features/vessels/ManageVesselsView.h"
#include "features/vessels/OperatingHistorySection.h"
#include "features/vessels/VesselProfileExport.h"
#include "features/vessels/VesselProfileView.h"
#include "model/Clock.h"
#include "store/support/StoreFixture.h"

#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Draws the vessel list, the edit form, the profile's sections, timeline and event editor and the
// profile PDF into the folder named by CORVANTA_PICTURES_DIR, for a
// person to look at; skipped when it is not set.
class TestVesselsPictures : public QObject {
    Q_OBJECT
private slots:
    void pictures()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        // An unset variable and an empty one are treated alike.
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        QDir().mkpath(folder);
        preparePictures();
        StoreFixture f;
        const Vessel aurora = f.addVessel(u"Aurora"_s, 1234.56);
        // Markup, a slash and quotes in the name show whether the views draw it literally or
        // interpret it.
        Vessel wolf = f.addVessel(u"Sea <b>Wolf</b> / \"II\""_s, 88);
        // A vessel without type and length shows how a row looks when details are missing.
        wolf.type = QString();
        wolf.lengthFeet = 0;
        f.store->updateVessel(wolf);
        f.addVessel(u"Sea Breeze"_s, 0);
        // The profile screens take only the store, so the vessel to show is selected beforehand.
        f.store->setSelectedVesselID(aurora.id);
        ManageVesselsView list(*f.store);
        list.show();
        // Lets pending layout and paint events run, so the grab shows the finished view. The same
        // step precedes the other grabs.
        QCoreApplication::processEvents();
        QVERIFY(list.grab().save(folder + u"/manage-vessels.png"_s));
        EditVesselView form(*f.store, aurora);
        form.show();
        QCoreApplication::processEvents();
        QVERIFY(form.grab().save(folder + u"/edit-vessel.png"_s));
        // Captured before any profile data is stored, so this picture shows the screen unfilled.
        VesselSettingsView settings(*f.store);
        settings.resize(900, 640);
        settings.show();
        QCoreApplication::processEvents();
        QVERIFY(settings.grab().save(folder + u"/vessel-settings.png"_s));
        // A copy; nothing reaches the store until saveVesselProfile() below.
        VesselProfile profile = f.store->vesselProfile(aurora.id);
        profile.mmsi = u"366123456"_s;
        profile.homePort = u"Palma de Mallorca"_s;
        profile.builder = u"Sea <b>Wolf</b> / \"II\""_s;
        profile.loaFt = u"65.7"_s;
        profile.engineModel = u"C18 ACERT"_s;
        profile.engineSerialPort = u"P-1001"_s;
        profile.engineSerialStarboard = u"S-1002"_s;
        profile.gen1Make = u"Northern Lights"_s;
        QImage photo(QSize(1200, 700), QImage::Format_RGB32);
        QPainter paint(&photo);
        paint.fillRect(photo.rect(), QColor(40, 110, 170));
        paint.fillRect(QRect(0, 450, 1200, 250), QColor(20, 60, 100));
        paint.setBrush(Qt::white);
        paint.drawPolygon(QPolygon({QPoint(500, 430), QPoint(620, 120), QPoint(700, 430)}));
        // The painter has to let go of the image before the image is saved.
        paint.end();
        const QString photoPath = folder + u"/vessel-photo-source.png"_s;
        QVERIFY(photo.save(photoPath));
        // Noon in the application's own time zone keeps each event in the middle of its calendar
        // day.
        const auto eventAt = [](VesselHistoryEventType type, const QString &title, QDate day) {
            VesselHistoryEvent event;
            event.type = type;
            event.title = title;
            event.date = QDateTime(day, QTime(12, 0), Clock::timeZone());
            return event;
        };
        VesselHistoryEvent refit = eventAt(VesselHistoryEventType::refit, u"Full refit at Palma"_s, QDate(2023, 3, 5));
        // The line break and the leading equals sign test how multi-line and formula-like text is
        // shown.
        refit.description = u"Repaint, new teak decks and an overhaul of both main engines.\n=1+1 stays text."_s;
        refit.location = u"Palma, ES"_s;
        refit.contractor = u"STP Shipyard"_s;
        refit.cost = 12500;
        refit.currency = u"EUR"_s;
        // Deliberately not in date order (2004, 2023, 2021, 2022), so the picture shows the order
        // the timeline itself gives them.
        profile.operatingHistory = {eventAt(VesselHistoryEventType::launch, u"Launched"_s, QDate(2004, 6, 1)), refit,
            eventAt(VesselHistoryEventType::survey, u"Condition survey"_s, QDate(2021, 9, 20)),
            eventAt(VesselHistoryEventType::incident, u"Grounding / \"minor\""_s, QDate(2022, 7, 2))};
        // Stored before the screen below is built, so that it opens on the filled profile.
        f.store->saveVesselProfile(profile);
        f.store->setSelectedVesselID(aurora.id);
        VesselSettingsView filled(*f.store);
        filled.resize(1000, 760);
        filled.show();
        QVERIFY(filled.choosePhotoFile(photoPath));
        // The source was only needed for picking and would otherwise lie among the finished
        // pictures; the screen must manage without it from here on.
        QFile::remove(photoPath);
        // Each section with the last part of its file name, so main-engine becomes
        // vessel-profile-main-engine.png.
        const std::pair<ProfileSection, const char *> sections[] = {{ProfileSection::registration, "registration"},
            {ProfileSection::dimensions, "dimensions"}, {ProfileSection::capacities, "capacities"},
            {ProfileSection::engine, "main-engine"}, {ProfileSection::engineFilters, "engine-fluids"},
            {ProfileSection::generator1, "generator"}, {ProfileSection::hours, "hour-meters"},
            {ProfileSection::history, "history"}};
        for (const auto &[section, name] : sections) {
            filled.selectSection(section);
            QCoreApplication::processEvents();
            QVERIFY(filled.grab().save(folder + u"/vessel-profile-%1.png"_s.arg(QString::fromUtf8(name))));
        }
        // Writes the chosen photo to the store; storedPhoto() below looks for it there.
        filled.save();

        // Given an event, the sheet edits it; given none, as in the next one, it adds a new event.
        HistoryEventEditSheet sheet(refit);
        sheet.show();
        QCoreApplication::processEvents();
        QVERIFY(sheet.grab().save(folder + u"/history-event-edit.png"_s));
        HistoryEventEditSheet adding(std::nullopt);
        adding.show();
        QCoreApplication::processEvents();
        QVERIFY(adding.grab().save(folder + u"/history-event-add.png"_s));

        // A fresh profile has no events, which brings up the section's empty state.
        VesselProfile emptyProfile(QUuid::createUuid());
        OperatingHistorySection emptyHistory(emptyProfile);
        emptyHistory.resize(700, 300);
        emptyHistory.show();
        QCoreApplication::processEvents();
        QVERIFY(emptyHistory.grab().save(folder + u"/history-empty.png"_s));

        const Vessel stored = *f.store->selectedVessel();
        // Read again after save(): the earlier copy knows nothing of the photo.
        const VesselProfile saved = f.store->vesselProfile(aurora.id);
        QVERIFY(PDFTableExporter::exportTable(VesselProfileExport::pdfTitle(stored),
            VesselProfileExport::pdfSubtitle(stored, Clock::now()), VesselProfileExport::pdfColumns(),
            VesselProfileExport::pdfRows(VesselProfileExport::profileRows(saved, stored)),
            folder + u"/vessel-profile.pdf"_s, false,
            VesselProfileExport::storedPhoto(saved, stored, f.store->attachments(), f.store->currentStorageUserKey())));

        // A second store without vessels, for the list's empty state.
        StoreFixture none;
        ManageVesselsView empty(*none.store);
        empty.show();
        QCoreApplication::processEvents();
        QVERIFY(empty.grab().save(folder + u"/manage-vessels-empty.png"_s));
    }
};

QTEST_MAIN(TestVesselsPictures)
#include "tst_vessels_pictures.moc"
