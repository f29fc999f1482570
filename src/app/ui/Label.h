#pragma once

#include "app/ui/Ink.h"
#include "app/ui/Typography.h"

#include <QLabel>

#include <functional>

namespace ui {

// Text in a named style and ink. The colour follows the widget's appearance: it is worked out
// again whenever the palette changes, and a tint is made readable on what the label sits on.
//
// The text is plain text: a name or a note that looks like HTML shows as typed. A label that is
// meant to format (a bold name built from escaped text) asks for Qt::RichText itself.
class Label : public QLabel {
    Q_OBJECT
public:
    Label(const QString &text, const TextStyle &style, const Ink &ink = ColorRole::text, QWidget *parent = nullptr);
    explicit Label(QWidget *parent = nullptr);

    Ink ink() const { return m_ink; }
    void setInk(const Ink &ink);
    void setTextStyle(const TextStyle &style);
    // A font outside the interface's styles (the fixed-width font of a code sample).
    void setCustomFont(const QFont &font);
    // The colour the text is drawn in now.
    QColor textColor() const { return palette().color(QPalette::WindowText); }
    // Works the colour out again (what the label sits on has changed).
    void refreshColor();

    // QLabel's own measures, kept for each text, font and width once worked out: a screen built
    // afresh measures the same texts again, and a layout asks a wrapped text's height for one
    // width several times, each laying the text out anew.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    // A measure of `kind` (a width, or one of the hints), from the kept ones when the text is
    // plain; `measure` works it out.
    QSize measured(int kind, const std::function<QSize()> &measure) const;

    Ink m_ink = ColorRole::text;
};

// A tooltip that shows `text` as typed, line by line: a widget's tooltip takes rich text whenever
// the text looks like HTML, so record text goes through here.
QString plainToolTip(const QString &text);

// A symbol of the icon font, `size` pixels high, in an ink, drawn at paint time in the current
// appearance; aligned inside its rectangle by the label's alignment.
class SymbolLabel : public QLabel {
    Q_OBJECT
public:
    SymbolLabel(const QString &symbol, int size, const Ink &ink = ColorRole::text, QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol);
    Ink ink() const { return m_ink; }
    void setInk(const Ink &ink);
    // Turns the symbol (an expander's chevron), in degrees.
    void setRotation(double degrees);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    int m_size;
    Ink m_ink;
    double m_rotation = 0;
};

} // namespace ui
