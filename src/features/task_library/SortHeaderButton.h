#pragma once

#include <QPushButton>

namespace ui {
class Label;
class SymbolLabel;
} // namespace ui

// A column heading of the task tables: its title at 11 points semibold, in the accent colour with
// an up or down chevron while the table is sorted by it, in the secondary colour otherwise.
class SortHeaderButton : public QPushButton {
    Q_OBJECT
public:
    SortHeaderButton(const QString &title, int chevronSpacing, QWidget *parent = nullptr);

    void setSortState(bool active, bool ascending);
    bool isActive() const { return m_active; }
    // "chevron.up", "chevron.down", or "" while not active.
    QString chevronName() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ui::Label *m_title;
    ui::SymbolLabel *m_chevron;
    bool m_active = false;
    bool m_ascending = true;
};
