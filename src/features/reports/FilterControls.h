#pragma once

#include "app/ui/Ink.h"

#include <QAbstractButton>
#include <QLayout>
#include <QList>
#include <QScrollArea>
#include <QStringList>

#include <functional>

class QHBoxLayout;

namespace reports {

// A cell of an option grid: the option's text on one line (cut with "…" when it does not fit),
// on the accent with white text while chosen, on a pale grey wash with primary text otherwise.
class OptionChip : public QAbstractButton {
    Q_OBJECT
public:
    explicit OptionChip(const QString &text, QWidget *parent = nullptr);
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_chosen = false;
    bool m_hovered = false;
};

// Lays its items out row by row in as many columns as the width allows: the largest number of
// columns of at least `minimumColumn` pixels with `spacing` between them, sharing the width
// equally. Its height follows its width.
class AdaptiveGridLayout : public QLayout {
public:
    explicit AdaptiveGridLayout(int minimumColumn, int spacing, QWidget *parent = nullptr);
    ~AdaptiveGridLayout() override;

    // The number of columns that `width` pixels hold; at least one.
    static int columnsFor(int width, int minimumColumn, int spacing);

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

private:
    int rowHeight() const;
    QList<QLayoutItem *> m_items;
    int m_minimumColumn;
    int m_gap;
};

// The multi-select grid of one filter: a chip per option in the given order and, only while
// something is chosen, "Clear selection" under it. `isChosen` and `toggle` read and change the
// filter's set; `clear` empties it. `refresh()` redraws the chips from the set.
class OptionGrid : public QWidget {
    Q_OBJECT
public:
    OptionGrid(const QStringList &labels, std::function<bool(int)> isChosen, std::function<void(int)> toggle,
        std::function<void()> clear, QWidget *parent = nullptr);
    void refresh();
    QList<OptionChip *> chips() const { return m_chips; }
    QAbstractButton *clearButton() const { return m_clear; }

private:
    QList<OptionChip *> m_chips;
    QAbstractButton *m_clear;
    std::function<bool(int)> m_isChosen;
};

// One row of items that never wraps: what does not fit is reached by scrolling sideways, with no
// scroll bar shown.
class FlowRow : public QScrollArea {
    Q_OBJECT
public:
    explicit FlowRow(int spacing, QWidget *parent = nullptr);
    void addWidget(QWidget *widget);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    QWidget *m_strip;
    QHBoxLayout *m_row;
};

} // namespace reports
