#pragma once

#include "model/HourSource.h"
#include "model/Vessel.h"

#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class AppViewModel;
class QComboBox;
class QMessageBox;
class QPushButton;
namespace ui {
class Label;
class NumberField;
} // namespace ui

// The form in which the current readings of a vessel's hour meters are entered: the page of the
// Update Hours tab, and a sheet over the home dashboard.
//
// The vessel is chosen here without changing the application's selection; the fields open with
// the vessel's readings (a meter at 0 or less opens blank), which a field left as it opened saves
// exactly. A blank field leaves its meter as it is; a shown field that is not a valid reading (no
// number, or one below 0) stops the save and is named in an alert, so nothing is half saved.
// Saving stamps the vessel's hours-entered date even when no meter changed.
class UpdateHoursView : public QWidget {
    Q_OBJECT
public:
    // `done`: what follows a save in the sheet (it closes); the page confirms with an alert instead.
    UpdateHoursView(AppViewModel &vm, bool isSheet, std::function<void()> done = {}, QWidget *parent = nullptr);

    enum class SaveResult { saved, noVessel, notAllowed, invalid };

    std::optional<QUuid> selectedVesselID() const { return m_selectedVesselID; }
    std::optional<Vessel> selectedVessel() const;
    void selectVessel(const std::optional<QUuid> &id);
    ui::NumberField *field(HourSource source) const { return m_fields.value(source); }
    bool isRowShown(HourSource source) const;
    QPushButton *saveButton() const { return m_save; }
    // The alert shown after the last save, while it is up.
    QMessageBox *alert() const { return m_alert; }
    SaveResult save();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuildPicker();
    void loadCurrentValues();
    void syncSelection();
    void followSelectedVessel();
    void refreshRows();
    void showAlert(const QString &title, const QString &message, bool toTasks);

    AppViewModel &m_vm;
    bool m_isSheet;
    std::function<void()> m_done;
    std::optional<QUuid> m_selectedVesselID;
    QComboBox *m_picker = nullptr;
    QHash<HourSource, ui::NumberField *> m_fields;
    QHash<HourSource, QWidget *> m_rows;
    ui::Label *m_rightsNote = nullptr;
    QPushButton *m_save = nullptr;
    QPointer<QMessageBox> m_alert;
    bool m_fillingPicker = false;
};
