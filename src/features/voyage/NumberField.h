#pragma once

#include <QLineEdit>

#include <functional>

// A number typed in the user's locale, written back when editing ends (Return or leaving the
// field), and only when the text was changed: a stored 12.3456 shown as "12.346" stays 12.3456
// until someone edits it. Text that is no finite number leaves the value alone and the field
// shows the stored value again.
class NumberField : public QLineEdit {
    Q_OBJECT
public:
    // `scale` multiplies the stored value for display (100 shows a fraction as a percentage).
    NumberField(
        std::function<double()> read, std::function<void(double)> write, double scale = 1, QWidget *parent = nullptr);

    // Shows the stored value again (after an outside change); keeps the text while it is edited.
    void refresh();
    // Commits the typed text as editing's end does.
    void commit();

private:
    std::function<double()> m_read;
    std::function<void(double)> m_write;
    double m_scale;
    QString m_shown;
};
