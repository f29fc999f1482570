#pragma once

#include "app/ui/Typography.h"

#include <QFrame>
#include <QPushButton>

class QButtonGroup;
class QHBoxLayout;

namespace ui {

// A row of exclusive choices. Two looks: `accent` (inside one outline, the chosen segment filled
// with the accent) and `track` (on a grey track, the chosen segment raised on the surface colour).
class SegmentedControl : public QFrame {
    Q_OBJECT
public:
    enum class Look { accent, track };

    explicit SegmentedControl(QWidget *parent = nullptr, Look look = Look::accent);

    // Adds a segment; `id` is its id in group() (-1: the next free one).
    QPushButton *addSegment(const QString &text, int id = -1);
    QButtonGroup *group() const { return m_group; }
    QList<QPushButton *> segments() const { return m_segments; }
    void setTextStyle(const TextStyle &style);
    // Segments share the width (true) or keep their own (false, the default).
    void setStretched(bool stretched);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *m_row;
    QButtonGroup *m_group;
    QList<QPushButton *> m_segments;
    TextStyle m_textStyle = Text::subheadline.medium();
    bool m_stretched = false;
    Look m_look;
};

// One segment of a segmented control.
class Segment : public QPushButton {
    Q_OBJECT
public:
    Segment(const QString &text, const TextStyle &style, SegmentedControl::Look look, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    SegmentedControl::Look m_look;
};

} // namespace ui
