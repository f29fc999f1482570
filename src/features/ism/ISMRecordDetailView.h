#pragma once

#include "model/ISMRecord.h"

#include <QDialog>

class AppViewModel;
namespace ui {
class PillButton;
} // namespace ui

// One logged ISM check in full (a copy taken when the sheet opens), with the export of its page.
class ISMRecordDetailView : public QDialog {
    Q_OBJECT
public:
    ISMRecordDetailView(AppViewModel &vm, ISMRecord record, QWidget *parent = nullptr);

    // The name of the record's vessel, "Vessel" when it is no longer listed.
    QString vesselName() const;
    void exportPDF();
    ui::PillButton *exportButton() const { return m_export; }

private:
    AppViewModel &m_vm;
    ISMRecord m_record;
    ui::PillButton *m_export;
};
