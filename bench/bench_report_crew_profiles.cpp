// The reports centre's detailed crew profiles at a large crew: 200 members with every section,
// long values that must be cut and 20 certificates each, drawn page by page into one PDF; and the
// yard budget PDF of 50 periods with 40 work orders each.
// Reports the medians of a few runs; it never fails on time.
#include "BenchHeadless.h"
#include "BenchTiming.h"
#include "features/reports/CrewOutputs.h"
#include "features/reports/CrewProfileDocument.h"
#include "features/reports/YardOutputs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

namespace {

QList<CrewMember> makeCrew(int count, const QUuid &vessel)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<CrewMember> members;
    members.reserve(count);
    for (int i = 0; i < count; ++i) {
        CrewMember m(vessel, u"Crew"_s, u"Member %1"_s.arg(i), CrewRole(i % 13));
        m.nationality = u"United Kingdom of Great Britain and Northern Ireland"_s;
        m.phone = u"+44 7700 900%1"_s.arg(i);
        m.email = u"crew.member.%1@example-yacht-management.com"_s.arg(i);
        m.emergencyName = u"Next of kin %1"_s.arg(i);
        m.dateOfBirth = now.addYears(-30 - i % 20);
        m.passportNumber = u"P%1"_s.arg(100000 + i);
        m.notes = u"Prefers night watches; speaks French, Spanish and Italian; allergic to shellfish. "_s.repeated(4);
        for (int c = 0; c < 20; ++c) {
            CrewCertification cert;
            cert.type = CertificationType(c % 20);
            cert.expiryDate = now.addDays((i * 37 + c * 53) % 2000 - 200);
            m.certifications.append(cert);
        }
        members.append(std::move(m));
    }
    return members;
}

} // namespace

int main(int argc, char **argv)
{
    useOffscreenUnlessAsked();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ReportRequest request;
    request.report = ReportType::crewReport;
    request.format = ExportFormat::pdf;
    request.vesselName = u"Bench"_s;
    request.exportDate = QDateTime::currentDateTime();

    const QList<CrewMember> members = makeCrew(200, QUuid::createUuid());
    const double profiles = medianMilliseconds(3, [&] {
        if (const auto error = CrewProfileDocument::write(
                members, allCrewProfileSections(), request, dir.filePath(u"profiles.pdf"_s)))
            std::printf("detailed profiles failed: %s\n", qPrintable(*error));
    });
    std::printf("detailed crew profiles of 200 members, every section: %.0f ms (target < 2000 ms)\n", profiles);

    QList<YardPeriod> periods;
    for (int p = 0; p < 50; ++p) {
        YardPeriod period;
        period.name = u"Period %1"_s.arg(p);
        for (int w = 0; w < 40; ++w) {
            WorkOrder order;
            order.title = u"Work order %1"_s.arg(w);
            order.quotedCost = 1000.0 * w;
            order.currency = w % 3 ? u"USD"_s : u"EUR"_s;
            period.workOrders.append(order);
        }
        periods.append(period);
    }
    request.report = ReportType::yardBudget;
    const double budget = medianMilliseconds(3, [&] {
        if (const auto error = yard::budgetPDF(periods, request).writer()(dir.filePath(u"budget.pdf"_s)))
            std::printf("budget PDF failed: %s\n", qPrintable(*error));
    });
    std::printf("yard budget PDF of 2,000 work orders in two currencies: %.0f ms\n", budget);
    return 0;
}
