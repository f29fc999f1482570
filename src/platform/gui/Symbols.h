#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

class QPainter;

// The symbol names the records and screens use ("ferry.fill", "calendar", ...) drawn with glyphs
// of the Material Design Icons font.
//
// One table maps every name to a glyph; views ask for a tinted pixmap, icon or painted glyph by
// name. A name missing from the table (or a machine without the icon font) still draws: a small
// outlined rounded square with the name's first letter, so a screen never shows a hole. It never
// throws and never fails a caller; an unknown name is logged once.
namespace Symbols {

// The glyph's code point for a name of the table; none for any other text (exact match).
std::optional<char32_t> codepoint(QStringView name);
bool contains(QStringView name);
// Every name of the table, in table order.
QStringList names();

// The icon font's family once it is loaded (it is loaded on first use); empty when the font file
// is not installed.
QString fontFamily();

// Paints the symbol into `rect` in `color`, the glyph as large as fits.
void paint(QPainter &painter, const QRectF &rect, QStringView name, const QColor &color);
// A square pixmap of `size` device-independent pixels.
QPixmap pixmap(QStringView name, int size, const QColor &color, qreal devicePixelRatio = 1.0);
QIcon icon(QStringView name, const QColor &color, int size = 16);

} // namespace Symbols
