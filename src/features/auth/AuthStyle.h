#pragma once

#include "app/ShellStyle.h"

#include <QColor>
#include <QPushButton>
#include <QWidget>

class QLabel;
class QTimer;

// The look the sign-in screens share: the navy gradient backdrops, the framed input rows, the
// gradient primary button and the small plain buttons. Sizes are logical pixels (one per point).
namespace AuthStyle {

// The backdrop of the dark password sheets, top to bottom.
QColor sheetTop();
QColor sheetBottom();
// The primary button's gradient, leading to trailing.
QColor primaryLeading();
QColor primaryTrailing();

// A framed input row: the symbol (14 points, white at 40 %, 20 points wide), 10 points, the field;
// 12 points inside, white at 7 % behind, a 1-point white outline at 12 %, corner radius 8.
QWidget *inputRow(const QString &symbol, QWidget *field, QWidget *parent = nullptr);
// A label in the interface font.
using ShellStyle::label;
// A borderless button showing only its text.
QPushButton *plainButton(
    const QString &text, qreal pixels, const QColor &color, QWidget *parent = nullptr, bool underline = false);
// The platform's prominent button (accent colour, white text).
QPushButton *prominentButton(const QString &text, QWidget *parent = nullptr);

} // namespace AuthStyle

// A widget that paints a vertical (or diagonal) linear gradient behind its children.
class GradientBackground : public QWidget {
    Q_OBJECT
public:
    GradientBackground(const QColor &top, const QColor &bottom, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_top;
    QColor m_bottom;
};

// A small indeterminate spinner drawn as a turning arc, in a given colour.
class BusySpinner : public QWidget {
    Q_OBJECT
public:
    BusySpinner(int size, const QColor &color, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_color;
    int m_angle = 0;
    QTimer *m_timer;
};

// The primary button of the dark password sheets: an optional spinner and the title in a row,
// 8 points apart, stretched to the full width, 13 points above and below, on the blue gradient,
// white, corner radius 8; drawn at 60 % when disabled. The default button of its dialog.
class AuthPrimaryButton : public QPushButton {
    Q_OBJECT
public:
    explicit AuthPrimaryButton(const QString &title, QWidget *parent = nullptr);
    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    // A colour-independent check of the drawn opacity (60 % disabled, 100 % enabled).
    qreal drawnOpacity() const { return isEnabled() ? 1.0 : 0.6; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_loading = false;
    BusySpinner *m_spinner;
};
