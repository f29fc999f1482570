#pragma once

#include "app/ui/Ink.h"
#include "app/ui/Typography.h"

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace ui {

class Label;
class PillButton;
class SymbolLabel;

// What a screen or list shows when it has nothing to show: a large symbol, a title, an optional
// message and optional actions, centred.
class EmptyState : public QWidget {
    Q_OBJECT
public:
    EmptyState(
        const QString &symbol, const QString &title, const QString &message = QString(), QWidget *parent = nullptr);

    SymbolLabel *symbol() const { return m_symbol; }
    Label *titleLabel() const { return m_title; }
    Label *messageLabel() const { return m_message; }
    void setSymbolStyle(int size, const Ink &ink);
    void setTitleStyle(const TextStyle &style, const Ink &ink = ColorRole::text);
    void setMessageStyle(const TextStyle &style, const Ink &ink = ColorRole::secondaryText);
    void setSpacing(int spacing);
    // Wraps the message at `width` pixels.
    void setMessageWidth(int width);
    // Adds a button under the message: prominent (accent) or bordered.
    PillButton *addAction(const QString &text, bool prominent = false);

private:
    QVBoxLayout *m_column;
    QHBoxLayout *m_actions;
    SymbolLabel *m_symbol;
    Label *m_title;
    Label *m_message;
};

} // namespace ui
