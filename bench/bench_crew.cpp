// The crew feature at fleet size: the crew screen's visible list, alerts and counts over 2,000
// members with 20 certificates each; a profile PDF followed by 20 attached 10-page PDFs; the
// crew list PDF of 2,000 members with their certificate rows.
// Reports the medians of a few runs; it never fails on time.
#include "BenchHeadless.h"
#include "BenchTiming.h"
#include "app/export/PDFTableExporter.h"
#include "features/crew/CrewExportSheet.h"
#include "features/crew/CrewProfileExport.h"
#include "features/crew/CrewRules.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// Expiry dates are set from the current time, so the share of expired certificates stays the same
// whenever this is run. Every seventh member, from the first on, is inactive.
QList<CrewMember> crew(int count, const QUuid &vessel)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<CrewMember> members;
    members.reserve(count);
    for (int i = 0; i < count; ++i) {
        CrewMember member(vessel, u"Crew"_s, u"Member %1"_s.arg(i), CrewRole(i % 13));
        member.isActive = i % 7 != 0;
        member.nationality = i % 2 ? u"GB"_s : u"FR"_s;
        for (int c = 0; c < 20; ++c) {
            CrewCertification cert;
            cert.type = CertificationType(c % 20);
            cert.issuingBody = u"MCA"_s;
            // Spreads the expiry from 200 days ago to 1,799 days ahead. Member 1 with certificate
            // 2 gives 37 + 106 = 143, less 200 is -57: expired 57 days ago.
            cert.expiryDate = now.addDays((i * 37 + c * 53) % 2000 - 200);
            member.certifications.append(cert);
        }
        members.append(std::move(member));
    }
    return members;
}

// Builds the document in memory, so that the same bytes can be written to every attachment file.
QByteArray tenPagePdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    for (int page = 0; page < 10; ++page) {
        // The writer already has its first page when painting begins, so a new one is started only
        // from the second on; otherwise the document would open with a blank page.
        if (page > 0)
            writer.newPage();
        painter.drawText(200, 200, u"Certificate page %1"_s.arg(page + 1));
        painter.drawRect(100, 100, 4000, 5000);
    }
    // The end of the PDF is written only when painting ends, so the buffer must not be read before
    // this.
    painter.end();
    return buffer.data();
}

} // namespace

int main(int argc, char **argv)
{
    useOffscreenUnlessAsked();
    QApplication app(argc, argv);
    const QUuid vessel = QUuid::createUuid();
    const QList<CrewMember> members = crew(2000, vessel);

    qsizetype shown = 0;
    const double list = medianMilliseconds(5, [&] {
        // A new counter for each run, so nothing it holds carries over to the next. The alerts and
        // the attention test below share it, as both need the day counts of certificates.
        CrewRules::DayCounter counter;
        const QList<CrewMember> visible = CrewRules::visibleCrew(members, vessel, true, u"eng"_s);
        const QList<CrewRules::CertificateAlert> alerts = CrewRules::certificateAlerts(members, vessel, &counter);
        const auto expired = std::count_if(alerts.cbegin(), alerts.cend(), [](const auto &a) { return a.days < 0; });
        qsizetype attention = 0;
        for (const CrewMember &member : visible)
            attention += CrewRules::needsAttention(member, counter) ? 1 : 0;
        // Adding up the three results puts each of them to use, and the sum is printed with the
        // time.
        shown = visible.size() + expired + attention;
    });
    std::printf("crew list, alerts and counts (2,000 members x 20 certificates): %.1f ms (target < 20 ms) [%lld]\n",
        list, static_cast<long long>(shown));
    // The parts are timed again one by one, to show where the time of the whole goes. The alerts
    // run here without a shared counter.
    const double listOnly = medianMilliseconds(5, [&] { shown = CrewRules::visibleCrew(members, vessel, true, u"eng"_s).size(); });
    const double alertsOnly = medianMilliseconds(5, [&] { shown = CrewRules::certificateAlerts(members, vessel).size(); });
    // Goes through all 40,000 certificates, those of inactive members too; one without a day count
    // adds 0.
    const double countsOnly = medianMilliseconds(5, [&] {
        CrewRules::DayCounter counter;
        qsizetype sum = 0;
        for (const CrewMember &member : members) {
            for (const CrewCertification &cert : member.certifications)
                sum += counter.days(cert).value_or(0);
        }
        shown = sum;
    });
    std::printf("  of which the list %.1f ms, the alerts %.1f ms (their day counts %.1f ms)\n", listOnly, alertsOnly,
        countsOnly);

    QTemporaryDir dir;
    // A copy, so the document paths set below do not reach the members used for the crew list. The
    // loop relies on crew giving each member 20 certificates.
    CrewMember profile = members.first();
    const QByteArray attachment = tenPagePdf();
    for (int i = 0; i < 20; ++i) {
        profile.certifications[i].documentPath = u"cert%1.pdf"_s.arg(i);
        // The file is closed at the end of each pass, which flushes its bytes before the
        // attachments are gathered.
        QFile file(dir.filePath(profile.certifications[i].documentPath));
        file.open(QIODevice::WriteOnly);
        file.write(attachment);
    }
    const QList<CrewProfileExport::Attachment> files = CrewProfileExport::attachments(profile, dir.path());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The attachments were gathered beforehand and are not part of this time. A returned value is
    // an error text, and an empty result means success.
    const double profilePdf = medianMilliseconds(3, [&] {
        if (const auto error = CrewProfileExport::writePDF(dir.filePath(u"profile.pdf"_s), profile, files, now))
            std::printf("profile PDF failed: %s\n", qPrintable(*error));
    });
    std::printf("profile PDF with 20 attached 10-page PDFs: %.0f ms (target < 3000 ms)\n", profilePdf);

    const CrewExportSheet::Options options;
    // The rows are built inside the timed part, so the figure covers laying out the certificate
    // rows as well as writing the file. The 2,000 in the subtitle has to follow the size of the
    // crew made above.
    const double listPdf = medianMilliseconds(3, [&] {
        QString error;
        if (!PDFTableExporter::exportTable(u"Crew List — Bench"_s, CrewExportSheet::pdfSubtitle(2000, options, now),
                CrewExportSheet::pdfColumns(options), CrewExportSheet::pdfRows(members, options),
                dir.filePath(u"list.pdf"_s), true, std::nullopt, &error))
            std::printf("crew list PDF failed: %s\n", qPrintable(error));
    });
    std::printf("crew list PDF of 2,000 members with certificate rows: %.0f ms (target < 5000 ms)\n", listPdf);
    return 0;
}
