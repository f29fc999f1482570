#pragma once

#include "features/weather/WeatherData.h"

#include <QWidget>

// The water level between the given high and low waters: a half-cosine curve through every event
// with a filled area under it, each event's dot with its height and time, and a dashed "NOW" line
// where the current time falls. Fewer than two distinct times show "Insufficient tide data".
class TideCurveView : public QWidget {
    Q_OBJECT
public:
    explicit TideCurveView(QList<TideEvent> tides, QWidget *parent = nullptr);

    // The events in time order (the given list is kept as it is).
    static QList<TideEvent> sorted(const QList<TideEvent> &tides);
    // Whether there is a curve to draw: two events or more over a span of time.
    static bool isDrawable(const QList<TideEvent> &sortedTides);
    // The height at `time`: half-cosine between the events either side.
    static double heightAt(const QList<TideEvent> &sortedTides, double secondsSinceEpoch);
    // The curve's points for a view of `size`.
    static QList<QPointF> curvePoints(const QList<TideEvent> &sortedTides, const QSizeF &size);
    // Where an event's dot sits in a view of `size`.
    static QPointF eventPoint(const QList<TideEvent> &sortedTides, const TideEvent &event, const QSizeF &size);
    // A label's centre kept 14 points inside either edge.
    static double heldInside(double x, double width) { return std::min(std::max(14.0, x), width - 14.0); }
    // The middle of an event's two label lines (height and time) for a dot at `dotY` in a view
    // `height` high: beyond a high tide's dot and below a low one's where the lines fit there,
    // else on the dot's other side, and never outside the view.
    static double labelCentreY(double dotY, bool high, double height);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<TideEvent> m_tides;
};

// The event times under the curve, each at its event's place.
class TideTimeAxisView : public QWidget {
    Q_OBJECT
public:
    explicit TideTimeAxisView(QList<TideEvent> tides, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<TideEvent> m_tides;
};
