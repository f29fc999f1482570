#pragma once

#include "app/ui/Card.h"
#include "app/ui/Typography.h"

#include <QWidget>

class QBoxLayout;
class QHBoxLayout;

namespace ui {

class Label;
class SymbolLabel;

// One line of a form: a label and the controls it names. The label sits in a column of its own,
// right-aligned (`leading`), or above the controls (`above`).
class FormRow : public QWidget {
    Q_OBJECT
public:
    enum class LabelPlace { leading, above };

    FormRow(const QString &label, QList<QWidget *> controls, QWidget *parent = nullptr,
        LabelPlace place = LabelPlace::leading);

    Label *label() const { return m_label; }
    void addControl(QWidget *control);
    void setLabelWidth(int width);
    void setControlSpacing(int spacing);
    // Controls keep their own width (the default) or take the rest of the line.
    void setControlsStretched(bool stretched);

private:
    Label *m_label;
    QHBoxLayout *m_controls;
    QBoxLayout *m_line;
    bool m_stretched = false;
};

// A field in a rounded frame, with an optional symbol before it: the field is drawn plain and the
// frame is its border. On the navy of the sign-in screens, setOnBrand(true).
class FieldFrame : public Card {
    Q_OBJECT
public:
    FieldFrame(const QString &symbol, QWidget *field, QWidget *parent = nullptr);

    QWidget *field() const { return m_field; }
    SymbolLabel *symbolLabel() const { return m_symbol; }
    void setOnBrand(bool onBrand);
    void setMargins(int horizontal, int vertical);

private:
    QWidget *m_field;
    SymbolLabel *m_symbol = nullptr;
    QHBoxLayout *m_row;
};

} // namespace ui
