#pragma once

#include <QLayout>
#include <QList>

// Lays its items out left to right in their own sizes, going on to a new line where the width
// ends, so that every chip of the contacts' filter shows whole. Its height follows its width.
class ChipFlowLayout : public QLayout {
public:
    ChipFlowLayout(int spacing, QWidget *parent = nullptr);
    ~ChipFlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the items in `rect` (when `place`) and gives the height they take.
    int arrange(const QRect &rect, bool place) const;

    QList<QLayoutItem *> m_items;
    int m_gap;
};
