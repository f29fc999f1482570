#pragma once

#include "model/Vessel.h"

#include <QDialog>

#include <optional>

class AppViewModel;
class QLineEdit;
class QPushButton;
namespace ui {
class NumberField;
}

// The new-vessel form: name, type, length and current engine hours. Adds the vessel through the
// store (which selects it when no vessel is selected) and closes; Cancel leaves nothing behind.
// The name is taken exactly as typed: a name of blanks is a name.
class AddVesselView : public QDialog {
    Q_OBJECT
public:
    explicit AddVesselView(AppViewModel &store, QWidget *parent = nullptr);

    // The vessel the form describes; a length or hours that are no number count as 0. Hours that
    // are a number are a reading taken now (`engineHoursUpdatedAt`).
    static Vessel vesselFromForm(
        const QString &name, const QString &type, std::optional<double> length, std::optional<double> hours);

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *typeField() const { return m_type; }
    ui::NumberField *lengthField() const { return m_length; }
    ui::NumberField *hoursField() const { return m_hours; }
    QPushButton *addButton() const { return m_add; }

private:
    void addVessel();

    AppViewModel &m_store;
    QLineEdit *m_name;
    QLineEdit *m_type;
    ui::NumberField *m_length;
    ui::NumberField *m_hours;
    QPushButton *m_add;
};
