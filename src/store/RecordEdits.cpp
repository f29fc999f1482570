/*
 * Lays a form's changes over the stored record key by key, recursing into nested objects, and logs
 * records that could not be merged.
 */
#include "store/RecordEdits.h"

#include <QDebug>

namespace RecordEdits {

QJsonObject appliedFields(const QJsonObject &stored, const QJsonObject &opened, const QJsonObject &edited)
{
    QJsonObject result = stored;
    const auto take = [&](const QString &key) {
        const QJsonValue before = opened.value(key); // undefined when the opened record left it out
        const QJsonValue after = edited.value(key);
        // Opened {a:1}, edited {a:2}, stored {a:5, b:3} gives {a:2, b:3}: the edit wins on `a`,
        // `b` stays.
        if (before == after)
            return;
        const QJsonValue now = stored.value(key);
        // All three must be objects; if the stored one is gone, the edited object is written
        // whole.
        if (before.isObject() && after.isObject() && now.isObject())
            result.insert(key, appliedFields(now.toObject(), before.toObject(), after.toObject()));
        else if (after.isUndefined())
            result.remove(key);
        else
            result.insert(key, after);
    };
    for (auto it = edited.begin(); it != edited.end(); ++it)
        take(it.key());
    // Keys the edit removed are missing from `edited`, so the first loop never visits them.
    for (auto it = opened.begin(); it != opened.end(); ++it) {
        if (!edited.contains(it.key()))
            take(it.key());
    }
    return result;
}

void warnUnmerged(const QUuid &id)
{
    qWarning().noquote() << "⚠️ an edit could not be compared field by field; record"
                         << id.toString(QUuid::WithoutBraces) << "is saved as edited";
}

} // namespace RecordEdits
