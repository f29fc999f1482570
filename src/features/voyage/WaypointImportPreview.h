#pragma once

#include "model/SavedWaypoint.h"

#include <QDialog>
#include <QList>
#include <QSet>

class QListView;
class ImportRows;
namespace ui {
class Label;
class PillButton;
} // namespace ui

// The waypoints read from a file, ticked unless their name is already in the library; Import
// adds the ticked ones to the library in one change (the add right). A note about how the file
// was read (its code page, a separator that could not be told, the lines left out and why) stands
// under the information bar.
class WaypointImportPreview : public QDialog {
    Q_OBJECT
public:
    WaypointImportPreview(QList<SavedWaypoint> waypoints, const QList<SavedWaypoint> &existing,
        QWidget *parent = nullptr, const QString &note = QString());

    const QList<SavedWaypoint> &waypoints() const { return m_waypoints; }
    QList<SavedWaypoint> selectedWaypoints() const;
    qsizetype duplicateCount() const { return m_duplicateCount; }
    QString countsText() const;
    void selectAll();
    void selectNew();
    void deselectAll();
    void setSelected(int row, bool selected);
    ui::PillButton *importButton() const { return m_import; }
    // The note shown about how the file was read; null when there is none.
    ui::Label *noteLabel() const { return m_note; }

private:
    void refresh();

    QList<SavedWaypoint> m_waypoints;
    QList<bool> m_duplicate;
    QList<bool> m_ticked;
    qsizetype m_duplicateCount = 0;
    ImportRows *m_rows;
    QListView *m_list;
    ui::Label *m_counts;
    ui::Label *m_footer;
    ui::Label *m_note = nullptr;
    ui::PillButton *m_import;
};
