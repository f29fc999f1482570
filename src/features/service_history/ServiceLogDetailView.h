#pragma once

#include "features/service_history/ServiceLogPage.h"
#include "model/ServiceLog.h"

#include <QWidget>

#include <functional>

class AppViewModel;
class QMenu;
class QVBoxLayout;
namespace ui {
class PillButton;
}

// The sheet of one completed service record: what was done, when, by whom and at what cost, the
// equipment it is linked to (changeable by those who may edit tasks), the parts, the notes and
// the task it came from. Its copy of the record is fixed; the equipment, task and vessel are read
// from the store whenever they change. A link change saves at once and closes the sheet.
class ServiceLogDetailView : public QWidget {
    Q_OBJECT
public:
    ServiceLogDetailView(AppViewModel &store, ServiceLog log, std::function<void()> close, QWidget *parent = nullptr);

    const ServiceLog &log() const { return m_log; }
    // The link menu (absent for those who may not edit tasks).
    ui::PillButton *linkButton() const { return m_link; }
    QMenu *linkMenu() const { return m_linkMenu; }

    void linkEquipment(const QUuid &equipmentID);
    void unlinkEquipment();
    void exportPDF();
    // What the exported page shows: the record, its vessel and equipment as stored now, its cost
    // as the sheet shows it, and the moment of the export.
    ServiceLogPage::Content pageContent() const;
    // The vessel's name, "Vessel" when it no longer exists.
    QString vesselName() const;

private:
    void rebuild();
    QWidget *buildHeader();
    void saveLink(std::optional<QUuid> equipmentID);

    AppViewModel &m_store;
    ServiceLog m_log;
    std::function<void()> m_close;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_sections = nullptr;
    ui::PillButton *m_link = nullptr;
    QMenu *m_linkMenu = nullptr;
};
