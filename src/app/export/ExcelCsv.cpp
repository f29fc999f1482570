#include "app/export/ExcelCsv.h"

#include "model/Formatting.h"

#include <QRegularExpression>

QString excelCell(const QString &text)
{
    if (!text.isEmpty()) {
        const QChar first = text.front();
        if (first == u'=' || first == u'+' || first == u'-' || first == u'@')
            return u'\'' + text;
    }
    return text;
}

QChar excelSeparator(const QLocale &locale)
{
    return locale.decimalPoint() == QStringLiteral(",") ? QChar(u';') : QChar(u',');
}

QString excelNumber(const QString &number, const QLocale &locale)
{
    static const QRegularExpression plain(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    if (!plain.match(number).hasMatch())
        return number;
    QString written = number;
    written.replace(u'.', locale.decimalPoint());
    return written;
}

QString excelLine(const QStringList &cells, QChar separator)
{
    QStringList quoted;
    quoted.reserve(cells.size());
    for (const QString &cell : cells)
        quoted.append(Formatting::csvQuoted(excelCell(cell)));
    return quoted.join(separator);
}

QString byteOrderMark()
{
    return QString(QChar(0xFEFF));
}
