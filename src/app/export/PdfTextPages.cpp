/*
 * Writes text down a PDF page, wrapping it and starting new pages where it runs out of room.
 * wrapped() breaks each paragraph into lines, asks ensure() for room for each and draws it with
 * line(). Here y grows downward, and ensure() may return the top of a new page, so a caller must
 * go on from the value it returns.
 */
#include "app/export/PdfTextPages.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

PdfTextPages::PdfTextPages(QPdfWriter &writer, QPainter &painter, double pageHeight, double margin)
    : m_writer(writer), m_painter(painter), m_glyphs(painter), m_pageHeight(pageHeight), m_margin(margin)
{
}

void PdfTextPages::line(const QString &text, const QFont &font, const QColor &color, double x, double top)
{
    m_painter.setFont(font);
    m_painter.setPen(color);
    m_glyphs.drawText(QPointF(x, top + QFontMetricsF(font, &m_writer).ascent()), text);
}

double PdfTextPages::wrapped(
    const QString &text, const QFont &font, const QColor &color, double x, double top, double width, double spacing)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString &paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, font, &m_writer);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine())
            l.setLineWidth(width);
        layout.endLayout();
        // An empty paragraph is laid out as one empty line: it keeps its height.
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine l = layout.lineAt(i);
            top = ensure(top, l.height());
            line(paragraph.mid(l.textStart(), l.textLength()), font, color, x, top);
            top += l.height() + spacing;
        }
    }
    return top;
}

double PdfTextPages::ensure(double top, double height)
{
    // A line that ends exactly on the margin still fits: with a page of 800 and a margin of 40,
    // height 20 fits from 740 but not from 741.
    if (top + height <= m_pageHeight - m_margin)
        return top;
    m_writer.newPage();
    ++m_pages;
    return m_margin;
}
