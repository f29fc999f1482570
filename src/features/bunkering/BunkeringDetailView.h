#pragma once

#include "model/BunkeringRecord.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class AppViewModel;
class QMessageBox;
class QScrollArea;
namespace ui {
class Label;
class PillButton;
}

// The read-only sheet of one fuel purchase: the key figures and the sections, with Export (the
// one-record PDF), Edit (asks the register for the form, then closes; shown with the edit right),
// Delete (asks first; shown with the delete right) and Close. It shows the purchase as stored
// now, and closes when the purchase is deleted.
class BunkeringDetailView : public QDialog {
    Q_OBJECT
public:
    BunkeringDetailView(AppViewModel &vm, BunkeringRecord record, QWidget *parent = nullptr);

    // The record's vessel's current name, else the name stored with the record.
    QString exportVesselName() const;
    void exportPDF();
    void edit();
    // Asks before the purchase is removed; Delete removes it and the sheet closes.
    void askToDeleteRecord();
    // The texts shown, label and value, section by section ("Vessel/Name" → "Aurora").
    QString shownValue(const QString &section, const QString &label) const;
    QStringList shownSections() const;

    ui::PillButton *editButton() const { return m_edit; }
    ui::PillButton *deleteButton() const { return m_delete; }

signals:
    void editRequested();

private:
    void followStore();
    void refreshRights();
    void deleteRecord();
    // Draws the subtitle, the figures and the sections of m_record.
    void showRecord();

    AppViewModel &m_vm;
    BunkeringRecord m_record;
    ui::Label *m_subtitle;
    QScrollArea *m_scroll;
    ui::PillButton *m_edit;
    ui::PillButton *m_delete;
    QPointer<QMessageBox> m_confirm;
    QString m_vesselName;
};
