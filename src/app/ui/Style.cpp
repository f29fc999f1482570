#include "app/ui/Style.h"

#include "app/ui/Backdrop.h"
#include "app/ui/Card.h"
#include "app/ui/Metrics.h"
#include "app/ui/ScreenFit.h"
#include "model/LocaleFormat.h"
#include "platform/gui/Symbols.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolTip>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {
constexpr const char *plainProperty = "ui.plainField";

QPainterPath shape(const QRectF &rect, double radius)
{
    const double r = radius < 0 ? rect.height() / 2 : radius;
    QPainterPath path;
    path.addRoundedRect(rect, r, r);
    return path;
}

// A button's text as shown: "&&" is one ampersand, a single "&" marks a mnemonic and is not drawn.
QString shownText(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown.append(text[i]);
    }
    return shown;
}

// The focus ring's width, and the room between it and the field it goes around.
constexpr int focusRingWidth = 2;
constexpr int focusRingGap = 1;

// Half a pixel in, so a hairline outline falls on whole pixels.
QRectF strokeRect(const QRectF &rect, double width)
{
    return rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
}
} // namespace

Style::Style() : QProxyStyle(QStyleFactory::create(u"Fusion"_s))
{
    setObjectName(u"ui.Style"_s);
}

const Style *Style::of(const QWidget *widget)
{
    if (const auto *style = qobject_cast<const Style *>(widget ? widget->style() : QApplication::style()))
        return style;
    // A style made on first use and kept by the application (a test without the kit installed).
    static QPointer<Style> shared;
    if (!shared) {
        shared = new Style;
        shared->setParent(qApp);
    }
    return shared;
}

QColor Style::backdrop(const QWidget *widget)
{
    const Theme theme = Theme::of(widget);
    // The fills between the widget and the first opaque ground, innermost first.
    QList<QColor> washes;
    QColor ground = widget ? widget->palette().color(QPalette::Window) : theme.color(ColorRole::window);
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const auto *card = qobject_cast<const Card *>(w)) {
            const QColor fill = card->fill().in(theme);
            if (fill.alpha() == 255) {
                ground = fill;
                break;
            }
            washes.append(fill);
        } else if (const auto *backdrop = qobject_cast<const Backdrop *>(w)) {
            ground = backdrop->middle();
            break;
        }
        if (w->isWindow()) {
            ground = w->palette().color(QPalette::Window);
            break;
        }
    }
    for (qsizetype i = washes.size() - 1; i >= 0; --i)
        ground = composite(washes[i], ground);
    return ground;
}

void Style::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    if (hasTextStyle(widget)) {
        QFont f = font(textStyle(widget));
        f.setStrikeOut(widget->font().strikeOut());
        f.setUnderline(widget->font().underline());
        widget->setFont(f);
    } else if (qobject_cast<QMenu *>(widget)) {
        widget->setFont(font(Text::body));
    }
    if (takesTheWheel(widget)) {
        // Without the wheel among the ways to take the focus, a wheel turn over a field that does
        // not have it scrolls what holds the field instead (see eventFilter).
        if (widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        widget->installEventFilter(this);
    }
    if (takesTypedTabs(widget)) {
        // Tab and Shift+Tab go on to the next field, as in every other field of a form; Ctrl+Tab
        // does too (see eventFilter), and no tab character is ever typed into notes.
        if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
            plain->setTabChangesFocus(true);
        else if (auto *rich = qobject_cast<QTextEdit *>(widget))
            rich->setTabChangesFocus(true);
        widget->installEventFilter(this);
    }
    // A sheet made for a large screen keeps to a small one.
    ScreenFit::follow(widget);
    if (auto *date = qobject_cast<QDateTimeEdit *>(widget)) {
        const QString format = LocaleFormat::withFourDigitYear(date->displayFormat());
        if (format != date->displayFormat())
            date->setDisplayFormat(format);
    }
}

