/*
 * Ties each export format to its raw name, caption and symbol in one constant table, which the two
 * lookup functions read through enumRow.
 */
#pragma once

#include "model/RawEnum.h"

#include <QString>

// The file format an export screen writes; the export sheet only shows it.
enum class ExportFormat { csv, excel, pdf };

struct ExportFormatRow {
    ExportFormat value;
    const char *raw;
    const char *caption;
    const char *symbol;
};

// A new enum value needs a row here, or caption and symbol have nothing to find for it.
template <>
struct RawEnumTable<ExportFormat> {
    static constexpr std::array rows {
        ExportFormatRow {ExportFormat::csv, "csv", "CSV", "tablecells"},
        ExportFormatRow {ExportFormat::excel, "excel", "Excel-compatible CSV", "tablecells"},
        ExportFormatRow {ExportFormat::pdf, "pdf", "PDF", "doc.richtext"},
    };
};

inline QString caption(ExportFormat format)
{
    return QString::fromUtf8(enumRow(format).caption);
}

inline QString symbol(ExportFormat format)
{
    return QString::fromUtf8(enumRow(format).symbol);
}
