#pragma once

#include <QAbstractButton>

// A button of the category bar (symbol and title side by side) or of the sub-tab strip (symbol over
// title). Drawn by hand so its highlight, fonts and spacing are exactly the bar's: white text at
// 70 % when idle, white with a translucent rounded highlight when it is the current one.
class ShellTabButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { category, subTab };

    ShellTabButton(Kind kind, const QString &symbol, const QString &title, QWidget *parent = nullptr);

    bool isCurrent() const { return m_current; }
    void setCurrent(bool current);
    QString title() const { return m_title; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont symbolFont() const;
    QFont titleFont() const;
    QSize contentSize() const;

    Kind m_kind;
    QString m_symbolGlyph;
    QString m_title;
    bool m_current = false;
};
