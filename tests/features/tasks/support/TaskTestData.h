#pragma once

#include "model/MaintenanceTask.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QStringList>

// Small values the task screens' tests build again and again.
namespace TaskTestData {

// A JPEG of one flat colour: a photo as the photo panels store it.
inline QByteArray jpeg(const QColor &color, QSize size = {40, 30})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// The titles of the tasks, in order.
inline QStringList titles(const QList<MaintenanceTask> &tasks)
{
    QStringList out;
    for (const MaintenanceTask &t : tasks)
        out << t.title;
    return out;
}

} // namespace TaskTestData
