#pragma once

#include "features/reports/OutputTable.h"
#include "features/reports/ReportOutput.h"
#include "model/CrewMember.h"
#include "model/Vessel.h"
#include "model/VesselProfile.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The crew outputs of the reports centre: the roster (standard and with full demographics), the
// immigration list and the crew profiles (compact, and detailed with one or more pages per member).
// Each layout is a plain function over the members it writes, in the order given; the crew is
// never sorted. Dates go through the request's one date formatting.
namespace reports::crew {

// "Active" or "Inactive".
QString statusText(const CrewMember &member);
// "<expired> exp, <expiring> soon", also when both are 0.
QString certificateCounts(const CrewMember &member);

// Roster CSV: "Name,Role,Nationality,Phone,Email,Status,Embarked,Certs Expiring".
QStringList rosterCSV(const QList<CrewMember> &crew, const ReportRequest &request);
// Roster CSV with the 24 columns of the full demographics.
QStringList demographicsCSV(const QList<CrewMember> &crew, const ReportRequest &request);
QString demographicsCSVRow(const CrewMember &member, const ReportRequest &request);

// The vessel an immigration list is for: the export vessel and the first profile of it.
struct ImmigrationVessel {
    std::optional<Vessel> vessel;
    std::optional<VesselProfile> profile;
};
ImmigrationVessel immigrationVessel(
    const QList<Vessel> &vessels, const QList<VesselProfile> &profiles, const std::optional<QUuid> &vesselID);

// Immigration CSV: the vessel line, the header, one line per member.
QStringList immigrationCSV(const QList<CrewMember> &crew, const ImmigrationVessel &vessel, const ReportRequest &request);

// Profile CSVs: compact (5 columns) and detailed (13 columns).
QStringList compactProfilesCSV(const QList<CrewMember> &crew, const ReportRequest &request);
QStringList detailedProfilesCSV(const QList<CrewMember> &crew, const ReportRequest &request);

// Table PDFs. The vessel name completes the titles.
QStringList rosterRow(const CrewMember &member, const ReportRequest &request);
QStringList rosterDemographicsRow(const CrewMember &member, const ReportRequest &request);
QStringList immigrationRow(const CrewMember &member, const ReportRequest &request);
QStringList compactProfileRow(const CrewMember &member, const ReportRequest &request);
OutputTable rosterPDF(const QList<CrewMember> &crew, const ReportRequest &request);
OutputTable demographicsPDF(const QList<CrewMember> &crew, const ReportRequest &request);
OutputTable immigrationPDF(const QList<CrewMember> &crew, const ImmigrationVessel &vessel, const ReportRequest &request);
OutputTable compactProfilesPDF(const QList<CrewMember> &crew, const ReportRequest &request);

// The sections a detailed profile draws: every section when none is chosen, else the chosen ones,
// always in declaration order.
QList<CrewProfileSection> sectionsInOrder(const QSet<CrewProfileSection> &chosen);
// The (label, value) pairs of one section; an absent date gives an empty value.
QList<std::pair<QString, QString>> profileFields(
    const CrewMember &member, CrewProfileSection section, const ReportRequest &request);

} // namespace reports::crew
