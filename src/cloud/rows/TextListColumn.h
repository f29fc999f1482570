#pragma once

#include "cloud/rows/RowCoding.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// JSON text columns that hold a plain list (storage paths, linked record ids).
//
// Reading is lenient element by element: an element that is not a text (or, for ids, not a UUID)
// is dropped and the others are kept, so one damaged entry written by some other client never costs
// the whole list. A text that is not a JSON array at all reads as an empty list.
namespace TextListColumn {

// The column text of a list: a compact JSON array of texts. An empty list is "[]" so that a list
// cleared on this device also clears the stored column.
QString text(const QList<QString> &texts);
// The texts of a column; nothing when the column is missing or null.
QList<QString> read(const std::optional<QString> &columnText);
QList<QString> read(const QString &columnText);

// Linked ids as upper-case UUID texts, and back (lower-case texts are accepted).
QString idsText(const QList<QUuid> &ids);
QList<QUuid> readIds(const std::optional<QString> &columnText);

} // namespace TextListColumn
