#pragma once

#include <QAbstractButton>

// A button of the category bar (symbol and title side by side) or of the sub-tab strip (symbol over
// title; beside it, in less padding, when compact: on a short window). Drawn by hand so its highlight, fonts and spacing are exactly the bar's: white text at
// 70 % when idle, white with a translucent rounded highlight when it is the current one.
class ShellTabButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { category, subTab };

    ShellTabButton(Kind kind, const QString &symbol, const QString &title, QWidget *parent = nullptr);

    bool isCurrent() const { return m_current; }
    void setCurrent(bool current);
    // Less padding, and a sub-tab's symbol beside its title: the bars of a short window.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    QString title() const { return m_title; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont symbolFont() const;
    QFont titleFont() const;
    QSize contentSize() const;
    // The padding around the content, on either side.
    QSize padding() const;
    // Between the symbol and the title.
    int symbolGap() const;
    // A sub-tab's symbol over its title; beside it when compact.
    bool stacked() const { return m_kind == Kind::subTab && !m_compact; }

    Kind m_kind;
    QString m_symbolGlyph;
    QString m_title;
    bool m_current = false;
    bool m_compact = false;
};
