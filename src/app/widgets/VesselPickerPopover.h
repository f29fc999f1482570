#pragma once

#include "model/Vessel.h"

#include <QFrame>
#include <QList>

#include <functional>

class AppViewModel;
class QVBoxLayout;

// The popover in which the user switches the vessel the application shows. It keeps no state: the
// vessels, the selection and the profiles are read from the view model on every change, and the
// content view learns of a pick or of "Add New Vessel…" (offered only to members who may add a
// vessel) through the two callbacks. Shown as a Qt::Popup, so a click outside closes it.
class VesselPickerPopover : public QFrame {
    Q_OBJECT
public:
    VesselPickerPopover(
        AppViewModel &vm, std::function<void()> onPick, std::function<void()> onAddVessel, QWidget *parent = nullptr);

    // The vessels by ascending sortOrder; equal ones keep the view model's order.
    static QList<Vessel> sortedVessels(const QList<Vessel> &vessels);
    // The detail line's texts: type, "·" and registration number, the empty ones left out.
    static QStringList detailParts(const QString &type, const QString &registrationNumber);

    // The action of a vessel row: select it (the view model records it and asks for a sync),
    // then report the pick, also when it was already selected.
    void selectVessel(const QUuid &id);
    int rowCount() const;

private:
    void rebuild();

    AppViewModel &m_vm;
    std::function<void()> m_onPick;
    std::function<void()> m_onAddVessel;
    QVBoxLayout *m_list = nullptr;
};
