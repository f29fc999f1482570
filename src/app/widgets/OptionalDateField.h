#pragma once

#include "app/ui/Typography.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class QCheckBox;
class QDateEdit;

// A date a record may have or not: a switch ("Has expiry date") over a day picker shown while it
// is on. Picking a day keeps the time of day of the value; turning the switch off and on again
// brings back the day last picked.
class OptionalDateField : public QWidget {
    Q_OBJECT
public:
    OptionalDateField(
        const QString &label, const QDateTime &value, const ui::TextStyle &labelStyle, QWidget *parent = nullptr);

    // The value while the switch is on.
    std::optional<QDateTime> date() const;
    void setOn(bool on);

    QCheckBox *toggle() const { return m_toggle; }
    QDateEdit *picker() const { return m_picker; }

private:
    void refresh();

    QDateTime m_value;
    QCheckBox *m_toggle;
    QDateEdit *m_picker;
};
