/*
 * Paints the ship as layers of mostly translucent shapes, in the order of the numbered steps:
 * later shapes blend over earlier ones, so reordering them changes the picture. The helpers build
 * paths and fill or stroke them. Positions are fractions multiplied by the canvas width and
 * height, while pen widths and a few small sizes stay in the painter's own units. The painter's
 * state is put back at the end.
 */
#include "app/widgets/SplashShip.h"

#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace {

QColor white(double alpha)
{
    QColor c(Qt::white);
    c.setAlphaF(float(alpha));
    return c;
}

QPen strokePen(double alpha, double width)
{
    QPen pen(white(alpha), width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

void fill(QPainter &p, const QPainterPath &path, const QColor &color)
{
    p.fillPath(path, color);
}

void stroke(QPainter &p, const QPainterPath &path, double alpha, double width)
{
    p.strokePath(path, strokePen(alpha, width));
}

// The points must go round the outline in order; the closing edge back to the first one is added
// here.
QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF &pt : points) {
        if (first)
            path.moveTo(pt);
        else
            path.lineTo(pt);
        first = false;
    }
    path.closeSubpath();
    return path;
}

QPainterPath line(QPointF a, QPointF b)
{
    QPainterPath path(a);
    path.lineTo(b);
    return path;
}

// A sail centred on `c`, from `t` down to `b`, with half widths `a` at the top and `a2` at the
// bottom. `u` and `d` place the control points of the curved edges. A quadratic curve rises only
// half way to its control point, so with 4 and 5 the top edge bulges 2 and the bottom edge 2.5 in
// the middle.
QPainterPath squareSail(double c, double t, double b, double a, double a2, double u, double d)
{
    QPainterPath path;
    path.moveTo(c - a, t);
    path.quadTo(QPointF(c, t - u), QPointF(c + a, t));
    path.lineTo(c + a2, b);
    path.quadTo(QPointF(c, b + d), QPointF(c - a2, b));
    path.closeSubpath();
    return path;
}

} // namespace

