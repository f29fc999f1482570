#include "app/export/ExcelCsv.h"

#include "model/Formatting.h"

QString excelCell(const QString &text)
{
    if (!text.isEmpty()) {
        const QChar first = text.front();
        if (first == u'=' || first == u'+' || first == u'-' || first == u'@')
            return u'\'' + text;
    }
    return text;
}

QString excelLine(const QStringList &cells)
{
    QStringList safe;
    safe.reserve(cells.size());
    for (const QString &cell : cells)
        safe.append(excelCell(cell));
    return Formatting::csvLine(safe);
}

QString byteOrderMark()
{
    return QString(QChar(0xFEFF));
}
