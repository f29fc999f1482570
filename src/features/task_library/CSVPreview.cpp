#include "features/task_library/CSVPreview.h"

#include "model/TaskCategory.h"
#include "store/AppViewModel.h"
#include "store/TaskCSVImport.h"
#include "store/CsvReader.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

qsizetype CSVPreview::validCount() const
{
    return std::count_if(rows.begin(), rows.end(), [](const CSVPreviewRow &row) { return row.valid; });
}

CSVPreview parseCSVPreview(const QString &text)
{
    CSVPreview preview;
    const TaskCSVText read = readTaskCSV(text);
    const CsvReader::Document &document = read.document;
    const QStringList &headers = read.headers;
    preview.problems = document.problems;
    if (document.rows.size() < 2)
        return preview;

    for (qsizetype r = 1; r < document.rows.size(); ++r) {
        const CsvReader::Row &source = document.rows[r];
        const bool blank = std::all_of(
            source.cells.begin(), source.cells.end(), [](const QString &cell) { return cell.trimmed().isEmpty(); });
        if (blank)
            continue;
        auto value = [&](const QString &key) { return csvColumnValue(key, source.cells, headers); };
        CSVPreviewRow row;
        row.line = source.line;
        row.title = value(u"title"_s);
        row.category = value(u"category"_s);
        row.triggerType = value(u"triggertype"_s).toLower();
        if (row.triggerType.isEmpty())
            row.triggerType = u"date"_s;
        row.recurringDays = value(u"recurringdays"_s);
        row.dueAtHours = value(u"dueathours"_s);
        row.recurringHours = value(u"recurringhours"_s);
        row.hourSource = value(u"hoursource"_s);
        row.notes = value(u"notes"_s);
        row.valid = !row.title.isEmpty();
        row.categoryKnown = fromRawValue<TaskCategory>(row.category).has_value();
        preview.rows.append(row);
    }
    return preview;
}
