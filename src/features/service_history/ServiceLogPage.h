#pragma once

#include "model/EquipmentItem.h"
#include "model/ServiceLog.h"

#include <QString>

#include <optional>

class QPagedPaintDevice;

// One service record printed on US-Letter portrait pages: the title block, the task, the three
// values, the parts, the equipment serviced and the technician's notes. Values wrap at the right
// margin and the notes run on to further pages, so nothing is cut off. Print colours are fixed:
// black and greys on white.
class ServiceLogPage {
public:
    struct Content {
        ServiceLog log;
        QString vesselName;
        std::optional<EquipmentItem> equipment;
        QString costText;
        QString exportStamp; // "Dec 17, 2026, 8:05 AM"
    };

    static constexpr double pageWidth = 612;
    static constexpr double pageHeight = 792;
    static constexpr double margin = 50;

    // Draws the record on `device` (set to 72 dots per inch, Letter); returns the pages used.
    static int paint(const Content &content, QPagedPaintDevice &device);
    // Writes the PDF to `path`, replacing any file there; the reason when it could not.
    [[nodiscard]] static std::optional<QString> write(const Content &content, const QString &path);
    // The PDF bytes and their page count (tests and the benchmark).
    static QByteArray render(const Content &content, int *pageCount = nullptr);
};
