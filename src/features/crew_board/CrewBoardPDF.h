#pragma once

#include "app/export/PDFTableExporter.h"
#include "model/CrewBoardPost.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// The crew board as a landscape table: type, department, priority, title, details, author and
// posting time of the listed posts, in board order.
namespace CrewBoardPDF {

inline const QString title = QStringLiteral("Crew Board");

// The seven columns, their widths scaled from 810 pt to the 720 pt between a landscape page's
// margins so that no column is cut off.
QList<PDFTableExporter::Column> columns();
QList<QStringList> rows(const QList<CrewBoardPost> &posts, const QLocale &locale = QLocale());
QString subtitle(const QDateTime &now, const QLocale &locale = QLocale());
// "CrewBoard-Dec 15, 2025.pdf" (before the save panel's safe-name rule).
QString proposedFileName(const QDate &today, const QLocale &locale = QLocale());
// "Dec 15, 2025, 9:41 AM" in the user's zone.
QString mediumDateTime(const QDateTime &moment, const QLocale &locale = QLocale());

} // namespace CrewBoardPDF
