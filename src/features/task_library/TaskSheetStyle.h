#pragma once

#include "app/ShellStyle.h"

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPushButton;
class QRectF;
class QToolButton;
class QWidget;

// The look the task library sheets share: platform colours as this desktop gives them, the
// prominent button, the tinted export menu button, the search field and the painting helpers of
// the table rows. Sizes are logical pixels, one per point of the layout.
namespace TaskSheetStyle {

QColor windowBackground();
QColor controlBackground();
QColor secondary();
QColor tertiary();
QColor primary();
// The platform's standard red, orange, green, blue and purple.
QColor systemRed();
QColor systemOrange();
QColor systemGreen();
QColor systemBlue();
QColor systemPurple();
using ShellStyle::withAlpha;

// A text label in the interface font.
using ShellStyle::label;
// A button filled with `tint`, white text; dimmed while disabled.
void makeProminent(QPushButton *button, const QColor &tint);
// A plain text field without a frame on a transparent background.
void makePlain(QLineEdit *field, qreal pixels);
// A borderless button showing only a symbol.
QToolButton *symbolButton(const QString &symbolName, qreal pixels, const QColor &color, QWidget *parent);
// The "Export" menu button: symbol and text in `color`, on `color` at 10 % with a faint outline.
QToolButton *exportMenuButton(const QColor &color, QWidget *parent);
// Fills the export menu with its three entries; the actions are named exportCSV, exportExcel and
// exportPDF.
void addExportEntries(QMenu *menu);

// Paints a text on one line, cut with "…" to `rect`'s width, aligned by `flags`.
void paintText(QPainter &p, const QRectF &rect, const QString &text, const QFont &font, const QColor &color,
    Qt::Alignment flags = Qt::AlignLeft | Qt::AlignVCenter);
// Paints a capsule or rounded chip of the text in `color` on `color` at 10 %.
void paintChip(
    QPainter &p, const QRectF &rect, const QString &text, const QFont &font, const QColor &color, double radius);

} // namespace TaskSheetStyle
