#pragma once

#include <QList>
#include <QWidget>

#include <optional>

class AppViewModel;
class QLineEdit;
namespace ui {
class Label;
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

    QLineEdit *field(Meter meter) const { return m_fields.at(meter); }
    ui::Label *reading(Meter meter) const { return m_readings.at(meter); }
    ui::PillButton *deleteButton() const { return m_delete; }

    // Applies the typed reading; a text that is no finite number, or below 0, changes nothing.
    void set(Meter meter);
    // A typed meter reading: a finite decimal number with no blank at either end, not below 0.
    static std::optional<double> readReading(const QString &text);
    void askToDelete();

private:
    void refresh();

    AppViewModel &m_store;
    QList<QLineEdit *> m_fields;
    QList<ui::Label *> m_readings;
    QList<ui::PillButton *> m_setButtons;
    ui::PillButton *m_delete = nullptr;
};
