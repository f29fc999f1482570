#include "app/widgets/StatusColors.h"

#include <QHash>
#include <QString>

using namespace Qt::Literals::StringLiterals;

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

QColor named(const QString &name)
{
    // The light-appearance system colours the names stand for.
    static const QHash<QString, QColor> table {
        {u"red"_s, QColor(255, 59, 48)},
        {u"orange"_s, QColor(255, 149, 0)},
        {u"yellow"_s, QColor(255, 204, 0)},
        {u"green"_s, QColor(52, 199, 89)},
        {u"mint"_s, QColor(0, 199, 190)},
        {u"teal"_s, QColor(48, 176, 199)},
        {u"cyan"_s, QColor(50, 173, 230)},
        {u"blue"_s, QColor(0, 122, 255)},
        {u"indigo"_s, QColor(88, 86, 214)},
        {u"purple"_s, QColor(175, 82, 222)},
        {u"pink"_s, QColor(255, 45, 85)},
        {u"brown"_s, QColor(162, 132, 94)},
        {u"gray"_s, QColor(142, 142, 147)},
        {u"black"_s, QColor(0, 0, 0)},
        {u"white"_s, QColor(255, 255, 255)},
    };
    return table.value(name, QColor(142, 142, 147));
}

} // namespace StatusColors
