#pragma once

#include "features/home/HomeFigures.h"

#include <QList>
#include <QString>
#include <QWidget>

// The rows of the two task panels of the home dashboard, one per vessel, drawn as one widget:
// each row 44 points high and followed by a faint divider (the last one too).
//  - counts: the vessel's name, then three count badges 56 points wide, "OPEN", "OVERDUE" and
//    "DUE SOON", each in its colour when above 0 and in the secondary colour at 0;
//  - bars: the vessel's name over a stacked bar 8 points high of its overdue, due-soon and on-track
//    shares (an empty track when the vessel has no open task).
class VesselTaskRows : public QWidget {
    Q_OBJECT
public:
    enum class Kind { counts, bars };
    struct Row {
        QString name;
        HomeFigures::TaskCounts counts;
        friend bool operator==(const Row &, const Row &) = default;
    };

    explicit VesselTaskRows(Kind kind, QWidget *parent = nullptr);

    // Draws these rows from now on; asks for a new height only when their number changes.
    void setRows(QList<Row> rows);
    const QList<Row> &rows() const { return m_rows; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintCounts(class QPainter &painter, const QRect &row, const Row &entry) const;
    void paintBar(QPainter &painter, const QRectF &bar, const HomeFigures::TaskCounts &counts) const;

    Kind m_kind;
    QList<Row> m_rows;
};
