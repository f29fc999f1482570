#pragma once

#include "app/ui/Ink.h"
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
namespace ui {
class NumberField;
}

// One meter of the hours editor: icon tile, name and subtitle, the present reading, a field for
// the new value and a "Set" button (on while the field holds a reading). Return in the field or
// "Set" runs onCommit; the row itself changes nothing.
class HoursEditorRow : public QWidget {
    Q_OBJECT
public:
    HoursEditorRow(QString icon, ui::Ink ink, QString label, QString subtitle, double current,
        std::function<void()> onCommit, QWidget *parent = nullptr);

    // The reading as every screen shows hours, then "hrs" ("1,250.5 hrs", "1.250,5 hrs", "1,250 hrs").
    static QString currentText(double current);

    QString label() const { return m_label; }
    void setCurrent(double current);
    QString currentText() const;
    // Takes a reading: a number of 0 or more.
    ui::NumberField *input() const { return m_input; }
    QPushButton *setButton() const { return m_set; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_label;
    std::function<void()> m_onCommit;
    QLabel *m_current;
    ui::NumberField *m_input;
    QPushButton *m_set;
};
