/*
 * Ties each fixed check type to its title, symbol name and category through one table, so the
 * three texts of a type sit side by side in one row. The inline functions at the end look up the
 * row of a type and return one column as a QString. ISMRecord calls them when a record's own
 * copied text is empty.
 */
#pragma once

#include "model/RawEnum.h"

#include <QString>

// The fixed check types of records logged before the check library existed. Such records carry no
// copied title, category or symbol, so their display falls back to this table. The raw text is
// also the display title.
enum class ISMCheckTypeLegacy {
    fireDrill,
    abandonShipDrill,
    manOverboardDrill,
    floodingDrill,
    securityDrill,
    lifeRaftInspection,
    fireEquipmentCheck,
    navigationEquipment,
    // The shown title is not always the case name in words: this one reads "EPIRB / SART Test",
    // and sewagePollution reads "Pollution Prevention Check".
    epirb,
    firstAidKit,
    safetyBriefing,
    internalAudit,
    nonConformity,
    riskAssessment,
    emergencyContact,
    sewagePollution,
    // The one type whose table title a record can replace with its own customTitle.
    customCheck,
};

// Rows are filled by position, and the last three members have the same type. Swapping symbol and
// category in a row would therefore compile and simply show the wrong text.
struct ISMCheckTypeLegacyRow {
    ISMCheckTypeLegacy value;
    const char *raw;
    const char *icon; // symbol name
    // Plain text rather than an enumeration, so types belong together only if their spelling
    // matches exactly, as the five rows with "Drills" do.
    const char *category;
};

template <>
struct RawEnumTable<ISMCheckTypeLegacy> {
    // The array takes its length from the rows, so adding one needs no count to be changed. Every
    // row names its type because the element type is deduced from them.
    static constexpr std::array rows {
        ISMCheckTypeLegacyRow {ISMCheckTypeLegacy::fireDrill, "Fire Drill", "flame.fill", "Drills"},
        ISMCheckTypeLegacyRow {ISMCheckTypeLegacy::abandonShipDrill, "Abandon Ship Drill", "lifepreserver", "Drills"},
        ISMCheckTypeLegacyRow {
            ISMCheckTypeLegacy::manOverboardDrill, "Man Overboard Drill", "person.fill.questionmark", "Drills"},
        ISMCheckTypeLegacyRow {
            ISMCheckTypeLegacy::floodingDrill, "Flooding / Damage Control Drill", "drop.fill", "Drills"},
        ISMCheckTypeLegacyRow {ISMCheckTypeLegacy::securityDrill, "Security Drill", "lock.shield.fill", "Drills"},
        ISMCheckTypeLegacyRow {
            ISMCheckTypeLegacy::lifeRaftInspection, "Life Raft Inspection", "ferry.fill", "Safety Equipment"},
        ISMCheckTypeLegacyRow {ISMCheckTypeLegacy::fireEquipmentCheck, "Fire Fighting Equipment Check",
            "flame.circle.fill", "Safety Equipment"},
        ISMCheckTypeLegacyRow {
            ISMCheckTypeLegacy::navigationEquipment, "Navigation Equipment Check", "location.north.fill", "Navigation"},
        ISMCheckTypeLegacyRow {
            ISMCheckTypeLegacy::epirb, "EPIRB / SART Test", "dot.radiowaves.left.and.right", "Safety Equipment"},
        ISMCheckTypeLegacyRow {
            ISMCheckTypeLegacy::firstAidKit, "First Aid Kit Inspection", "cross.circle.fill", "Safety Equipment"},
        ISMCheckTypeLegacyRow {
            ISMCheckTypeLegacy::safetyBriefing, "Safety Briefing (New Crew)", "person.2.fill", "Personnel"},
        ISMCheckTypeLegacyRow {
            ISMCheckTypeLegacy::internalAudit, "Internal ISM Audit", "doc.text.magnifyingglass", "Audit & Compliance"},
        ISMCheckTypeLegacyRow {ISMCheckTypeLegacy::nonConformity, "Non-Conformity Report",
            "exclamationmark.triangle.fill", "Audit & Compliance"},
        ISMCheckTypeLegacyRow {
            ISMCheckTypeLegacy::riskAssessment, "Risk Assessment", "shield.lefthalf.filled", "Audit & Compliance"},
        ISMCheckTypeLegacyRow {
            ISMCheckTypeLegacy::emergencyContact, "Emergency Contact List Update", "phone.fill", "Personnel"},
        ISMCheckTypeLegacyRow {
            ISMCheckTypeLegacy::sewagePollution, "Pollution Prevention Check", "leaf.fill", "Environmental"},
        ISMCheckTypeLegacyRow {ISMCheckTypeLegacy::customCheck, "Custom Check", "checkmark.seal.fill", "Other"},
    };
};

// Returns the raw column, so floodingDrill gives "Flooding / Damage Control Drill".
inline QString displayName(ISMCheckTypeLegacy type)
{
    return QString::fromUtf8(enumRow(type).raw);
}

inline QString icon(ISMCheckTypeLegacy type)
{
    return QString::fromUtf8(enumRow(type).icon);
}

inline QString category(ISMCheckTypeLegacy type)
{
    return QString::fromUtf8(enumRow(type).category);
}
