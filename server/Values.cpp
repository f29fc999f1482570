#include "Values.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace Values {

std::optional<QString> canonicalUuid(const QString &text)
{
    static const QRegularExpression form(
        u"^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"_s);
    if (!form.match(text).hasMatch())
        return std::nullopt;
    return text.toLower();
}

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

std::optional<QDateTime> parseTimestamp(const QString &text)
{
    static const QRegularExpression form(
        u"^(\\d{4})-(\\d{2})-(\\d{2})(?:[T ](\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,]\\d+)?)?)?\\s*(Z|z|[+-]\\d{2}(?::?\\d{2})?)?$"_s);
    const auto m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0, 0);
    if (m.capturedLength(4) > 0) {
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.capturedLength(6) > 0 ? m.captured(6).toInt() : 0);
        if (!time.isValid())
            return std::nullopt;
    }
    int offsetSeconds = 0;
    const QString zone = m.captured(7);
    if (!zone.isEmpty() && zone != "Z"_L1 && zone != "z"_L1) {
        const int sign = zone.startsWith(u'-') ? -1 : 1;
        QString digits = zone.mid(1);
        digits.remove(u':');
        const int hours = digits.left(2).toInt();
        const int minutes = digits.size() >= 4 ? digits.mid(2, 2).toInt() : 0;
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offsetSeconds = sign * (hours * 3600 + minutes * 60);
    }
    QDateTime local(date, time, Qt::UTC);
    return local.addSecs(-offsetSeconds);
}

std::optional<QString> canonicalTimestamp(const QString &text)
{
    const auto moment = parseTimestamp(text);
    if (!moment)
        return std::nullopt;
    return formatTimestamp(*moment);
}

QString formatTimestamp(const QDateTime &moment)
{
    return moment.toUTC().toString(u"yyyy-MM-dd'T'HH:mm:ss'Z'"_s);
}

QString nowTimestamp()
{
    return formatTimestamp(QDateTime::currentDateTimeUtc());
}

} // namespace Values
