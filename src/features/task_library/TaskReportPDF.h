#pragma once

#include "model/HourSource.h"
#include "model/MaintenanceTask.h"
#include "model/TaskCategory.h"
#include "model/TaskDueStatus.h"
#include "model/Vessel.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QPainter;

// The task list report of the maintenance screen: one vessel's tasks grouped by category on US
// Letter portrait pages, with trigger, due point, meter and due status, built wholly in memory.
//
// It writes no file: the caller chooses where the document goes and writes it with writeTo(),
// which reports a failed write instead of pretending it worked.
struct TaskReportDocument {
    QByteArray data; // the finished PDF; empty when it could not be made
    int pageCount = 0;
    QString error; // why the document could not be made

    bool isValid() const { return !data.isEmpty(); }
    // Replaces the file at `path` atomically; the reason when the document is not valid or the
    // file could not be written.
    [[nodiscard]] std::optional<QString> writeTo(const QString &path) const;
};

// Builds the report of `tasks` (in the given order within each category) for `vessel`; `hours`
// gives the current reading of a meter, by which hour targets are judged.
TaskReportDocument drawTaskReportPDF(
    const Vessel &vessel, QList<MaintenanceTask> tasks, QString title, std::function<double(HourSource)> hours);

// The status word of the report and its colour: "Overdue" red, "Due soon" orange, "On track"
// green (also for tasks not yet due), "Done" grey.
std::pair<QString, QColor> taskReportStatusStyle(TaskDueStatus status);

// The tasks by category, each list in input order; categories without tasks have no entry and
// the keys run in category order.
QMap<TaskCategory, QList<MaintenanceTask>> groupTasksByCategory(const QList<MaintenanceTask> &tasks);

// The page footer "<vessel> · <title> · Page n" at the foot of the current page; it ends the page
// and counts it.
void drawTaskReportFooter(QPainter &painter, const Vessel &vessel, const QString &title, int &pageCounter);
