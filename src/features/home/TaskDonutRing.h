#pragma once

#include "features/home/HomeFigures.h"

#include <QWidget>

#include <array>

// The open tasks as a ring: overdue in red, due soon in orange, on track in green, clockwise from
// twelve o'clock over a faint track. It fills the square that fits its rectangle.
class TaskDonutRing : public QWidget {
    Q_OBJECT
public:
    static constexpr double lineWidth = 14;

    explicit TaskDonutRing(HomeFigures::TaskCounts counts, QWidget *parent = nullptr);

    // The three shares of the outline as [start, end) fractions, red, orange, green; a count of 0
    // gives an empty span. One open task and none divide by 1, so a lone task fills the ring.
    struct Span {
        double start = 0;
        double end = 0;
    };
    static std::array<Span, 3> spans(const HomeFigures::TaskCounts &counts);

    HomeFigures::TaskCounts counts() const { return m_counts; }
    void setCounts(const HomeFigures::TaskCounts &counts);
    QSize sizeHint() const override { return {110, 110}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    HomeFigures::TaskCounts m_counts;
};
