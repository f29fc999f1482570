/*
 * Defines the trades and ties each to its stored text and its icon name through one table row. The
 * shared raw-enum functions find the table through the RawEnumTable specialisation, and icon()
 * takes its name from the same row.
 */
#pragma once

#include "model/RawEnum.h"

#include <QString>

// The trade of a work order or a punch-list item. The raw text is also the display text.
enum class WorkOrderTrade {
    hull,
    mechanical,
    electrical,
    paint,
    plumbing,
    rigging,
    interior,
    electronics,
    hvac,
    general
};

// Both texts are string literals, so a row owns nothing and the table can be built at compile
// time.
struct WorkOrderTradeRow {
    WorkOrderTrade value;
    const char *raw;
    const char *icon; // symbol name
};

// A new trade needs a row here as well as an enumerator. Changing a raw text makes stored records
// with the old one read back as general.
template <>
struct RawEnumTable<WorkOrderTrade> {
    static constexpr std::array rows {
        WorkOrderTradeRow {WorkOrderTrade::hull, "Hull", "ferry.fill"},
        WorkOrderTradeRow {WorkOrderTrade::mechanical, "Mechanical", "gearshape.fill"},
        WorkOrderTradeRow {WorkOrderTrade::electrical, "Electrical", "bolt.fill"},
        WorkOrderTradeRow {WorkOrderTrade::paint, "Paint", "paintbrush.fill"},
        WorkOrderTradeRow {WorkOrderTrade::plumbing, "Plumbing", "drop.fill"},
        WorkOrderTradeRow {WorkOrderTrade::rigging, "Rigging", "cable.connector"},
        WorkOrderTradeRow {WorkOrderTrade::interior, "Interior", "sofa.fill"},
        WorkOrderTradeRow {WorkOrderTrade::electronics, "Electronics", "antenna.radiowaves.left.and.right"},
        WorkOrderTradeRow {WorkOrderTrade::hvac, "HVAC", "thermometer.medium"},
        WorkOrderTradeRow {WorkOrderTrade::general, "General", "wrench.fill"},
    };
};

inline QString icon(WorkOrderTrade trade)
{
    return QString::fromUtf8(enumRow(trade).icon);
}
