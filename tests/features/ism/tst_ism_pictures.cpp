/*
 * Builds a library and a log with varied sample records, then saves a picture of each ISM screen
 * and sheet and writes two PDFs. It checks little beyond the files being written, as the result is
 * meant to be judged by eye. One view is reused for all tabs, so each setTab() has to come before
 * its save. The sheets and PDFs reuse the same checks and records, which keeps the pictures
 * consistent with each other.
 */
#include "app/support/Pictures.h"
#include "features/ism/AddISMCheckView.h"
#include "features/ism/ISMCheckEditSheet.h"
#include "features/ism/ISMCompletionView.h"
#include "features/ism/ISMHistory.h"
#include "features/ism/ISMRecordDetailView.h"
#include "features/ism/ISMRecordPDF.h"
#include "features/ism/ISMValues.h"
#include "features/ism/ISMView.h"
#include "features/ism/support/ISMFixture.h"
#include "app/export/PDFTableExporter.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Draws the ISM screens and writes their PDFs into the folder named by CORVANTA_PICTURES_DIR for
// a person to look at; skipped when it is not set.
class TestIsmPictures : public QObject {
    Q_OBJECT
private slots:
    void pictures()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        QDir().mkpath(folder);
        preparePictures();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

        ISMFixture fx;
        QList<ISMCheckDefinition> checks = ISMCheckLibrary::builtInChecks();
        // Leaves one disabled check in the library; the loop below gives it no record.
        checks[3].isEnabled = false;
        ISMCheckDefinition custom = ISMFixture::check(u"Bilge Pump Test"_s, 45);
        custom.category = u"Safety Equipment"_s;
        custom.icon = u"drop.fill"_s;
        custom.notes = u"Both pumps, float switches and alarm"_s;
        checks.append(custom);
        fx.library.setChecks(checks);
        QList<ISMRecord> records;
        for (int i = 0; i < checks.size(); ++i) {
            // Disabled and on-demand checks get no record, and neither does every fourth one, so
            // that some scheduled checks have never been logged. The test for a positive interval
            // also keeps the divisor below above 20.
            if (!checks[i].isEnabled || checks[i].intervalDays <= 0 || i % 4 == 0)
                continue;
            // Spreads the ages from 0 days to 19 past the interval, so that some checks are
            // overdue: i = 5 with an interval of 30 gives 185 % 50 = 35 days ago, 5 days late.
            // Every fifth check, from index 1, has failed.
            ISMRecord r = fx.record(checks[i], (i * 37) % (checks[i].intervalDays + 20), i % 5 != 1);
            r.completedBy = i % 2 ? u"Anna Smith"_s : u"Bob Jones"_s;
            // Every third record has no notes, to show how an empty value looks.
            r.notes = i % 3 ? u"All crew mustered in 4 minutes, hoses charged."_s : QString();
            r.correctiveAction = r.passed ? QString() : u"Replace the cracked hose coupling"_s;
            // Matches the age above: a record 35 days old with an interval of 30 was due 5 days
            // before the fixture's day.
            r.nextDueDate = r.completedDate.addDays(checks[i].intervalDays);
            records << r;
        }
        fx.store->setIsmRecords(records);

        const auto save = [&](QWidget &widget, const QString &name) { saveShownPicture(widget, folder + u'/' + name); };
        ISMView view(*fx.store, fx.library);
        view.resize(1300, 900);
        // Saved before any setTab(), so this is the tab the view opens with.
        save(view, u"ism-schedule.png"_s);
        view.setTab(ISMView::Tab::log);
        save(view, u"ism-log.png"_s);
        view.setTab(ISMView::Tab::nonConformities);
        save(view, u"ism-non-conformities.png"_s);
        view.setTab(ISMView::Tab::history);
        save(view, u"ism-history.png"_s);
        view.setTab(ISMView::Tab::manage);
        save(view, u"ism-manage.png"_s);

        AddISMCheckView add(*fx.store, fx.library);
        add.selectDefinition(checks[0]);
        add.setPassed(false);
        save(add, u"ism-log-check.png"_s);
        ISMCompletionView complete(
            *fx.store, ISMValues::completionRecord(checks[1], fx.vessel.id, u"Anna"_s, fx.now));
        complete.setPassed(false);
        save(complete, u"ism-completion.png"_s);
        ISMCheckEditSheet editor(fx.library, custom);
        save(editor, u"ism-check-editor.png"_s);
        // A copy, so the stored log keeps its own values; value() gives a default record if the
        // list is empty.
        ISMRecord failed = records.value(0);
        // The detail shows its corrective card only for a failed check.
        failed.passed = false;
        failed.correctiveAction = u"Replace the cracked hose coupling"_s;
        failed.crewPresent = u"Anna Smith, Bob Jones, Carla Diaz"_s;
        failed.location = u"Muster station"_s;
        ISMRecordDetailView detail(*fx.store, failed);
        save(detail, u"ism-record-detail.png"_s);

        // A file that cannot be opened marks the test as failed but only leaves this lambda; the
        // test goes on to the table.
        const auto write = [&](const QString &name, const QByteArray &bytes) {
            QFile file(folder + u'/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        // 135 characters repeated 40 times, 5,400 in all, to make the note run over several pages.
        // It is set after the detail picture, which keeps the record's own note.
        failed.notes = QString(u"Debrief: the crew mustered quickly, but the forward hose coupling cracked under "
                                "pressure and the spare was stowed in the wrong locker. "_s)
                           .repeated(40);
        write(u"ism-record-long.pdf"_s, ISMRecordPDF::render(failed, u"Aurora"_s, fx.now));
        // The exporter takes ready texts: each row has its cells in the order of pdfColumns().
        QList<QStringList> rows;
        for (const ISMRecord &record : records)
            rows << ISMHistory::pdfRow(record);
        QVERIFY(PDFTableExporter::exportTable(u"ISM Safety Log — Aurora"_s, ISMHistory::pdfSubtitle(records),
            ISMHistory::pdfColumns(), rows, folder + u"/ism-log.pdf"_s, true, std::nullopt));
    }
};

QTEST_MAIN(TestIsmPictures)
#include "tst_ism_pictures.moc"