void Style::unpolish(QWidget *widget)
{
    if (takesTheWheel(widget) || takesTypedTabs(widget))
        widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool Style::event(QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        followFocus();
    return QProxyStyle::event(event);
}

QWidget *Style::focusRingTarget(QWidget *focused)
{
    QWidget *field = focused;
    if (!field)
        return nullptr;
    // The text part of a spin box or an editable drop-down: the ring goes around the whole control.
    if (qobject_cast<QLineEdit *>(field)) {
        QWidget *owner = field->parentWidget();
        if (qobject_cast<QAbstractSpinBox *>(owner) || qobject_cast<QComboBox *>(owner))
            field = owner;
    }
    const auto *box = qobject_cast<QComboBox *>(field);
    const bool takesText = qobject_cast<QLineEdit *>(field) || qobject_cast<QAbstractSpinBox *>(field)
        || qobject_cast<QPlainTextEdit *>(field) || qobject_cast<QTextEdit *>(field) || (box && box->isEditable());
    if (!takesText || field->isWindow())
        return nullptr;
    // A plain field has no border of its own: the frame it sits in draws it.
    if (isPlain(field)) {
        if (auto *frame = qobject_cast<Card *>(field->parentWidget()))
            return frame;
    }
    return field;
}

void Style::followFocus()
{
    QWidget *target = focusRingTarget(QApplication::focusWidget());
    if (!target) {
        if (m_focusRing)
            m_focusRing->setWidget(nullptr);
        return;
    }
    if (!m_focusRing) {
        // Made in the field's window, and moved with the focus: QFocusFrame follows the field it
        // is set on (its moves, resizes and hiding) and sits over the field's siblings.
        m_focusRing = new QFocusFrame(target);
        m_focusRing->setObjectName(u"ui.focusRing"_s);
        m_focusRing->setStyle(this);
    }
    m_focusRing->setWidget(target);
}

int Style::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    // Only the ring's own frame: the margins also lay out the text of list and table rows.
    if ((metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin) && qobject_cast<const QFocusFrame *>(widget))
        return focusRingWidth + focusRingGap;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int Style::styleHint(
    StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const
{
    // The ring is drawn with rounded corners, which a mask of the frame's margins would cut off;
    // what it does not paint stays see-through.
    if (hint == SH_FocusFrame_Mask && qobject_cast<const QFocusFrame *>(widget))
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void Style::drawFocusRing(const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    const auto *frame = qobject_cast<const QFocusFrame *>(widget);
    const QWidget *field = frame ? frame->widget() : nullptr;
    if (!field)
        return;
    const Theme theme = Theme::of(field);
    // The ring stands out from what the field sits on; on the navy, where the accent is lost, it
    // is drawn in the navy's text colour.
    const QColor ground = backdrop(field->parentWidget() ? field->parentWidget() : field);
    QColor ring = theme.color(ColorRole::focusRing);
    if (contrast(ring, ground) < minimumControlContrast)
        ring = theme.color(ColorRole::onBrand);
    double radius = 3;
    if (const auto *card = qobject_cast<const Card *>(field))
        radius = card->radius() < 0 ? field->height() / 2.0 : card->radius();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(ring, focusRingWidth));
    painter->setBrush(Qt::NoBrush);
    const QRectF around = strokeRect(QRectF(option->rect), focusRingWidth);
    const double outer = radius + focusRingGap + focusRingWidth / 2.0;
    painter->drawPath(shape(around, std::min(outer, around.height() / 2)));
    painter->restore();
}

bool Style::takesTheWheel(const QWidget *widget)
{
    // A scroll bar is what the turn is passed on to, never an input.
    return qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QComboBox *>(widget)
        || (qobject_cast<const QAbstractSlider *>(widget) && !qobject_cast<const QScrollBar *>(widget));
}

bool Style::takesTypedTabs(const QWidget *widget)
{
    // A text browser's Tab steps through its links.
    return qobject_cast<const QPlainTextEdit *>(widget)
        || (qobject_cast<const QTextEdit *>(widget) && !qobject_cast<const QTextBrowser *>(widget));
}

bool Style::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && takesTypedTabs(static_cast<QWidget *>(watched))) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && (key->modifiers() & Qt::ControlModifier) && !(key->modifiers() & Qt::AltModifier)) {
            // Ctrl+Tab leaves a multi-line field as Tab does: the key without Ctrl moves the focus.
            QKeyEvent plain(QEvent::KeyPress, key->key(), key->modifiers() & ~Qt::ControlModifier);
            QCoreApplication::sendEvent(watched, &plain);
            return true;
        }
    }
    if (event->type() == QEvent::Wheel && watched->isWidgetType()) {
        auto *input = static_cast<QWidget *>(watched);
        // An editable drop-down has the focus in its text part.
        const QWidget *focused = QApplication::focusWidget();
        const bool focus = input->hasFocus() || (focused && input->isAncestorOf(focused));
        if (takesTheWheel(input) && !focus) {
            // The turn scrolls the nearest scrolling ancestor, as it would over any other part of
            // the sheet, and never reaches the input.
            auto *wheel = static_cast<QWheelEvent *>(event);
            for (QWidget *w = input->parentWidget(); w; w = w->parentWidget()) {
                if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
                    const bool sideways = wheel->angleDelta().x() != 0 && wheel->angleDelta().y() == 0;
                    QScrollBar *bar = sideways ? area->horizontalScrollBar() : area->verticalScrollBar();
                    if (bar && bar->isEnabled() && bar->maximum() > bar->minimum()) {
                        QCoreApplication::sendEvent(bar, wheel);
                        break;
                    }
                }
            }
            return true;
        }
    }
    return QProxyStyle::eventFilter(watched, event);
}

