/*
 * Gives each maintenance category its fixed text and symbol through one compile-time table. The
 * table is a specialisation of RawEnumTable, and lookups go from the enum value to its row and
 * then to the wanted column. Adding a category therefore takes both an enumerator and a row, at
 * the same place in the two lists.
 */
#pragma once

#include "model/RawEnum.h"

// The system or trade a maintenance task belongs to. The raw text is also the display text; the
// order below is the order of every category list and grouping.
enum class TaskCategory {
    // The three engines are categories of their own but share one symbol, so just the text tells
    // them apart.
    engine,
    engine2,
    engine3,
    generator,
    hull,
    rigging,
    sails,
    avIt,
    appliance,
    carpentry,
    cosmetic,
    electrical,
    electronicsNav,
    generalMechanical,
    hullMachinery,
    hvac,
    hydraulic,
    plumbing,
    safety,
    medical,
    upholsteryCanvas,
    dockLines,
    tenders,
    waterMaker,
    brightwork,
    bilge,
    fuel,
    other,
};

struct TaskCategoryRow {
    TaskCategory value;
    // Points to a string literal, which lives as long as the program, so rows own nothing and can
    // be constexpr.
    const char *raw;
    const char *icon; // symbol name
};

template <>
struct RawEnumTable<TaskCategory> {
    // The array takes its element type and length from the 28 rows, so no count needs changing
    // when one is added. The raw texts are all different, but symbols repeat: hull and
    // hullMachinery both use "ferry.fill", so a symbol cannot be turned back into a category.
    static constexpr std::array rows{
        TaskCategoryRow{TaskCategory::engine, "Engine", "engine.combustion.fill"},
        TaskCategoryRow{TaskCategory::engine2, "Engine 2", "engine.combustion.fill"},
        TaskCategoryRow{TaskCategory::engine3, "Engine 3", "engine.combustion.fill"},
        TaskCategoryRow{TaskCategory::generator, "Generator", "bolt.circle.fill"},
        TaskCategoryRow{TaskCategory::hull, "Hull", "ferry.fill"},
        TaskCategoryRow{TaskCategory::rigging, "Rigging", "arrow.up.and.down.and.arrow.left.and.right"},
        TaskCategoryRow{TaskCategory::sails, "Sails", "wind"},
        TaskCategoryRow{TaskCategory::avIt, "AV & IT", "tv.and.hifispeaker.fill"},
        TaskCategoryRow{TaskCategory::appliance, "Appliance", "washer.fill"},
        TaskCategoryRow{TaskCategory::carpentry, "Carpentry", "hammer.fill"},
        TaskCategoryRow{TaskCategory::cosmetic, "Cosmetic", "paintbrush.fill"},
        TaskCategoryRow{TaskCategory::electrical, "Electrical", "bolt.fill"},
        TaskCategoryRow{TaskCategory::electronicsNav, "Electronics & Navigation", "location.north.fill"},
        TaskCategoryRow{TaskCategory::generalMechanical, "General Mechanical", "wrench.and.screwdriver.fill"},
        TaskCategoryRow{TaskCategory::hullMachinery, "Hull & Machinery", "ferry.fill"},
        TaskCategoryRow{TaskCategory::hvac, "HVAC", "thermometer.medium"},
        TaskCategoryRow{TaskCategory::hydraulic, "Hydraulic", "arrow.up.and.down.circle.fill"},
        TaskCategoryRow{TaskCategory::plumbing, "Plumbing", "drop.fill"},
        TaskCategoryRow{TaskCategory::safety, "Safety", "shield.fill"},
        TaskCategoryRow{TaskCategory::medical, "Medical", "cross.circle.fill"},
        TaskCategoryRow{TaskCategory::upholsteryCanvas, "Upholstery & Canvas", "scissors"},
        TaskCategoryRow{TaskCategory::dockLines, "Dock Lines & Ground Tackle", "link"},
        TaskCategoryRow{TaskCategory::tenders, "Tenders & Inflatables", "sailboat.fill"},
        TaskCategoryRow{TaskCategory::waterMaker, "Water Maker", "humidity.fill"},
        TaskCategoryRow{TaskCategory::brightwork, "Brightwork", "sparkles"},
        TaskCategoryRow{TaskCategory::bilge, "Bilge Systems", "arrow.down.to.line"},
        TaskCategoryRow{TaskCategory::fuel, "Fuel System", "fuelpump.fill"},
        TaskCategoryRow{TaskCategory::other, "Other", "wrench.fill"},
    };
};

// The other model headers overload this name for their own enums. Scoped enums do not convert to
// one another, so the argument's type alone picks the right table.
inline QString icon(TaskCategory category)
{
    return QString::fromUtf8(enumRow(category).icon);
}
