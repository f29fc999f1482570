#pragma once

#include <QString>
#include <QStringList>

// Builds the query of a REST select in the PostgREST form ("account_id=eq.<id>&order=name.asc").
// Filter values are percent-encoded as they are put in, so a value holding "&", "#" or "%" stays
// one value instead of changing the query; the server decodes them.
class RestQuery {
public:
    // column=eq.<value>
    RestQuery &eq(const QString &column, const QString &value) { return filter(column, QStringLiteral("eq"), value); }
    // column=<op>.<value>
    RestQuery &filter(const QString &column, const QString &op, const QString &value);
    // order=<ordering>, e.g. "sort_order.asc,name.asc".
    RestQuery &order(const QString &ordering);

    QString toString() const { return m_items.join(u'&'); }
    bool isEmpty() const { return m_items.isEmpty(); }

    // Percent-encodes everything but letters, digits and "-._~".
    static QString encodeValue(const QString &value);

private:
    QStringList m_items;
};
