#pragma once

#include "model/GuestProfile.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

class QWidget;

// The one-guest "Guest Preferences" sheet for the crew: US Letter pages with the guest's identity,
// a banner for a severe allergy, the preference groups and the general notes; then, when a
// documents folder is given, each stored document file behind a separator page (PDFs page by
// page without re-drawing them, pictures on a page of their own).
//
// The layout works in PDF points with the origin at the lower-left corner and y growing upward;
// the drawing flips it in one place. A row or the notes that do not fit in the room left start a
// new page, and a block taller than a page goes on over further pages, so nothing is cut off.
// Pages use fixed print colours whatever the desktop's appearance. A damaged attached PDF keeps
// its separator page and the export goes on.
namespace GuestPreferencesPDF {

inline constexpr double pageWidth = 612;
inline constexpr double pageHeight = 792;
inline constexpr double margin = 48;
inline constexpr double top = pageHeight - margin; // 744
inline constexpr double bottomLimit = margin + 60; // 108: a block starts only at or above it

// One thing drawn on a page. `rect` is in page points with a lower-left origin: its y is the
// bottom edge.
struct Item {
    enum class Kind {
        text, // one line; the line box's lower-left corner at rect's
        wrapped, // text wrapped to rect's width, its first line at rect's top
        fill, // rect filled with `color`
        frame, // rect filled with `fill` and outlined in `color`
        badge, // rounded rect (radius 7) filled with `color`
        photo, // `image` stretched into rect, clipped to a rounded rect (radius 6), outlined in `color`
        picture, // `image` drawn into rect
    };
    Kind kind = Kind::text;
    QRectF rect;
    QString text;
    int size = 11;
    QFont::Weight weight = QFont::Normal;
    QColor color = Qt::black;
    QColor fill;
    QImage image;
};

struct Page {
    QList<Item> items;
    // The texts of the page's items, in drawing order (for tests and checks).
    QStringList texts() const;
};

// The preference pages of a guest, laid out; `photo` is the decoded photo when the guest has one.
QList<Page> layout(const GuestProfile &guest, const QString &vesselName, const QDateTime &now,
    const std::optional<QImage> &photo = std::nullopt);

// The page that announces an attached document, and a picture's own page.
Page separatorPage(const GuestDocument &document, const GuestProfile &guest);
Page picturePage(const QImage &picture);

// The height of a text wrapped to `width` in the PDF font, rounded up to a whole point.
double wrappedHeight(const QString &text, int size, QFont::Weight weight, double width);

// The pages drawn as one PDF; always at least one page.
QByteArray draw(const QList<Page> &pages);

// The whole document: the preference pages, then, with a documents folder, the guest's document
// files found there in stored order (archived ones too); a file that is missing or whose name is
// not a plain file name adds nothing.
QByteArray render(const GuestProfile &guest, const QString &vesselName,
    const std::optional<QString> &documentsFolder = std::nullopt, const QDateTime &now = QDateTime::currentDateTime());

// "Guest Preferences — <display name>.pdf", the name made safe for any file system.
QString proposedFileName(const GuestProfile &guest);

// Asks where to save and writes the document on a worker thread; a failed write is shown.
void exportPDF(QWidget *parent, const GuestProfile &guest, const QString &vesselName,
    const std::optional<QString> &documentsFolder = std::nullopt);

} // namespace GuestPreferencesPDF
