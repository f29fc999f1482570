#pragma once

#include "app/ui/NumberField.h"

#include <functional>

// A number of the working plan, typed as the user's locale writes it and written back when editing
// ends (Return, or leaving the field for another in the window), and only when the text was
// changed: a stored 12.3456 shown as "12.346" stays 12.3456 until someone edits it. Text that reads
// as no number shows so while it is typed and after editing ends: it leaves the value alone, stays
// as typed with the field's outline, and keeps the plan from being saved until it is mended or
// the plan is replaced. A field left empty shows the stored value again.
class PlanNumberField : public ui::NumberField {
    Q_OBJECT
public:
    // `scale` multiplies the stored value for display (100 shows a fraction as a percentage).
    PlanNumberField(
        std::function<double()> read, std::function<void(double)> write, double scale = 1, QWidget *parent = nullptr);

    // Shows the stored value again (after an outside change); keeps the text while it is edited
    // (typed and not yet committed).
    void refresh();
    // Commits the typed text as editing's end does.
    void commit();
    // Drops what was typed and shows the stored value (another plan was brought up).
    void discardTyped();

signals:
    // Editing ended and what was typed is committed: the plan's figures may have changed.
    void edited();

protected:
    // The window losing the focus (another window, or this one closing) ends no editing: the text
    // stays as typed until the field is left or the plan saved.
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The stored value as the field shows it: at most three decimals.
    void showStored();

    std::function<double()> m_read;
    std::function<void(double)> m_write;
    double m_scale;
    QString m_shown;
    bool m_windowLeft = false;
};
