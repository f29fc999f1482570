#pragma once

#include "model/SavedWaypoint.h"
#include "model/Waypoint.h"

#include <QDialog>
#include <QPointer>

#include <optional>
#include <utility>

class AppViewModel;
class QLineEdit;
namespace ui {
class Label;
class NumberField;
class PillButton;
} // namespace ui

// Adds a waypoint to the library or edits one: a name, a latitude and a longitude typed in
// either coordinate format (decimal degrees as the user's locale writes numbers, or degrees,
// minutes and seconds), an optional category and notes. Save writes the library through the
// store; the dialog then closes with the saved record in `saved()`.
class SavedWaypointEditor : public QDialog {
    Q_OBJECT
public:
    SavedWaypointEditor(AppViewModel &vm, std::optional<SavedWaypoint> editing, QWidget *parent = nullptr);

    // The position the two fields give, inside the globe's range; an untouched field gives the
    // stored value it was filled from, unrounded.
    std::optional<std::pair<double, double>> parsedCoordinates() const;
    bool canSave() const;
    // Stores the waypoint (an edit of the stored record, else a new one at the end).
    void save();
    const std::optional<SavedWaypoint> &saved() const { return m_saved; }
    // "Pick coordinates on map": the chart picker, whose point fills the coordinate fields.
    void presentMapPicker();
    void applyPickedLocation(const Waypoint &waypoint);
    QDialog *shownSheet() const { return m_sheet; }

    QLineEdit *nameField() const { return m_name; }
    ui::NumberField *latitudeField() const { return m_latitude; }
    ui::NumberField *longitudeField() const { return m_longitude; }
    QLineEdit *categoryField() const { return m_category; }
    QLineEdit *notesField() const { return m_notes; }
    ui::Label *statusLabel() const { return m_status; }
    ui::PillButton *saveButton() const { return m_save; }

private:
    void refresh();

    AppViewModel &m_vm;
    std::optional<SavedWaypoint> m_editing;
    std::optional<SavedWaypoint> m_saved;
    QString m_format;
    // The degrees, minutes and seconds texts the fields were filled with ("dms" only).
    QString m_seededLatitude;
    QString m_seededLongitude;
    QLineEdit *m_name;
    ui::NumberField *m_latitude;
    ui::NumberField *m_longitude;
    QLineEdit *m_category;
    QLineEdit *m_notes;
    ui::Label *m_status;
    ui::PillButton *m_save;
    QPointer<QDialog> m_sheet;
};
