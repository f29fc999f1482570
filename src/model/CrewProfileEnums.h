/*
 * Defines four sets of choices and ties each to a table with one row per case, holding the stored
 * text and the shown text. The display functions fetch a case's row through enumRow, and the JSON
 * code in CrewMember reads and writes these types as enumerations. A new case therefore needs its
 * row as well. Changing a raw text affects data already stored: the strict reader would reject the
 * old text and the lenient one would replace it with a fallback.
 */
#pragma once

#include "model/RawEnum.h"

#include <QString>
#include <QStringView>

// The choices of a crew member's extended profile. Each is stored by a raw text equal to its case
// name; the display texts and labels are what the crew screens, exports and reports show and are
// never read back.

enum class CrewMaritalStatus { unspecified, single, married, partnered, divorced, widowed, separated };

// The pointers refer to string literals, which live as long as the program, so rows can be
// constexpr and own nothing.
struct CrewMaritalStatusRow {
    CrewMaritalStatus value;
    const char *raw;
    const char *displayName;
};

template <>
struct RawEnumTable<CrewMaritalStatus> {
    // The array's length is deduced from the rows, so adding one needs no count to be changed.
    static constexpr std::array rows {
        CrewMaritalStatusRow {CrewMaritalStatus::unspecified, "unspecified", "—"},
        CrewMaritalStatusRow {CrewMaritalStatus::single, "single", "Single"},
        CrewMaritalStatusRow {CrewMaritalStatus::married, "married", "Married"},
        CrewMaritalStatusRow {CrewMaritalStatus::partnered, "partnered", "Partnered"},
        CrewMaritalStatusRow {CrewMaritalStatus::divorced, "divorced", "Divorced"},
        CrewMaritalStatusRow {CrewMaritalStatus::widowed, "widowed", "Widowed"},
        CrewMaritalStatusRow {CrewMaritalStatus::separated, "separated", "Separated"},
    };
};

// "—" for unspecified (the member's detail leaves that line out).
inline QString displayName(CrewMaritalStatus status)
{
    // The dash for `unspecified` is three bytes in UTF-8; reading them as Latin-1 would show three
    // wrong characters.
    return QString::fromUtf8(enumRow(status).displayName);
}

// `other` is both a new member's value and the fallback for an unreadable one. `ein` is never
// proposed by defaultTaxIDTypeForCountry, so it has to be chosen explicitly.
enum class CrewTaxIDType { ssn, ein, nin, sin, tin, pps, tfn, ird, cpf, rfc, other };

struct CrewTaxIDTypeRow {
    CrewTaxIDType value;
    const char *raw;
    // Shown text only, and it may differ from the raw text by more than case: "pps" is stored,
    // "PPS Number" is shown.
    const char *label;
};

template <>
struct RawEnumTable<CrewTaxIDType> {
    static constexpr std::array rows {
        CrewTaxIDTypeRow {CrewTaxIDType::ssn, "ssn", "SSN"},
        CrewTaxIDTypeRow {CrewTaxIDType::ein, "ein", "EIN"},
        CrewTaxIDTypeRow {CrewTaxIDType::nin, "nin", "NIN"},
        CrewTaxIDTypeRow {CrewTaxIDType::sin, "sin", "SIN"},
        CrewTaxIDTypeRow {CrewTaxIDType::tin, "tin", "TIN"},
        CrewTaxIDTypeRow {CrewTaxIDType::pps, "pps", "PPS Number"},
        CrewTaxIDTypeRow {CrewTaxIDType::tfn, "tfn", "TFN"},
        CrewTaxIDTypeRow {CrewTaxIDType::ird, "ird", "IRD Number"},
        CrewTaxIDTypeRow {CrewTaxIDType::cpf, "cpf", "CPF"},
        CrewTaxIDTypeRow {CrewTaxIDType::rfc, "rfc", "RFC"},
        CrewTaxIDTypeRow {CrewTaxIDType::other, "other", "Tax ID"},
    };
};

// Shares its name with the overload for CrewEmploymentType; the argument's type selects the table.
inline QString label(CrewTaxIDType type)
{
    return QString::fromUtf8(enumRow(type).label);
}

// The tax identification type proposed for a country of tax residence given as a code ("US",
// "GB", "DE", ...): the text is upper-cased but not trimmed; anything unknown gives `other`.
CrewTaxIDType defaultTaxIDTypeForCountry(QStringView country);

// The case `dayRate` is a kind of employment, separate from the amount CrewMember::dayRate;
// setting one does not set the other.
enum class CrewEmploymentType { fullTime, partTime, dayRate, freelance, seasonal, contractor };

struct CrewEmploymentTypeRow {
    CrewEmploymentType value;
    const char *raw;
    const char *label;
};

template <>
struct RawEnumTable<CrewEmploymentType> {
    // The raw texts are camel case and the labels are not, so a label such as "Full-time" cannot
    // be used to find a row by its raw text.
    static constexpr std::array rows {
        CrewEmploymentTypeRow {CrewEmploymentType::fullTime, "fullTime", "Full-time"},
        CrewEmploymentTypeRow {CrewEmploymentType::partTime, "partTime", "Part-time"},
        CrewEmploymentTypeRow {CrewEmploymentType::dayRate, "dayRate", "Day rate"},
        CrewEmploymentTypeRow {CrewEmploymentType::freelance, "freelance", "Freelance"},
        CrewEmploymentTypeRow {CrewEmploymentType::seasonal, "seasonal", "Seasonal"},
        CrewEmploymentTypeRow {CrewEmploymentType::contractor, "contractor", "Contractor"},
    };
};

inline QString label(CrewEmploymentType type)
{
    return QString::fromUtf8(enumRow(type).label);
}

// CrewMember holds this next to isActive and separationDate as independent fields. In a lenient
// read an unknown status becomes `active`.
enum class CrewEmploymentStatus { active, onLeave, suspended, terminated, retired };

struct CrewEmploymentStatusRow {
    CrewEmploymentStatus value;
    const char *raw;
    const char *displayName;
};

template <>
struct RawEnumTable<CrewEmploymentStatus> {
    static constexpr std::array rows {
        CrewEmploymentStatusRow {CrewEmploymentStatus::active, "active", "Active"},
        CrewEmploymentStatusRow {CrewEmploymentStatus::onLeave, "onLeave", "On leave"},
        CrewEmploymentStatusRow {CrewEmploymentStatus::suspended, "suspended", "Suspended"},
        CrewEmploymentStatusRow {CrewEmploymentStatus::terminated, "terminated", "Terminated"},
        CrewEmploymentStatusRow {CrewEmploymentStatus::retired, "retired", "Retired"},
    };
};

inline QString displayName(CrewEmploymentStatus status)
{
    return QString::fromUtf8(enumRow(status).displayName);
}
