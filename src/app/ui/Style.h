#pragma once

#include "app/ui/Ink.h"
#include "app/ui/Typography.h"

#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

class QApplication;
class QFocusFrame;

namespace ui {

// How a kit control fills its shape.
enum class Fill {
    solid, // the ink as a solid fill, white text (prominent buttons, a chosen chip)
    tinted, // the ink at a low opacity behind text in the ink (chips, badges, quiet buttons)
    plain, // no fill, text in the ink (text buttons, links)
    bordered, // a button face with an outline, text in the ink (secondary buttons); on a badge, the
              // fill and outline given by Badge::setBackground
};

// What the kit draws beyond the standard controls.
enum KitElement : unsigned {
    CE_KitButton = QStyle::CE_CustomBase + 0x4b00, // pill buttons and chips
    CE_KitBadge, // capsule badges
    CE_KitCard, // cards and framed rows
    CE_KitDivider, // dividers
    CE_KitSegment, // one segment of a segmented control
    CE_KitSymbol, // a tinted symbol
};
enum KitContents : unsigned {
    CT_KitButton = QStyle::CT_CustomBase + 0x4b00,
    CT_KitBadge,
};

// Everything a kit element needs to draw itself.
class KitOption : public QStyleOption {
public:
    enum { Type = QStyleOption::SO_CustomBase + 0x4b00 };
    enum { Version = 1 };
    KitOption() : QStyleOption(Version, Type) { }
    // QStyleOption's own copy gives the copy the base type; this one keeps the kit's.
    KitOption(const KitOption &other) : QStyleOption(Version, Type) { *this = other; }
    KitOption &operator=(const KitOption &other) = default;

    Ink ink = ColorRole::accent;
    Fill fill = Fill::tinted;
    QString text;
    TextStyle textStyle = Text::subheadline.medium();
    QString symbol;
    int symbolSize = 12;
    // The corner radius; a negative radius draws a capsule.
    double radius = -1;
    // Padding around the content (pill buttons, chips, badges).
    QSize padding {11, 7};
    // The opacity of the ink behind tinted content, and of its outline (0: none).
    double washAlpha = 0.12;
    double outlineAlpha = 0;
    double outlineWidth = 1;
    // Cards: fill and outline as inks of their own.
    Ink cardFill = ColorRole::surface;
    std::optional<Ink> cardOutline;
    bool checked = false;
    bool hovered = false;
    bool pressed = false;
    // The symbol's turn in degrees (an expander's chevron).
    double symbolRotation = 0;
    // The text underlined (a link).
    bool underline = false;
    // The text is a button's: "&&" is one ampersand and a single "&" marks a mnemonic.
    bool mnemonic = false;
};

// The kit's one style: the standard controls as Fusion draws them, in the kit's palette and
// fonts, plus the kit's own elements. Kit widgets draw through `Style::of(widget)`, which is the
// application's style when the kit is installed and a shared kit style otherwise, so they look
// the same in a test that never installs the kit.
class Style : public QProxyStyle {
    Q_OBJECT
public:
    Style();

    // The kit style that draws `widget`.
    static const Style *of(const QWidget *widget);

    // The opaque colour behind `widget`: the nearest card's fill, or the window.
    static QColor backdrop(const QWidget *widget);

    // Besides fonts: drop-downs, sliders and spin, date and time fields change on the mouse wheel
    // only while they have the keyboard focus (scrolling a sheet over one never changes it), date
    // fields show a four-digit year, Tab (or Ctrl+Tab) leaves a multi-line text field, and sheets
    // keep to their screen (ScreenFit).
    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    void drawControl(
        ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const override;
    void drawPrimitive(
        PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
        const QWidget *widget) const override;
    QSize sizeFromContents(
        ContentsType type, const QStyleOption *option, const QSize &size, const QWidget *widget) const override;
    int pixelMetric(
        PixelMetric metric, const QStyleOption *option = nullptr, const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
        QStyleHintReturn *returnData = nullptr) const override;

    // The widget the focus ring goes around while `focused` has the keyboard focus: a field that
    // takes text (a line, spin, date or text field, an editable drop-down), or the frame that
    // draws the border of a plain one; none for anything else.
    static QWidget *focusRingTarget(QWidget *focused);

protected:
    // The application tells its style of every change of focus: the ring moves with it.
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // An input the wheel would change: a drop-down, a slider, a spin, date or time field.
    static bool takesTheWheel(const QWidget *widget);
    // A multi-line text field, where Tab would type a tab character.
    static bool takesTypedTabs(const QWidget *widget);
    void drawKitButton(const KitOption &option, QPainter *painter, const QWidget *widget) const;
    void drawKitBadge(const KitOption &option, QPainter *painter, const QWidget *widget) const;
    void drawKitCard(const KitOption &option, QPainter *painter) const;
    void drawKitSegment(const KitOption &option, QPainter *painter) const;
    // The symbol and text of a control, centred in `rect`, in `color`.
    void drawContent(const KitOption &option, const QRectF &rect, const QColor &color, QPainter *painter) const;
    QSize contentSize(const KitOption &option) const;
    void drawFocusRing(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
    void followFocus();

    // One ring for the whole application, laid around the field that has the focus.
    QPointer<QFocusFrame> m_focusRing;
};

// A line edit or combo box drawn without a frame or a background of its own (inside a framed row
// or a search field): only its text and, for a combo box, its arrow.
void makePlain(QWidget *field);
bool isPlain(const QWidget *widget);

// Makes the kit the application's look: its style, and the interface font for every widget,
// menu, tooltip and dialog.
void install(QApplication &application);

} // namespace ui
