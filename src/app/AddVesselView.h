#pragma once

#include "model/Vessel.h"

#include <QDialog>

#include <optional>

class AppViewModel;
class QLineEdit;
class QPushButton;

// The new-vessel form: name, type, length and current engine hours. Adds the vessel through the
// store (which selects it when no vessel is selected) and closes; Cancel leaves nothing behind.
// The name is taken exactly as typed: a name of blanks is a name.
class AddVesselView : public QDialog {
    Q_OBJECT
public:
    explicit AddVesselView(AppViewModel &store, QWidget *parent = nullptr);

    // A typed number: not empty, no blank at either end, a decimal number with "." (sign and
    // exponent allowed, no grouping) up to its last character, and finite. Anything else is none.
    static std::optional<double> readNumber(const QString &text);
    // The vessel the form's texts describe; length and hours that are no number count as 0. Hours
    // that are a number are a reading taken now (`engineHoursUpdatedAt`).
    static Vessel vesselFromForm(const QString &name, const QString &type, const QString &length, const QString &hours);

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *typeField() const { return m_type; }
    QLineEdit *lengthField() const { return m_length; }
    QLineEdit *hoursField() const { return m_hours; }
    QPushButton *addButton() const { return m_add; }

private:
    void addVessel();

    AppViewModel &m_store;
    QLineEdit *m_name;
    QLineEdit *m_type;
    QLineEdit *m_length;
    QLineEdit *m_hours;
    QPushButton *m_add;
};
