#include "app/export/ExcelCsv.h"

#include "model/Formatting.h"

#include <QRegularExpression>

namespace {

// The regions whose list separator is ";" although numbers there are written with a point. Every
// other region follows its decimal: ";" beside a decimal comma (a "," between fields would split
// the numbers), "," beside a point.
struct SemicolonRegion {
    QLocale::Territory territory;
    ExcelRegion region;
};
constexpr SemicolonRegion semicolonRegions[] = {
    {QLocale::Switzerland, {u';', u'.'}},
    {QLocale::Liechtenstein, {u';', u'.'}},
};
constexpr ExcelRegion decimalComma {u';', u','};
constexpr ExcelRegion decimalPoint {u',', u'.'};

} // namespace

ExcelRegion excelRegion(const QLocale &locale)
{
    for (const SemicolonRegion &row : semicolonRegions) {
        if (locale.territory() == row.territory)
            return row.region;
    }
    return locale.decimalPoint() == QStringLiteral(",") ? decimalComma : decimalPoint;
}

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
    return excelRegion(locale).separator;
}

QString excelNumber(const QString &number, const QLocale &locale)
{
    static const QRegularExpression plain(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    if (!plain.match(number).hasMatch())
        return number;
    QString written = number;
    written.replace(u'.', excelRegion(locale).decimal);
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
