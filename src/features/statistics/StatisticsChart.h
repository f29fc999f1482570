#pragma once

#include "app/ui/Theme.h"

#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <utility>

// A chart of the statistics screen, painted by one widget: a plot over two axes with its grid, the
// axes' figures and titles, and bars, an area under a line with its points, or scattered points of
// named series with their legend. Everything it draws is worked out once per size (the place of
// every text, bar and point); a paint only draws it. A fleet's charts hold thousands of points, and
// a chart made of a scene with an item for each of them took most of the screen's first layout.
class StatisticsChart : public QWidget {
    Q_OBJECT
public:
    struct Axis {
        double minimum = 0;
        double maximum = 1;
        // The figures along the axis: where each goes and its text.
        QList<std::pair<double, QString>> labels;
        // Where the grid's lines cross the axis, besides its two ends.
        QList<double> grid;
        QString title;
    };
    // A bar from 0 to `value`, centred on `at` along the other axis.
    struct Bar {
        double at = 0;
        double value = 0;
        ui::Tint tint = ui::Tint::blue;
    };
    struct Series {
        QString name;
        ui::Tint tint = ui::Tint::blue;
        QList<QPointF> points;
    };
    enum class Kind {
        columns, // bars up from the horizontal axis
        rows, // bars out from the vertical axis
        area, // one series: a line over its points, the area under it washed, a dot on each point
        scatter, // the series' points, each series over the ones before it, and a legend below
    };
    struct Content {
        Kind kind = Kind::columns;
        Axis x;
        Axis y;
        QList<Bar> bars;
        double barWidth = 0.5; // of a category's width
        QList<Series> series; // one for an area
        int markerSize = 7;
    };

    StatisticsChart(Content content, int height, QWidget *parent = nullptr);

    const Content &content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct PlacedText {
        QRectF rect;
        QString text;
        Qt::Alignment alignment;
    };
    struct PlacedSeries {
        ui::Tint tint;
        QList<QPointF> centres;
    };
    void place();

    Content m_content;
    bool m_placed = false;
    QRectF m_plot;
    QList<double> m_gridX; // pixels
    QList<double> m_gridY;
    QList<PlacedText> m_labels;
    PlacedText m_xTitle;
    PlacedText m_yTitle; // drawn turned a quarter left
    QList<std::pair<QRectF, ui::Tint>> m_bars;
    QPolygonF m_area; // the line and the base under it, closed
    QPolygonF m_line;
    QList<PlacedSeries> m_points;
    QList<std::pair<QRectF, ui::Tint>> m_legendMarks;
    QList<PlacedText> m_legendTexts;
};
