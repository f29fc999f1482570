#pragma once

#include "app/ui/Ink.h"
#include "app/ui/Typography.h"

#include <QAbstractButton>

class QHBoxLayout;

namespace ui {

class Label;
class SymbolLabel;

// The title line above a group: an optional symbol, the title, an optional count "(n)" and
// trailing widgets. A collapsible header shows a chevron (turned down while expanded) and is
// clicked to toggle; a plain one ignores the pointer.
class SectionHeader : public QAbstractButton {
    Q_OBJECT
public:
    SectionHeader(const QString &symbol, const QString &title, QWidget *parent = nullptr);

    Label *titleLabel() const { return m_title; }
    void setTitleStyle(const TextStyle &style, const Ink &ink = ColorRole::secondaryText);
    void setSymbolStyle(int size, const Ink &ink);
    void setCount(qsizetype count);
    Label *countLabel() const { return m_count; }
    void setCollapsible(bool collapsible, bool expanded = true);
    bool isExpanded() const { return m_expanded; }
    // Puts a widget right after the title (and count): a badge that belongs to the title.
    void addBesideTitle(QWidget *widget);
    // Puts a widget at the trailing end.
    void addTrailing(QWidget *widget);
    QHBoxLayout *row() const { return m_row; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *m_row;
    SymbolLabel *m_chevron;
    SymbolLabel *m_symbol = nullptr;
    Label *m_title;
    Label *m_count = nullptr;
    bool m_expanded = true;
    bool m_collapsible = false;
};

} // namespace ui
