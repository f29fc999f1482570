#pragma once

#include <QAbstractButton>
#include <QWidget>

// Pieces of the guest form.

// Children laid out in as many columns of at least `minimumColumn` pixels as fit, sharing the
// width, `spacing` apart. A child either fills its cell or keeps its own width at the cell's
// leading edge.
class AdaptiveGrid : public QWidget {
    Q_OBJECT
public:
    AdaptiveGrid(int minimumColumn, bool fillCells, QWidget *parent = nullptr);

    void addItem(QWidget *item);
    void clearItems();
    const QList<QWidget *> &items() const { return m_items; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int place(int width, bool apply) const;

    int m_minimumColumn;
    bool m_fill;
    QList<QWidget *> m_items;
};

// A checkable chip that fills its cell: a ticked or empty circle and the title, washed with the
// accent while checked, outlined by a faint rounded rectangle.
class ToggleChip : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleChip(const QString &title, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(40, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The upper-case caption over a form field: 9 points, bold, secondary, tracking 1.
QWidget *formCaption(const QString &label, QWidget *parent);