void Style::drawPrimitive(
    PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    if ((element == PE_PanelLineEdit || element == PE_FrameLineEdit) && isPlain(widget))
        return;
    if (element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton) {
        // The kit's check box and radio button: they read on both appearances, where the base
        // style's outline is lost on a dark window.
        const Theme theme = Theme::of(option->palette);
        const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool radio = element == PE_IndicatorRadioButton;
        const bool on = option->state & (State_On | State_NoChange);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (!(option->state & State_Enabled))
            painter->setOpacity(Metrics::dimmed);
        QPainterPath path;
        if (radio)
            path.addEllipse(box);
        else
            path = shape(box, box.height() / 4);
        painter->fillPath(path, on ? theme.color(ColorRole::accent) : theme.color(ColorRole::surface));
        painter->setPen(QPen(on ? theme.color(ColorRole::accent) : theme.color(ColorRole::toggleOutline), 1));
        painter->drawPath(path);
        const QColor mark = theme.color(ColorRole::onAccent);
        if (radio && on) {
            const double dot = box.width() * 0.38;
            QPainterPath centre;
            centre.addEllipse(QRectF(box.center().x() - dot / 2, box.center().y() - dot / 2, dot, dot));
            painter->fillPath(centre, mark);
        } else if (option->state & State_NoChange) {
            painter->fillRect(QRectF(box.left() + 3, box.center().y() - 0.75, box.width() - 6, 1.5), mark);
        } else if (option->state & State_On) {
            Symbols::paint(*painter,
                box.adjusted(box.width() / 5, box.height() / 5, -box.width() / 5, -box.height() / 5), u"checkmark",
                mark);
        }
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void Style::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    if (control == CC_ComboBox && isPlain(widget)) {
        // Only the arrow: the text is the label's, the frame is the row's.
        QStyleOption arrow = *option;
        arrow.rect = subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget);
        QProxyStyle::drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void Style::drawControl(
    ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    if (element == CE_FocusFrame) {
        drawFocusRing(option, painter, widget);
        return;
    }
    const auto *kit = qstyleoption_cast<const KitOption *>(option);
    if (!kit || unsigned(element) < unsigned(CE_KitButton)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    switch (unsigned(element)) {
    case CE_KitButton: drawKitButton(*kit, painter, widget); break;
    case CE_KitBadge: drawKitBadge(*kit, painter, widget); break;
    case CE_KitCard: drawKitCard(*kit, painter); break;
    case CE_KitDivider: painter->fillRect(kit->rect, kit->ink.in(Theme::of(kit->palette))); break;
    case CE_KitSegment: drawKitSegment(*kit, painter); break;
    case CE_KitSymbol: {
        const QRectF box = QRectF(kit->rect);
        if (kit->symbolRotation != 0) {
            painter->translate(box.center());
            painter->rotate(kit->symbolRotation);
            painter->translate(-box.center());
        }
        QColor color = kit->ink.in(Theme::of(kit->palette));
        if (!(kit->state & State_Enabled))
            color = withAlpha(color, Metrics::dimmed);
        Symbols::paint(*painter, box, kit->symbol, color);
        break;
    }
    default: break;
    }
    painter->restore();
}

QSize Style::contentSize(const KitOption &option) const
{
    const QFontMetrics metrics(font(option.textStyle));
    int width
        = option.text.isEmpty() ? 0 : metrics.horizontalAdvance(option.mnemonic ? shownText(option.text) : option.text);
    int height = option.text.isEmpty() ? 0 : metrics.height();
    if (!option.symbol.isEmpty()) {
        width += option.symbolSize + (option.text.isEmpty() ? 0 : Metrics::iconGap);
        height = std::max(height, option.symbolSize);
    }
    return {width, height};
}

QSize Style::sizeFromContents(
    ContentsType type, const QStyleOption *option, const QSize &size, const QWidget *widget) const
{
    const auto *kit = qstyleoption_cast<const KitOption *>(option);
    if (kit && (unsigned(type) == CT_KitButton || unsigned(type) == CT_KitBadge)) {
        const QSize content = contentSize(*kit);
        return {content.width() + 2 * kit->padding.width(), content.height() + 2 * kit->padding.height()};
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void Style::drawContent(const KitOption &option, const QRectF &rect, const QColor &color, QPainter *painter) const
{
    const QSize content = contentSize(option);
    double x = rect.left() + (rect.width() - content.width()) / 2.0;
    if (!option.symbol.isEmpty()) {
        const QRectF box(x, rect.center().y() - option.symbolSize / 2.0, option.symbolSize, option.symbolSize);
        Symbols::paint(*painter, box, option.symbol, color);
        x += option.symbolSize + Metrics::iconGap;
    }
    if (option.text.isEmpty())
        return;
    QFont f = font(option.textStyle);
    f.setUnderline(option.underline);
    painter->setFont(f);
    painter->setPen(color);
    const QFontMetricsF metrics(f);
    const double available = rect.right() - x;
    painter->drawText(QRectF(x, rect.top(), available, rect.height()), Qt::AlignVCenter | Qt::AlignLeft,
        metrics.elidedText(option.mnemonic ? shownText(option.text) : option.text, Qt::ElideRight, available + 0.5));
}

void Style::drawKitButton(const KitOption &option, QPainter *painter, const QWidget *widget) const
{
    const Theme theme = Theme::of(option.palette);
    const bool enabled = option.state & State_Enabled;
    const QColor ground = backdrop(widget);
    const QColor ink = option.ink.in(theme);
    const QRectF rect = QRectF(option.rect);
    QColor fill = Qt::transparent;
    QColor content;
    QColor outline = Qt::transparent;
    // A chosen chip or choice fills; a plain button shows its state by its own ink and symbol.
    const Fill kind = option.checked && option.fill != Fill::plain ? Fill::solid : option.fill;
    // A chosen tinted chip fills with its own ink; a chosen bordered or plain choice with the accent.
    const bool ownFill = option.fill == Fill::solid || option.fill == Fill::tinted;
    const QColor solidInk = ownFill ? ink : theme.color(ColorRole::accent);
    switch (kind) {
    case Fill::solid:
        fill = theme.solidFill(composite(solidInk, ground));
        content = theme.color(ColorRole::onAccent);
        if (option.pressed)
            fill = fill.darker(120);
        else if (option.hovered)
            fill = fill.darker(110);
        if (!enabled)
            fill = withAlpha(fill, 0.35);
        break;
    case Fill::tinted:
        fill = withAlpha(ink, option.washAlpha * (option.pressed ? 1.6 : option.hovered ? 1.3 : 1.0));
        content = option.ink.textIn(theme, composite(fill, ground));
        if (option.outlineAlpha > 0)
            outline = withAlpha(ink, option.outlineAlpha);
        break;
    case Fill::plain:
        content = option.ink.textIn(theme, ground);
        if (option.pressed)
            content = withAlpha(content, 0.7);
        break;
    case Fill::bordered:
        fill = theme.color(ColorRole::control);
        if (option.pressed)
            fill = composite(theme.color(ColorRole::fill), fill);
        outline = theme.color(ColorRole::outline);
        content = option.ink.textIn(theme, fill);
        break;
    }
    if (!enabled && kind != Fill::solid)
        painter->setOpacity(Metrics::dimmed);
    if (fill.alpha() > 0)
        painter->fillPath(shape(rect, option.radius), fill);
    if (outline.alpha() > 0) {
        painter->setPen(QPen(outline, option.outlineWidth));
        painter->drawPath(shape(strokeRect(rect, option.outlineWidth), option.radius));
    }
    if ((option.state & State_HasFocus) && (option.state & State_KeyboardFocusChange)) {
        painter->setPen(QPen(withAlpha(theme.color(ColorRole::accent), 0.6), 2));
        painter->drawPath(shape(strokeRect(rect, 2), option.radius));
    }
    if (!enabled && kind == Fill::solid) {
        // The faded fill alone is easily taken for a live button on a dark window: the label fades
        // too, until nothing of the button reads at text contrast with what it sits on.
        const QColor face = composite(fill, ground);
        double alpha = 0.8;
        while (alpha > 0.2 && contrast(composite(withAlpha(content, alpha), face), ground) >= disabledContrastBelow * 0.8)
            alpha -= 0.05;
        content = withAlpha(content, alpha);
    }
    drawContent(option, rect.adjusted(option.padding.width(), 0, -option.padding.width(), 0), content, painter);
}

void Style::drawKitBadge(const KitOption &option, QPainter *painter, const QWidget *widget) const
{
    const Theme theme = Theme::of(option.palette);
    const QColor ground = backdrop(widget);
    const QColor ink = option.ink.in(theme);
    const QRectF rect = QRectF(option.rect);
    QColor fill, content;
    if (option.fill == Fill::solid) {
        fill = theme.solidFill(composite(ink, ground));
        content = theme.color(ColorRole::onAccent);
    } else if (option.fill == Fill::bordered) {
        fill = option.cardFill.in(theme);
        content = option.ink.textIn(theme, composite(fill, ground));
    } else {
        fill = withAlpha(ink, option.washAlpha);
        content = option.ink.textIn(theme, composite(fill, ground));
    }
    painter->fillPath(shape(rect, option.radius), fill);
    if (option.fill == Fill::bordered && option.cardOutline) {
        painter->setPen(QPen(option.cardOutline->in(theme), option.outlineWidth));
        painter->drawPath(shape(strokeRect(rect, option.outlineWidth), option.radius));
    }
    drawContent(option, rect.adjusted(option.padding.width(), 0, -option.padding.width(), 0), content, painter);
}

void Style::drawKitCard(const KitOption &option, QPainter *painter) const
{
    const Theme theme = Theme::of(option.palette);
    const QRectF rect = QRectF(option.rect);
    const QColor fill = option.cardFill.in(theme);
    if (fill.alpha() > 0)
        painter->fillPath(shape(rect, option.radius), fill);
    if (option.cardOutline) {
        const QColor outline = option.cardOutline->in(theme);
        if (outline.alpha() > 0) {
            painter->setPen(QPen(outline, option.outlineWidth));
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(shape(strokeRect(rect, option.outlineWidth), option.radius));
        }
    }
}

void Style::drawKitSegment(const KitOption &option, QPainter *painter) const
{
    const Theme theme = Theme::of(option.palette);
    const QRectF rect = QRectF(option.rect);
    QColor content = theme.color(ColorRole::text);
    if (option.checked && option.fill == Fill::solid) {
        painter->fillPath(shape(rect, option.radius), theme.color(ColorRole::accent));
        content = theme.color(ColorRole::onAccent);
    } else if (option.checked) {
        // The raised segment of a grey track.
        painter->fillPath(shape(rect, option.radius), theme.color(ColorRole::surface));
    } else if (option.hovered) {
        painter->fillPath(shape(rect, option.radius), theme.color(ColorRole::hover));
    }
    if (!(option.state & State_Enabled))
        painter->setOpacity(Metrics::dimmed);
    drawContent(option, rect.adjusted(option.padding.width(), 0, -option.padding.width(), 0), content, painter);
}

void makePlain(QWidget *field)
{
    field->setProperty(plainProperty, true);
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->setFrame(false);
    else if (auto *box = qobject_cast<QComboBox *>(field))
        box->setFrame(false);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    field->setAutoFillBackground(false);
    field->update();
}

bool isPlain(const QWidget *widget)
{
    return widget && widget->property(plainProperty).toBool();
}

void install(QApplication &application)
{
    application.setStyle(new Style);
    application.setFont(font(Text::body));
    QToolTip::setFont(font(Text::footnote));
}

} // namespace ui
