#pragma once

#include "model/ShipsLogEntry.h"

#include <QString>

#include <optional>

// How the ship's log writes its cells: figures in the user's locale.
namespace ShipsLogValues {

// The figure with `decimals` decimals as the user's locale writes it ("1.234,5" in German), then
// `suffix`; "—" when there is no value.
QString fixed(std::optional<double> value, int decimals, const QString &suffix = QString());
// A passage's distance, fuel or hours under way as every screen and page shows them
// (LocaleFormat::measure: the stored decimals, two at most), then `suffix`; "—" when there is none.
QString measure(std::optional<double> value, const QString &suffix = QString());
// A meter reading as every screen shows hours (LocaleFormat::hours), then `suffix`; "—" when
// there is none.
QString meter(std::optional<double> value, const QString &suffix = QString());
// The text, or "—" when it is empty.
QString orDash(const QString &text);

// A name a save panel may propose: "/", "\\", ":" and control characters become "-", and leading
// dots go. The text inside files is never changed this way.
QString safeFileName(const QString &name);

// The texts of the log's table cells, in column order.
QStringList cells(const ShipsLogEntry &entry);
QStringList columnTitles();

} // namespace ShipsLogValues
