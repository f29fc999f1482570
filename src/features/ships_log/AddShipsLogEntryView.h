#pragma once

#include "features/ships_log/ShipsLogForm.h"
#include "model/GuestProfile.h"

#include <QDialog>

#include <functional>
#include <optional>

class AppViewModel;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QVBoxLayout;
namespace ui {
class Label;
class NumberField;
class PillButton;
} // namespace ui

// The sheet that logs a new passage of the selected vessel or edits one: when and how long, the
// ports, distance and fuel, the conditions, the duty roster, the guest manifest and notes. Numbers
// are read as the user's locale writes them; an edit writes only what was changed onto the entry
// as stored then.
class AddShipsLogEntryView : public QDialog {
    Q_OBJECT
public:
    AddShipsLogEntryView(AppViewModel &vm, std::optional<ShipsLogEntry> editing, QWidget *parent = nullptr);

    // The form as the fields hold it now.
    ShipsLogForm form() const;
    // Stores the entry and closes; does nothing (and stays open) when a new entry has no vessel.
    void save();

    // The roster and manifest as edited (rows are widgets of their own; these read them back).
    QList<CrewDutyEntry> crewRoster() const { return m_form.crewRoster; }
    QList<GuestManifestEntry> guests() const { return m_form.guests; }
    void addCrewRow();
    void addGuestRow();
    void removeCrewRow(const QUuid &id);
    void removeGuestRow(const QUuid &id);
    void pickCrew(const QUuid &rowID, const CrewMember &member);
    void pickGuest(const QUuid &rowID, const GuestProfile &guest);
    void setCrewRow(const CrewDutyEntry &row);
    void setGuestRow(const GuestManifestEntry &row);

    // The captain menu's items and the two library menus' items as shown now (first "Type a name…").
    QStringList captainMenuItems() const;
    QString libraryToolTip(bool crew) const;

    ui::PillButton *saveButton() const { return m_save; }

private:
    void rebuildCrew();
    void rebuildGuests();
    void refreshSave();
    void refreshCrewField();
    // The crew library's menu of a row whose name is typed into `field`.
    QMenu *crewMenu(QWidget *parent, QLineEdit *field, const std::function<void(const CrewMember &)> &picked) const;

    AppViewModel &m_vm;
    ShipsLogForm m_form;
    ui::PillButton *m_save;
    QDateTimeEdit *m_date;
    ui::NumberField *m_hours, *m_crew, *m_distance, *m_fuel, *m_wind, *m_wave;
    // What Crew held while the roster counts the crew: its text and the number it read as.
    std::pair<QString, std::optional<double>> m_crewAside;
    QLineEdit *m_skipper, *m_departure, *m_arrival, *m_windDir;
    QComboBox *m_weather, *m_sea;
    QPlainTextEdit *m_notes;
    QVBoxLayout *m_crewRows;
    ui::Label *m_crewEmpty;
    QVBoxLayout *m_guestRows;
    ui::Label *m_guestEmpty;
};
