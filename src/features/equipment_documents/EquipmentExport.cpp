#include "features/equipment_documents/EquipmentExport.h"

#include "app/export/ExcelCsv.h"
#include "app/export/ProposedName.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"

using namespace Qt::Literals::StringLiterals;

constexpr auto whole = PDFTableExporter::Fit::whole;

namespace EquipmentExport {

namespace {

const QStringList headerTitles {u"Component"_s, u"Make"_s, u"Model"_s, u"Serial Number"_s, u"System"_s, u"Critical"_s,
    u"Year Installed"_s, u"Location"_s, u"Notes"_s};

QString prefix(const QString &vesselName)
{
    return vesselName.isEmpty() ? u"Vessel"_s : vesselName;
}

} // namespace

QString csvText(const QList<EquipmentItem> &items)
{
    QStringList lines {EquipmentItem::csvHeader()};
    lines.reserve(items.size() + 1);
    for (const EquipmentItem &item : items)
        lines.append(item.csvRow());
    return lines.join(u'\n');
}

QString excelRow(const EquipmentItem &item)
{
    return excelLine({item.component, item.make, item.model, item.serialNumber, rawValue(item.system),
        item.isCritical ? u"Yes"_s : u"No"_s, item.yearInstalled, item.location, item.notes});
}

QString excelText(const QList<EquipmentItem> &items)
{
    QStringList lines {excelLine(headerTitles)};
    lines.reserve(items.size() + 1);
    for (const EquipmentItem &item : items)
        lines.append(excelRow(item));
    return byteOrderMark() + lines.join(u'\n');
}

QList<PDFTableExporter::Column> pdfColumns()
{
    return {{u"Component"_s, 150}, {u"Make"_s, 90}, {u"Model"_s, 90}, {u"Serial #"_s, 110, whole}, {u"System"_s, 110},
        {u"Critical"_s, 50}, {u"Location"_s, 112}};
}

QList<QStringList> pdfRows(const QList<EquipmentItem> &items)
{
    QList<QStringList> rows;
    rows.reserve(items.size());
    for (const EquipmentItem &item : items) {
        rows.append({item.component, item.make, item.model, item.serialNumber, rawValue(item.system),
            item.isCritical ? u"\u2691 Yes"_s : QString(), item.location});
    }
    return rows;
}

QString pdfTitle(const QString &vesselName)
{
    return u"Equipment Database — "_s + vesselName;
}

QString pdfSubtitle(qsizetype count, const QDateTime &now, const QLocale &locale)
{
    const QString when = Formatting::mediumDateShortTime(now, locale, Clock::timeZone());
    return u"Exported "_s + when + u"  ·  "_s + LocaleFormat::counted(count, u"item", {}, locale);
}

QString csvFileName(const QString &vesselName)
{
    return proposedFileName(prefix(vesselName) + u" Equipment.csv"_s);
}

QString excelFileName(const QString &vesselName)
{
    return proposedFileName(prefix(vesselName) + u" Equipment (Excel).csv"_s);
}

QString pdfFileName(const QString &vesselName)
{
    return proposedFileName(vesselName + u" Equipment.pdf"_s);
}

} // namespace EquipmentExport
