#pragma once

#include "model/Vessel.h"

#include <QDialog>

class AppViewModel;
class QLineEdit;
namespace ui {
class NumberField;
class PillButton;
}

// Renames a vessel and changes its type and length. The length field shows the stored length
// rounded; left untouched, the stored length is saved as it was.
class EditVesselView : public QDialog {
    Q_OBJECT
public:
    EditVesselView(AppViewModel &store, Vessel vessel, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *typeField() const { return m_type; }
    ui::NumberField *lengthField() const { return m_length; }
    ui::PillButton *saveButton() const { return m_save; }

    // The vessel as it opened, with the form's fields.
    Vessel edited() const;
    // Writes the fields changed in the form onto the vessel as stored now.
    void save();

private:
    AppViewModel &m_store;
    Vessel m_vessel;
    QLineEdit *m_name;
    QLineEdit *m_type;
    ui::NumberField *m_length;
    ui::PillButton *m_save;
};
