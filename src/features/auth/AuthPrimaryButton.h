#pragma once

#include <QPushButton>

namespace ui {
class Spinner;
}

// The primary button of the sign-in screens: an optional spinner and the title in a row, 8 points
// apart, stretched to the full width, 13 points above and below, on the blue gradient, white,
// corner radius 8; drawn at 60 % when disabled. The default button of its dialog.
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
    ui::Spinner *m_spinner;
};
