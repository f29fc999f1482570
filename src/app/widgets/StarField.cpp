/*
 * Derives each star from its index as fractions of the canvas and scales them only when painting,
 * so one list fits any size; the radii do not scale.
 */
#include "app/widgets/StarField.h"

#include <QPainter>

#include <cmath>

QList<Star> makeStarField()
{
    QList<Star> stars;
    stars.reserve(80);
    for (int i = 0; i < 80; ++i) {
        // Star 0 has seed 999, which gives x = 0.416 and y = 0.034.
        const double seed = double(qint64(i) * 1234567 + 999);
        const double xProduct = seed * 0.6180339887;
        Star s;
        s.x = xProduct - std::floor(xProduct);
        s.y = std::fmod(seed * 0.3819660112, 0.65);
        // The test for 3 comes first, so star 21 gets 1.2, not 1.6.
        s.r = i % 3 == 0 ? 1.2 : (i % 7 == 0 ? 1.6 : 0.8);
        stars.append(s);
    }
    return stars;
}

void paintStarField(QPainter &painter, const QSizeF &size, const QList<Star> &stars)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor white(Qt::white);
    white.setAlphaF(0.55f);
    painter.setBrush(white);
    for (const Star &s : stars)
        painter.drawEllipse(QRectF(s.x * size.width() - s.r, s.y * size.height() - s.r, 2 * s.r, 2 * s.r));
    painter.restore();
}
