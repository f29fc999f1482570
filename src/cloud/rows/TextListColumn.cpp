/*
 * Converts lists of texts or ids to a JSON array text and back; the id functions build on the text
 * ones.
 */
#include "cloud/rows/TextListColumn.h"

#include "model/JsonReader.h"

#include <QJsonArray>

namespace TextListColumn {

QString text(const QList<QString> &texts)
{
    return RowCoding::textArrayText(texts);
}

QList<QString> read(const QString &columnText)
{
    QList<QString> out;
    Result<QJsonValue> parsed = parseJSON(columnText.toUtf8());
    // The failed parse is tested first, because only a successful one has a value to ask for its
    // type.
    if (!parsed || !parsed->isArray())
        return out;
    for (const QJsonValue &element : parsed->toArray()) {
        if (element.isString())
            out.append(element.toString());
    }
    return out;
}

QList<QString> read(const std::optional<QString> &columnText)
{
    return columnText ? read(*columnText) : QList<QString>();
}

QString idsText(const QList<QUuid> &ids)
{
    QList<QString> texts;
    texts.reserve(ids.size());
    for (const QUuid &id : ids)
        texts.append(RowCoding::uuidText(id));
    return text(texts);
}

QList<QUuid> readIds(const std::optional<QString> &columnText)
{
    QList<QUuid> out;
    // Elements are dropped in two steps: from [5, "x", a valid UUID text], read drops 5, parseUuid
    // rejects "x", and one id remains.
    for (const QString &t : read(columnText)) {
        if (std::optional<QUuid> id = JsonValues::parseUuid(t))
            out.append(*id);
    }
    return out;
}

} // namespace TextListColumn
