#pragma once

#include "app/ui/Card.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QHBoxLayout;
class QVBoxLayout;
class QWidget;
namespace ui {
class SymbolButton;
}

// The count tile of the task list: an upper-cased name, a big number in the card's colour, an
// optional per-category breakdown behind an expander, and, when it has an action, hover feedback
// and a "View details" footer. The caller owns every value; the card keeps only its hover and
// expanded state. Compact (on a short window) the number stands beside the name instead of under it.
class SummaryCard : public ui::Card {
    Q_OBJECT
public:
    SummaryCard(QString label, int count, QColor color, std::optional<QString> subtitle = std::nullopt,
        QList<std::pair<QString, int>> categories = {}, std::function<void()> onTap = {}, QWidget *parent = nullptr);

    bool isTappable() const { return bool(m_onTap); }
    bool isHovered() const { return m_isHovered; }
    bool isExpanded() const { return m_isExpanded; }
    void setExpanded(bool expanded);
    bool hasExpander() const { return !m_categories.isEmpty(); }
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    // "Click to view <label> tasks" when tappable, else empty.
    QString tooltipText() const;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void restyle();

    QString m_label;
    QColor m_color;
    QList<std::pair<QString, int>> m_categories;
    std::function<void()> m_onTap;
    bool m_isHovered = false;
    bool m_isExpanded = false;
    ui::SymbolButton *m_expander = nullptr;
    QWidget *m_breakdown = nullptr;
    QVBoxLayout *m_column;
    QHBoxLayout *m_top; // the names, and the number when compact
    QHBoxLayout *m_countRow;
    bool m_compact = false;
};
