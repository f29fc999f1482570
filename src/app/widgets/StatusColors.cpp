/*
 * Each colour is a function-local static, built on the first call and then handed out by reference
 * without a copy.
 */
#include "app/widgets/StatusColors.h"

namespace StatusColors {

const QColor &statusRed()
{
    static const QColor c = QColor::fromRgbF(1.0f, 0.0f, 0.0f);
    return c;
}

const QColor &statusAmber()
{
    static const QColor c = QColor::fromRgbF(0.92f, 0.55f, 0.10f);
    return c;
}

const QColor &statusGreen()
{
    static const QColor c = QColor::fromRgbF(0.20f, 0.65f, 0.35f);
    return c;
}

} // namespace StatusColors
