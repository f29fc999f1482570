#pragma once

#include "app/ui/Ink.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

// A table of the home dashboard (vessel statistics, fuel bunkering, ISM status), drawn as one
// widget: a header row on the surface colour, one row per entry with a tinted stripe on every
// other row, and an optional totals row on a wash of the accent. Every cell holds one line of text
// 10 points in from either side, cut with "…" to its column, with a separator at its trailing
// edge. Fixed columns keep their width; a column of width 0 takes what is left.
//
// The rows are plain values the section hands over whenever its figures change; nothing here reads
// the store.
class HomeTable : public QWidget {
    Q_OBJECT
public:
    struct Column {
        QString title;
        int width = 0; // the text's width; 0: the width left over
    };
    struct Cell {
        QString text;
        ui::Ink ink = ui::ColorRole::text;
        bool semibold = false;
    };
    using Row = QList<Cell>;
    struct Look {
        int headerHeight = 28;
        int rowHeight = 32;
        int totalsHeight = 32;
        double stripeAlpha = 0.4; // the surface colour behind the first, third, ... row
        double dividerAlpha = 0.4; // the lines between rows
    };

    HomeTable(QList<Column> columns, Look look, QWidget *parent = nullptr);

    // Shows these rows and, when given, the totals row below them. The table asks for a new height
    // only when the number of rows changes, and draws again only when a text or colour did.
    void setRows(QList<Row> rows, std::optional<Row> totals = std::nullopt);
    const QList<Row> &rows() const { return m_rows; }
    const std::optional<Row> &totals() const { return m_totals; }
    // The header's and every cell's text, row by row (tests and pictures).
    QStringList texts() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int contentHeight() const;
    void paintRow(class QPainter &painter, int top, int height, const Row &cells, bool header) const;

    QList<Column> m_columns;
    Look m_look;
    QList<Row> m_rows;
    std::optional<Row> m_totals;
};

bool operator==(const HomeTable::Cell &a, const HomeTable::Cell &b);
