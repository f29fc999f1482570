#pragma once

#include "model/HourSource.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class AppViewModel;
class HoursEditorRow;
class QLabel;
class QPushButton;

// The sheet in which the crew types new hour-meter readings, one meter at a time. Each commit
// sets one meter of the selected vessel through the store (which stamps the update time) and
// empties that field; the sheet stays open until "Done", which drops text typed but not committed.
// Text that is not a reading (no number, or a negative one) changes nothing and stays in the field,
// which says why.
class HoursEditorView : public QDialog {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 484;

    explicit HoursEditorView(AppViewModel &vm, QWidget *parent = nullptr);

    // The six rows in meter order: engine 1-3, generator 1-2, hydraulic.
    const QList<HoursEditorRow *> &rows() const { return m_rows; }
    QPushButton *doneButton() const { return m_done; }
    // Commits the typed text of one row (what Return and "Set" do).
    void commit(HourSource meter);

private:
    void refresh();

    AppViewModel &m_vm;
    QList<HoursEditorRow *> m_rows;
    QLabel *m_vesselName;
    QPushButton *m_done;
};
