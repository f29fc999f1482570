#pragma once

#include "model/CrewMember.h"
#include "model/EquipmentItem.h"
#include "model/MaintenanceTask.h"
#include "model/ServiceLog.h"
#include "model/Vessel.h"

#include <QByteArray>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class AppViewModel;
class PhotoStrip;
class QAbstractButton;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
namespace ui {
class NumberField;
}

// The complete-and-log sheet: marks one task done and records the service (notes, labour cost,
// who did it, the equipment item, parts used, new meter readings). Everything is handed to the
// store's completeTask in one call on "Mark complete & log"; until then nothing the user typed is
// stored, and "Cancel" drops it.
//
// Photos are the exception: they belong to the task, not to the service record, and are added to
// or removed from the stored task at once, as files in the task's photo folder (never only in
// memory, where the next reload would lose them). The sheet never changes the task copy it was
// given and never completes a task for a member who may not edit tasks.
class CompleteTaskView : public QDialog {
    Q_OBJECT
public:
    enum class Tab { task, partsUsed, engineHours };

    CompleteTaskView(AppViewModel &vm, MaintenanceTask task, QWidget *parent = nullptr);

    const MaintenanceTask &task() const { return m_task; }

    // The task's own vessel (not the selected one); none when it has left the store.
    std::optional<Vessel> vessel() const;
    // "component — make — model", leaving out an empty make or model (never the component).
    static QString equipmentLabel(const EquipmentItem &item);
    // The crew of the selected vessel, or everyone when no vessel is selected, in stored order.
    QList<CrewMember> crewChoices() const;
    // The six readings that are numbers above 0, by "engine1", "engine2", "engine3", "generator1",
    // "generator2", "hydraulic". A field that still holds its meter's reading as prefilled is no
    // reading and gives no entry.
    QHash<QString, double> meterReadings() const;
    // Parts (quantity × unit cost) plus the labour cost when it is a number.
    double total() const;
    // The labour cost text as a number; none when it is not one.
    std::optional<double> cost() const;

    const QList<PartUsage> &parts() const { return m_parts; }
    void addPart();
    void removePart(const QUuid &rowID);

    // The photos shown: the stored task's (or, once it has gone, this sheet's copy's).
    QList<QByteArray> photos() const;
    // Opens the photo panel when the member may edit tasks.
    void addPhotos();
    // Reads, scales and encodes the files and adds them to the stored task as photo files.
    void addPhotoFiles(const QStringList &paths);
    void removePhoto(int index);

    Tab selectedTab() const { return m_selectedTab; }
    void setSelectedTab(Tab tab);

    // "Mark complete & log": completes the task through the store and closes the sheet; does
    // nothing (and stays open) for a member who may not edit tasks.
    void save();

    // The controls, for the task list and for tests.
    QPlainTextEdit *notesEdit() const { return m_notes; }
    ui::NumberField *costField() const { return m_cost; }
    QLineEdit *completedByField() const { return m_completedBy; }
    QComboBox *equipmentPicker() const { return m_equipment; }
    QToolButton *crewMenuButton() const { return m_crewButton; }
    ui::NumberField *readingField(const QString &key) const { return m_readingFields.value(key); }
    // The reading row of a key is shown (its meter is above 0, or it is Engine 1).
    bool isReadingRowShown(const QString &key) const;
    QLabel *totalLabel() const { return m_total; }
    QLabel *headerReadingLabel() const { return m_headerReading; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    PhotoStrip *photoStrip() const { return m_photoStrip; }
    // The editors of one part row: name, quantity, part number, cost.
    QList<QLineEdit *> partRowFields(int row) const;

private:
    struct PartRow {
        QUuid id;
        QWidget *widget = nullptr;
        QLineEdit *name = nullptr;
        ui::NumberField *quantity = nullptr;
        QLineEdit *partNumber = nullptr;
        ui::NumberField *cost = nullptr;
    };

    QWidget *buildTaskTab();
    QWidget *buildPartsTab();
    QWidget *buildHoursTab();
    void prefillReadings();
    void refreshHeader();
    void refreshEquipment();
    void refreshCrewMenu();
    void refreshPhotos();
    void refreshReadingRows();
    void refreshPartsState();
    void refreshTotal();
    void updateEquipmentOutline();
    std::optional<qsizetype> storedTaskIndex() const;
    // Stores a changed photo set of the stored task: new files are written before they are named.
    void storePhotoChange(const QList<QByteArray> &added, std::optional<int> removed);
    void showPhotoError(const QString &message);

    AppViewModel &m_vm;
    const MaintenanceTask m_task;
    QList<PartUsage> m_parts;
    std::optional<QUuid> m_selectedEquipmentID;
    Tab m_selectedTab = Tab::task;

    QLabel *m_headerReading = nullptr;
    QLabel *m_headerDate = nullptr;
    QList<QAbstractButton *> m_tabButtons;
    QStackedWidget *m_stack = nullptr;
    QFrame *m_equipmentBox = nullptr;
    QComboBox *m_equipment = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    ui::NumberField *m_cost = nullptr;
    QLineEdit *m_completedBy = nullptr;
    QToolButton *m_crewButton = nullptr;
    PhotoStrip *m_photoStrip = nullptr;
    QWidget *m_partsEmpty = nullptr;
    QWidget *m_partsTable = nullptr;
    QVBoxLayout *m_partRowsLayout = nullptr;
    QList<PartRow> m_partRows;
    QHash<QString, ui::NumberField *> m_readingFields;
    // The meter readings the fields were prefilled with, by key.
    QHash<QString, double> m_prefilled;
    QHash<QString, QWidget *> m_readingRows;
    QHash<QString, QLabel *> m_readingCurrent;
    QLabel *m_total = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
};