void paintSplashShip(QPainter &p, const QSizeF &size)
{
    const double w = size.width();
    const double h = size.height();
    // Turns fractions into canvas points: on 320 by 260, P(0.5, 0.64) is (160, 166.4).
    auto P = [w, h](double fx, double fy) { return QPointF(fx * w, fy * h); };

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);

    // 1 sea
    fill(p, polygon({P(0, 0.82), P(1, 0.82), P(1, 1), P(0, 1)}), QColor::fromRgbF(0.04f, 0.14f, 0.30f, 0.6f));
    // 2 waves
    for (int k = 0; k < 5; ++k) {
        // The waves start 0.22 of the width apart and are 0.1 wide: the first covers 0.05 to 0.15,
        // the last 0.93 to 1.03.
        const double x0 = (0.05 + 0.22 * k) * w;
        QPainterPath wave(QPointF(x0, 0.825 * h));
        wave.quadTo(QPointF(x0 + 0.05 * w, 0.815 * h), QPointF(x0 + 0.1 * w, 0.825 * h));
        stroke(p, wave, 0.2, 0.8);
    }
    // 3 hull
    QPainterPath hull;
    hull.moveTo(P(0.18, 0.72));
    hull.cubicTo(P(0.22, 0.82), P(0.78, 0.82), P(0.82, 0.72));
    hull.lineTo(P(0.84, 0.70));
    hull.lineTo(P(0.80, 0.64));
    hull.lineTo(P(0.24, 0.64));
    hull.cubicTo(P(0.16, 0.66), P(0.15, 0.70), P(0.18, 0.72));
    hull.closeSubpath();
    fill(p, hull, white(0.6));
    // 4 waterline
    QPainterPath waterline(P(0.19, 0.715));
    waterline.cubicTo(P(0.24, 0.80), P(0.76, 0.80), P(0.81, 0.715));
    stroke(p, waterline, 0.2, 1.5);
    // 5, 6 deckhouses
    for (const QRectF &house :
        {QRectF(0.68 * w, 0.56 * h, 0.14 * w, 0.08 * h), QRectF(0.18 * w, 0.58 * h, 0.12 * w, 0.06 * h)}) {
        QPainterPath path;
        path.addRect(house);
        fill(p, path, white(0.4));
        stroke(p, path, 0.2, 0.5);
    }
    // 7 bowsprit, 8 forestay
    stroke(p, line(P(0.22, 0.60), P(0.02, 0.44)), 1.0, 2);
    stroke(p, line(P(0.02, 0.44), P(0.35, 0.10)), 0.4, 0.7);
    // 9-11 masts and mastheads
    const struct {
        double x, top, bottom, head;
    } masts[] = {{0.30, 0.04, 1.10, 0.14}, {0.50, 0.02, 1.10, 0.12}, {0.68, 0.07, 1.0, 0.17}};
    for (const auto &m : masts) {
        stroke(p, line(P(m.x, m.top), P(m.x, m.bottom)), 1.0, 2.2);
        QPainterPath head;
        // The left edge lies 6 left of the mast, half the fixed width of 12, so the masthead stays
        // centred at any canvas size.
        head.addEllipse(QRectF(m.x * w - 6, m.head * h, 12, 5));
        fill(p, head, white(0.6));
    }
    // 12 fore square sails
    for (const auto &[t, b] : {std::pair {0.07, 0.13}, std::pair {0.15, 0.22}, std::pair {0.24, 0.32}}) {
        // On a 320 by 260 canvas the first sail has its top at 18.2, reaching 32 to each side of x
        // = 96, and its bottom at 33.8, reaching 28.8.
        const QPainterPath sail = squareSail(0.30 * w, t * h, b * h, 0.10 * w, 0.09 * w, 4, 5);
        fill(p, sail, white(0.8));
        stroke(p, sail, 0.2, 0.5);
    }
    // 13 main square sails
    const struct {
        double t, b, a, a2;
    } mainSails[]
        = {{0.05, 0.12, 0.10, 0.088}, {0.14, 0.22, 0.10, 0.088}, {0.24, 0.33, 0.15, 0.132}, {0.35, 0.43, 0.10, 0.088}};
    for (const auto &s : mainSails) {
        const QPainterPath sail = squareSail(0.50 * w, s.t * h, s.b * h, s.a * w, s.a2 * w, 5, 6);
        fill(p, sail, white(1.0));
        stroke(p, sail, 0.2, 0.5);
    }
    // 14 spanker
    const QPainterPath spanker = polygon({P(0.68, 0.09), P(0.68, 0.59), P(0.82, 0.56)});
    fill(p, spanker, white(0.8));
    stroke(p, spanker, 0.2, 0.5);
    // 15-18 staysails and jibs
    fill(p, polygon({P(0.30, 0.12), P(0.50, 0.12), P(0.50, 0.44)}), white(0.6));
    fill(p, polygon({P(0.50, 0.14), P(0.68, 0.14), P(0.68, 0.44)}), white(0.6));
    fill(p, polygon({P(0.04, 0.46), P(0.30, 0.12), P(0.22, 0.60)}), white(0.7));
    fill(p, polygon({P(0.02, 0.44), P(0.18, 0.20), P(0.21, 0.60)}), white(0.6));
    // 19 rigging
    const QLineF rigging[] = {{P(0.30, 0.04), P(0.50, 0.04)}, {P(0.50, 0.02), P(0.68, 0.07)},
        {P(0.30, 0.04), P(0.20, 0.64)}, {P(0.30, 0.04), P(0.38, 0.64)}, {P(0.50, 0.02), P(0.40, 0.64)},
        {P(0.50, 0.02), P(0.60, 0.64)}, {P(0.68, 0.07), P(0.60, 0.64)}, {P(0.68, 0.07), P(0.76, 0.64)}};
    for (const QLineF &l : rigging)
        stroke(p, line(l.p1(), l.p2()), 0.1, 0.6);
    // 20 reflection
    fill(p, polygon({P(0.35, 0.835), P(0.65, 0.835), P(0.70, 0.90), P(0.30, 0.90)}), white(0.04));
    p.restore();
}
