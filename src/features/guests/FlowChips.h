#pragma once

#include <QList>
#include <QRectF>
#include <QStringList>
#include <QWidget>

// A grid of capsule chips in list order: as many columns of at least 80 pixels as fit, sharing
// the width, 6 apart; each chip centred in its cell, a long text wrapping inside its column.
class FlowChips : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumColumn = 80;
    static constexpr int spacing = 6;

    explicit FlowChips(const QStringList &items, QWidget *parent = nullptr);

    const QStringList &items() const { return m_items; }
    // The chips' rectangles at a width, in list order.
    QList<QRectF> chipRects(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF textBox(const QString &item, double columnWidth) const;

    QStringList m_items;
};
