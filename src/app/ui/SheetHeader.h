#pragma once

#include "app/ui/Ink.h"
#include "app/ui/Typography.h"

#include <QWidget>

class QDialog;
class QHBoxLayout;
class QVBoxLayout;

namespace ui {

class Label;
class PillButton;
class SymbolLabel;

// The top of a form sheet: an optional symbol, the title (with an optional line under it), any
// accessories, then "Cancel" (bordered; it rejects the sheet) and the confirm button (solid accent,
// the sheet's default button), over a divider. The sheet connects the confirm button and sets the
// object names, enabling and tooltips of the buttons the header exposes.
class SheetHeader : public QWidget {
    Q_OBJECT
public:
    // Whether Return confirms the sheet (the confirm button is its default button).
    enum class ReturnKey { confirms, ignored };

    SheetHeader(
        const QString &title, const QString &confirmText, QDialog *sheet, ReturnKey returnKey = ReturnKey::confirms);

    Label *titleLabel() const { return m_title; }
    void setTitleStyle(const TextStyle &style);
    // A symbol before the title, in the accent's text colour (its size is the first call's).
    SymbolLabel *setSymbol(const QString &symbol, int size = 18);
    // A second line under the title, in secondary text; shown as plain text.
    Label *setSubtitle(const QString &text, const TextStyle &style = Text::subheadline);
    // Puts a widget before the buttons (and before them in the tab order), `gap` pixels beyond the
    // row's spacing away from them.
    void addAccessory(QWidget *widget, int gap = 0);
    // Puts a widget under the row, above the divider: a message that belongs to the header.
    void addBelow(QWidget *widget);
    // The buttons in body text on badge corners, for the denser forms.
    void setCompactButtons();

    PillButton *cancelButton() const { return m_cancel; }
    PillButton *confirmButton() const { return m_confirm; }
    // The row of the title and the buttons: its margins and spacing are the sheet's to set.
    QHBoxLayout *row() const { return m_row; }

private:
    QVBoxLayout *m_column;
    QHBoxLayout *m_row;
    QVBoxLayout *m_titles;
    Label *m_title;
    Label *m_subtitle = nullptr;
    SymbolLabel *m_symbol = nullptr;
    PillButton *m_cancel;
    PillButton *m_confirm;
};

} // namespace ui
