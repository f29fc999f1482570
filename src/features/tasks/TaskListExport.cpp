#include "features/tasks/TaskListExport.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace TaskListExport {

QString proposedFileName(const QString &vesselName, const QString &reportTitle)
{
    return vesselName + u" – "_s + reportTitle + u".pdf"_s;
}

QString formatNote()
{
    return QStringList {
        u"Columns (header row required):"_s,
        u"  title, category, triggerType, recurringDays, dueAtHours, recurringHours, hourSource, notes"_s,
        QString(),
        u"triggerType values:  date  |  hours  |  both"_s,
        u"hourSource values:   Engine 1  |  Engine 2  |  Engine 3  |  Generator 1  |  Generator 2  |  Hydraulic"_s,
        u"category values:     Engine | Hull | Rigging | Electrical | Safety | Plumbing | Sails | Other"_s,
        QString(),
        u"Only title and category are required. All other columns are optional."_s,
    }
        .join(u'\n');
}

QString sampleCSV()
{
    return QStringList {
        u"title,category,triggerType,recurringDays,dueAtHours,recurringHours,hourSource,notes"_s,
        u"Engine oil change,Engine,hours,,,100,Engine 1,SAE 15W-40"_s,
        u"Bilge pump test,Safety,date,30,,,,Check auto and manual"_s,
        u"Impeller replacement,Engine,both,365,500,300,Engine 1,Carry spare"_s,
        u"Antifouling paint,Hull,date,365,,,,Haul out required"_s,
        u"Standing rigging check,Rigging,date,180,,,,Check swages and terminals"_s,
    }
        .join(u'\n');
}

} // namespace TaskListExport
