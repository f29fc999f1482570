#pragma once

#include <QList>
#include <QWidget>

#include <optional>

class AppViewModel;
namespace ui {
class Label;
class NumberField;
class PillButton;
} // namespace ui

// The selected vessel's six hour meters, each with a field for a new reading applied at once
// (Return or Set), and the danger zone that deletes the vessel after the "Delete Vessel?" alert.
// Readings are offered to those who may change vessels; the delete to the owner and admins, never
// for the only vessel.
class HourMetersSection : public QWidget {
    Q_OBJECT
public:
    enum Meter { engine1, engine2, engine3, generator1, generator2, hydraulic, meterCount };

    explicit HourMetersSection(AppViewModel &store, QWidget *parent = nullptr);

    ui::NumberField *field(Meter meter) const { return m_fields.at(meter); }
    ui::Label *reading(Meter meter) const { return m_readings.at(meter); }
    ui::PillButton *deleteButton() const { return m_delete; }

    // Applies the typed reading; a text that is no number, or one below 0, changes nothing (the
    // field says why).
    void set(Meter meter);
    void askToDelete();

private:
    void refresh();

    AppViewModel &m_store;
    QList<ui::NumberField *> m_fields;
    QList<ui::Label *> m_readings;
    QList<ui::PillButton *> m_setButtons;
    ui::PillButton *m_delete = nullptr;
};
