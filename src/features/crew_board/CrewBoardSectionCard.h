#pragma once

#include "features/crew_board/CrewBoardLists.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QUuid>
#include <QWidget>

// One section card of the crew board: its coloured title and its posts in one of the four row
// styles (announcement card, schedule row, task row, note row).
//
// The rows are painted, not built as widgets, so a section of thousands of posts costs only the
// rows on screen. A click on a row opens its post; a click on a task row's box acknowledges it.
class CrewBoardSectionCard : public QWidget {
    Q_OBJECT
public:
    explicit CrewBoardSectionCard(QWidget *parent = nullptr);

    // `userID` decides which task rows are ticked; `now` is the moment relative ages count from.
    void setSection(const BoardSection &section, const QString &userID, const QDateTime &now);
    const BoardSection &section() const { return m_section; }

    // The rectangle of a post's row and of a task row's box (empty when the post is not listed).
    QRectF rowRect(const QUuid &id) const;
    QRectF checkBoxRect(const QUuid &id) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void postClicked(const QUuid &id);
    void acknowledgeClicked(const QUuid &id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Row {
        QRectF rect;
        int bodyLines = 0;
        double headingHeight = 0; // the schedule and note rows' heading wraps
    };
    double headerHeight() const;
    double rowHeight(const CrewBoardPost &post, double width, Row *row) const;
    double noteAgeWidth(const CrewBoardPost &post) const;
    QList<Row> layoutRows(double width, double *total) const;
    int rowAt(const QPointF &point) const;
    void paintRow(QPainter &painter, const CrewBoardPost &post, const Row &row, bool hovered) const;

    BoardSection m_section;
    QString m_userID;
    QDateTime m_now;
    QList<Row> m_rows;
    int m_hovered = -1;
};
