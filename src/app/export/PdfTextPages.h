#pragma once

#include "app/export/PdfGlyphs.h"

class QColor;
class QFont;
class QPainter;
class QPdfWriter;
class QString;

// Writes a document's text from the top of the page down: single lines, and texts wrapped to a
// width (at word boundaries, anywhere within a word wider than it) line by line, going on to a new
// page of the same size where a line would pass the bottom margin. Emoji are drawn as pictures.
class PdfTextPages {
public:
    // Pages `pageHeight` points high with `margin` points at the top and the bottom.
    PdfTextPages(QPdfWriter &writer, QPainter &painter, double pageHeight, double margin);

    // One line, unwrapped, its line box starting at `top`.
    void line(const QString &text, const QFont &font, const QColor &color, double x, double top);
    // `text` wrapped to `width` from `x`, its first line box starting at `top`, `spacing` added under
    // each line. Returns the y under the last line, on the page it ended on.
    double wrapped(const QString &text, const QFont &font, const QColor &color, double x, double top, double width,
        double spacing = 0);
    // `top` when `height` fits above the bottom margin from there, else the top of a new page.
    double ensure(double top, double height);
    // The pages begun so far.
    int pages() const { return m_pages; }

private:
    QPdfWriter &m_writer;
    QPainter &m_painter;
    PdfGlyphs m_glyphs;
    double m_pageHeight;
    double m_margin;
    int m_pages = 1;
};
