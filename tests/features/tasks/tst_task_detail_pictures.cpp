/*
 * One long test slot builds a store with a single vessel and a task carrying three generated
 * JPEGs, then walks one detail view through its states and saves a grab after each step. The steps
 * share that view, so their order decides what each picture shows. A second, photo-free view
 * covers the completed squawk, and the viewer pictures at the end use the photos the first view
 * has loaded.
 */
#include "store/support/StoreFixture.h"

#include "app/support/Pictures.h"

#include "features/tasks/PhotoFullscreenView.h"
#include "features/tasks/TaskDetailView.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Draws the task detail sheet (read and edit mode, with photos) and the photo viewer into the
// folder named by CORVANTA_PICTURES_DIR, for a person to look at; skipped when it is not set.
class TestTaskDetailPictures : public QObject {
    Q_OBJECT

    static QByteArray photo(const QColor &sky, const QColor &sea, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.fillRect(image.rect(), sky);
        // The sea starts three fifths down and is given the full height, so it runs past the
        // bottom edge and is clipped: at 800 x 600 it fills from y = 360.
        painter.fillRect(QRect(0, size.height() * 3 / 5, size.width(), size.height()), sea);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPoint(size.width() / 3, size.height() / 3), size.height() / 8, size.height() / 8);
        // Painting has to end before the image is encoded below.
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        return bytes;
    }

private slots:
    void pictures()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        QDir().mkpath(folder);
        preparePictures();
        // Set before any view exists, so the figures in the pictures do not follow the machine's
        // own locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        StoreFixture f;
        const Vessel vessel = f.addVessel(u"Sea Breeze"_s, 1000);
        f.store->setSelectedVesselID(vessel.id);

        MaintenanceTask task;
        task.vesselID = vessel.id;
        task.title = u"Raw water impeller replacement"_s;
        task.notes = u"Spare impeller and gasket in the engine room locker, port side."_s;
        task.category = TaskCategory::engine;
        task.triggerType = TriggerType::both;
        // The extra hour keeps the date more than five full days away while the test runs.
        task.dueDate = Clock::now().addSecs(5 * 86400 + 3600);
        task.recurringDays = 365;
        task.dueAtEngineHours = 1234.6;
        task.recurringEngineHours = 250;
        task.photoData = {photo(QColor(120, 170, 220), QColor(20, 70, 120), {800, 600}),
            photo(QColor(240, 190, 140), QColor(40, 60, 90), {600, 900}),
            photo(QColor(200, 200, 200), QColor(60, 90, 60), {1200, 500})};
        f.store->addTask(task);
        // Takes the task back as the store holds it; last() relies on addTask appending.
        task = f.store->tasks().last();

        TaskDetailView view(*f.store, task);
        view.show();
        // Waits only while a load is running: once it has finished, the signal would not come
        // again and the wait would time out.
        if (view.isLoadingPhotos()) {
            QSignalSpy loaded(&view, &TaskDetailView::photosLoaded);
            QVERIFY(loaded.wait(5000));
        }
        QTest::qWait(50);
        QVERIFY(view.grab().save(folder + u"/task-detail-read.png"_s));
        view.resize(600, 1100);
        QTest::qWait(50);
        QVERIFY(view.grab().save(folder + u"/task-detail-read-tall.png"_s));
        view.beginEditing();
        QTest::qWait(50);
        QVERIFY(view.grab().save(folder + u"/task-detail-edit.png"_s));
        view.beginEditing();
        view.cancelEditing();

        MaintenanceTask squawk = task;
        // A fresh id keeps this copy apart from the stored task; it is never added to the store.
        squawk.id = QUuid::createUuid();
        squawk.kind = TaskKind::deficiencySquawk;
        squawk.isCompleted = true;
        squawk.photoData.clear();
        squawk.photoPaths.clear();
        TaskDetailView completed(*f.store, squawk);
        completed.show();
        completed.beginEditing();
        QTest::qWait(50);
        QVERIFY(completed.grab().save(folder + u"/task-detail-edit-squawk.png"_s));
        completed.cancelEditing();
        QTest::qWait(50);
        QVERIFY(completed.grab().save(folder + u"/task-detail-completed.png"_s));

        // The middle of three photos has a neighbour on both sides, and showPrevious() then
        // reaches the first.
        view.openPhoto(1);
        QVERIFY(view.photoViewer());
        view.photoViewer()->show();
        QTest::qWait(50);
        QVERIFY(view.photoViewer()->grab().save(folder + u"/photo-viewer.png"_s));
        view.photoViewer()->showPrevious();
        QVERIFY(view.photoViewer()->grab().save(folder + u"/photo-viewer-first.png"_s));
        // Falls back to the bytes the view loaded when the stored task carries none itself.
        PhotoFullscreenView single({task.photoData.value(0, view.localTask().photoData.value(0))}, 0);
        single.show();
        QVERIFY(single.grab().save(folder + u"/photo-viewer-single.png"_s));
    }
};

QTEST_MAIN(TestTaskDetailPictures)
#include "tst_task_detail_pictures.moc"
