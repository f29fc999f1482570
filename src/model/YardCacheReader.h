#pragma once

#include "model/YardPeriod.h"

#include <QByteArrayView>
#include <QList>

#include <optional>

// Reads the per-vessel yard cache straight from its bytes when it is in the form the cache
// writer gives it: every key of a record once, in any order, each with a value of its own type
// (optional values left out, never null), ids, dates and enumeration texts that read back, and
// nothing else. Such text gives exactly the records the general lenient reader gives, several
// times faster; for any other text (damage, another writer's keys, a null, a date in another
// form) it gives nothing, and the caller reads the text with the general reader, which decides
// what is kept and what takes its default.
//
// `texts`, when given, receives the bytes of each period as they stand in `json` (views into it),
// in the order read: text in the writer's form that reads back as that period, so it can be
// written again as it is while the period does not change.
namespace YardCacheReader {
std::optional<QList<YardPeriod>> read(QByteArrayView json, QList<QByteArrayView> *texts = nullptr);
}
