#pragma once

#include "app/ui/Card.h"

class QLineEdit;

namespace ui {

class SymbolButton;

// A search line: a magnifying glass, a plain text field and, while there is text, a clear button,
// on a rounded face.
class SearchField : public Card {
    Q_OBJECT
public:
    explicit SearchField(const QString &placeholder, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    SymbolButton *clearButton() const { return m_clear; }
    // Shows the clear button while the field has text (on by default).
    void setClearable(bool clearable);

private:
    QLineEdit *m_field;
    SymbolButton *m_clear;
    bool m_clearable = true;
};

} // namespace ui
