/*
 * Each call adds one finished "name=value" piece, so toString() only joins them; column and op go
 * in as given, only values are encoded.
 */
#include "cloud/RestQuery.h"

#include <QUrl>

RestQuery &RestQuery::filter(const QString &column, const QString &op, const QString &value)
{
    m_items.append(column + u'=' + op + u'.' + encodeValue(value));
    return *this;
}

RestQuery &RestQuery::order(const QString &ordering)
{
    // Commas and dots stay literal because they separate the columns and their directions.
    m_items.append(QStringLiteral("order=") + QString::fromLatin1(QUrl::toPercentEncoding(ordering, ",.")));
    return *this;
}

QString RestQuery::encodeValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
