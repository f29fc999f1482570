/*
 * Supplies the colours, fonts and ready-made labels for the task list. The colour functions end in
 * one `QColor` each, most of them through `withAlpha`; `label` turns such a colour into a style
 * sheet with `css`, while `symbolLabel` bakes it into a pixmap. Colours taken from a palette are
 * fixed at the moment of the call, so a palette change needs a new call.
 */
#include "features/tasks/TaskListStyle.h"

#include "app/widgets/StatusColors.h"
#include "platform/gui/Symbols.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace TaskListStyle {

QColor meterBlue(double alpha)
{
    return withAlpha(QColor::fromRgbF(0.09f, 0.37f, 0.65f), alpha);
}

QColor overdueRed()
{
    return StatusColors::statusRed();
}

QColor named(const QString &name, double alpha)
{
    return withAlpha(StatusColors::named(name), alpha);
}

QColor secondary(const QPalette &palette, double alpha)
{
    return withAlpha(palette.color(QPalette::PlaceholderText), alpha);
}

QString css(const QColor &color)
{
    // Channels are written as 0 to 255 but the alpha as a fraction: `meterBlue()` becomes
    // "rgba(23, 94, 166, 1)".
    return u"rgba(%1, %2, %3, %4)"_s.arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alphaF());
}

QFont font(int pixelSize, QFont::Weight weight)
{
    QFont f;
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

QLabel *label(const QString &text, int pixelSize, QFont::Weight weight, const QColor &color, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setFont(font(pixelSize, weight));
    l->setStyleSheet(u"color: %1; background: transparent;"_s.arg(css(color)));
    return l;
}

QLabel *symbolLabel(const QString &symbolName, int pixelSize, const QColor &color, QWidget *parent)
{
    auto *l = new QLabel(parent);
    // The pixmap is drawn for the parent's screen density; without a parent, one device pixel per
    // logical pixel is assumed.
    const qreal ratio = parent ? parent->devicePixelRatioF() : 1.0;
    l->setPixmap(Symbols::pixmap(symbolName, pixelSize, color, ratio));
    l->setFixedSize(pixelSize, pixelSize);
    l->setStyleSheet(u"background: transparent;"_s);
    return l;
}

QColor statusColor(TaskDueStatus status, const QPalette &palette)
{
    switch (status) {
    case TaskDueStatus::overdue: return named(u"red"_s);
    case TaskDueStatus::dueSoon: return named(u"orange"_s);
    case TaskDueStatus::onTrack:
    case TaskDueStatus::notDue: return named(u"green"_s);
    case TaskDueStatus::completed: return secondary(palette);
    }
    // Reached only by a value outside the enumerators. With no `default`, a compiler can warn when
    // a new status lacks a case.
    return secondary(palette);
}

KindStyle kindStyle(TaskKind kind, const QPalette &palette)
{
    switch (kind) {
    case TaskKind::plannedMaintenance:
        return {u"calendar.badge.clock"_s, u"Planned"_s, u"Planned Maintenance"_s, secondary(palette)};
    case TaskKind::deficiencySquawk:
        return {u"exclamationmark.triangle.fill"_s, u"Squawk"_s, u"Deficiency / Squawk"_s, named(u"red"_s)};
    case TaskKind::warranty: return {u"shield.checkered"_s, u"Warranty"_s, u"Warranty"_s, named(u"blue"_s)};
    }
    // An unlisted kind gets empty texts and an invalid colour.
    return {};
}

} // namespace TaskListStyle
