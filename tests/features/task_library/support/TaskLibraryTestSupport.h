#pragma once

#include "model/MaintenanceTask.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <optional>

namespace TaskLibraryTest {

// A task of `vessel` with the fields the lists read.
inline MaintenanceTask task(const QUuid &vessel, const QString &title, TaskCategory category,
    std::optional<QDateTime> due = std::nullopt, std::optional<int> days = std::nullopt,
    std::optional<double> hours = std::nullopt, const QString &notes = {})
{
    MaintenanceTask t;
    t.vesselID = vessel;
    t.title = title;
    t.category = category;
    t.dueDate = due;
    t.recurringDays = days;
    t.recurringEngineHours = hours;
    t.notes = notes;
    return t;
}

// The number of pages of a PDF: pdfinfo's count when it is installed, else the page objects.
inline int pageCount(const QByteArray &pdf)
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (!pdfinfo.isEmpty()) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("doc.pdf"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(pdf);
            file.close();
            QProcess proc;
            proc.start(pdfinfo, {path});
            proc.waitForFinished(30000);
            const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
            const auto match = pages.match(QString::fromUtf8(proc.readAllStandardOutput()));
            if (match.hasMatch())
                return match.captured(1).toInt();
        }
    }
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// The first page rendered by pdftoppm at 72 dots per inch (one pixel per point); a null image
// when pdftoppm is not installed or failed.
inline QImage renderFirstPage(const QByteArray &pdf)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        return {};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(pdf);
    file.close();
    QProcess proc;
    proc.start(pdftoppm,
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), QStringLiteral("1"),
            QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), path,
            dir.filePath(QStringLiteral("page"))});
    proc.waitForFinished(60000);
    return QImage(dir.filePath(QStringLiteral("page.png")));
}

} // namespace TaskLibraryTest
