#pragma once

#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>

class QFont;
class QPainter;

// The one writer that turns a titled table of texts into a paginated PDF file, so every exported
// table has the same look: a title block on the first page, a navy header row repeated on every
// page, zebra-striped rows with hairline rules and a "Page n of m" footer.
//
// Columns take the width their texts need while the page has room (columnWidths): a text is cut
// only where the page cannot hold it, and a column that must never be cut (a date, an amount, an
// identifier) or whose texts are read whole wraps its texts onto more lines of their row instead.
//
// Measures are points on US-Letter pages. The pagination, width and cutting maths are plain
// functions (layout, columnWidths, truncate, pictureCropRect) so they can be checked without
// painting. A long table's pages are painted in runs on several threads of the shared pool at
// once, each run a document of its own, and joined into one (PdfAppend); the widths and page
// breaks are worked out for the whole table first, so the pages are those one thread paints.
// Within a run a text is shaped in parts where the font's forms allow (its words, a number after
// them), each part once however often it repeats, and drawn from its shaped glyphs; emoji glyphs,
// which the PDF engine cannot draw, as pictures (PdfGlyphs).
// The file is replaced atomically or not at all; a failed write is returned to the caller, never
// reported as success, and never leaves a half-written file at the destination.
class PDFTableExporter {
public:
    // What a column's texts do where the page has no room left for them.
    enum class Fit {
        text, // free text: cut with "…"
        whole, // a date, amount, number or identifier: never cut; wrapped onto more lines of its row
        wrap, // free text that is read whole (a post's details, a port, a name): shares the room as
              // text does, and wraps onto more lines of its row instead of being cut; only a text
              // longer than a page's rows hold is cut, with "…"
    };

    struct Column {
        QString header;
        double width = 0; // points: the column's width while its texts fit in it
        Fit fit = Fit::text;
    };

    // Where the rows of one page come from.
    struct PageSlice {
        qsizetype firstRow = 0;
        qsizetype rowCount = 0;
        friend bool operator==(const PageSlice &, const PageSlice &) = default;
    };

    // Page geometry of one export, in points, with the origin at the page's top-left corner.
    struct Layout {
        QSizeF pageSize;
        double titleBlockHeight = 0; // 72 with a picture, 50 without
        int rowsPerPage = 1;
        QList<PageSlice> pages; // never empty: no rows still give one page
        // Distance from the page top to the top of the header band on page `index`.
        double tableTop(qsizetype index) const;
    };

    static constexpr double margin = 36;
    static constexpr double headerRowHeight = 18;
    static constexpr double bodyRowHeight = 16;
    static constexpr double wrappedLineHeight = 11; // each further line of a wrapped row
    static constexpr double footerSpace = 20;
    static constexpr double cellInset = 3;
    // The least a text column is narrowed to, so that it shows a few characters beside its "…".
    static constexpr double minimumTextWidth = 40;

    // Pages of one-line rows: `rowsPerPage` on every page.
    static Layout layout(qsizetype rowCount, bool landscape, bool hasPicture);
    // Pages of rows `rowLines[i]` lines high: each page holds what `rowsPerPage` one-line rows take
    // up; a row that would pass that starts the next page (a row taller than a page stands alone).
    static Layout layout(const QList<int> &rowLines, bool landscape, bool hasPicture);
    static double rowHeight(int lines) { return bodyRowHeight + wrappedLineHeight * (std::max(lines, 1) - 1); }

    // The width of each column on a table that may be `room` points wide, when the widest text of
    // column n (its header included) needs `needs[n]` points, insets included:
    // - while it fits the room, a column is as wide as given or as its texts need, whichever is
    //   more;
    // - otherwise, while every column's texts still fit, the columns wider than their texts give up
    //   that slack in proportion to it;
    // - otherwise the whole columns are as wide as their texts, and the text columns share what is
    //   left in proportion to their given widths, none wider than its texts need nor narrower than
    //   minimumTextWidth (or its need, when less); only when the whole columns do not fit beside
    //   those do they share the rest in the same way, and wrap.
    // Given widths wider together than the room are scaled to it first.
    static QList<double> columnWidths(const QList<Column> &columns, const QList<double> &needs, double room);

    // "Corvanta  ·  Page n of m".
    static QString footerText(int pageNumber, int pageCount);

    // The text cut to `limit` by whole user-perceived characters, followed by "…" when cut; the
    // empty text when not even one character fits beside the "…". `width` measures a text.
    static QString truncate(const QString &text, double limit, const std::function<double(const QString &)> &width);
    static QString truncate(const QString &text, const QFont &font, double limit);
    // The same cut as the writer finds it: guessed from each character's own width and settled by
    // measuring only the kept parts beside the guess (so it always equals truncate() in that font),
    // on the screen's resolution.
    static QString fit(const QString &text, const QFont &font, double limit);

    // The glyph runs the writer draws `text` with on one line in `font` on a page, placed from the
    // line's top-left corner. The writer shapes a text in parts where the font's kerning and forms
    // do not reach (after the spaces between words), each part once per run of pages: the runs must be
    // those of the whole text shaped at once (shapeLine on the page).
    static QList<QGlyphRun> lineGlyphs(const QString &text, const QFont &font);

    // The centred part of a picture of `pictureSize` that fills a box of `boxSize` without
    // stretching.
    static QRectF pictureCropRect(const QSizeF &pictureSize, const QSizeF &boxSize);
    // Draws the picture cropped into `target` under a rounded clip, then a faint outline.
    static void drawPicture(const QImage &picture, QPainter &painter, const QRectF &target);

    // Writes the table to `destination`, replacing any file there. Returns false, with the reason
    // in `errorMessage` and one "PDFTableExporter write error:" line on standard output, when the
    // PDF could not be made or the file could not be written. `followingPages` are the pages the
    // caller appends after the table: every footer's page count includes them.
    [[nodiscard]] static bool exportTable(const QString &title, const QString &subtitle, const QList<Column> &columns,
        const QList<QStringList> &rows, const QString &destination, bool landscape,
        const std::optional<QImage> &picture = std::nullopt, QString *errorMessage = nullptr, int followingPages = 0);
};
