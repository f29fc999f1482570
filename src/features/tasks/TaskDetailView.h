#pragma once

#include "app/ui/Ink.h"

#include "features/tasks/PhotoFullscreenView.h"
#include "model/MaintenanceTask.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>

#include <optional>

class AppViewModel;
class DetailRow;
class QAbstractButton;
class QButtonGroup;
namespace ui {
class Badge;
class NumberField;
}
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class TaskGroupBox;
class TaskPhotosGroup;
template <typename T>
class QFutureWatcher;

// One maintenance task in a window-modal sheet: its title, badges, schedule, notes and photos, an
// edit mode with every editable field, and deleting after a confirmation (the sheet's only alert).
//
// The sheet shows the task as stored now: a change that reaches the store (a sync, another sheet)
// redraws it, keeping notes being typed, and a task deleted meanwhile closes it. It writes only
// what the user changed, onto the task as stored at that moment: Save writes the edited fields,
// Close writes the notes typed in read mode when they changed, and a photo change writes only the
// photos; a confirmed delete removes the task. All of them only when the signed-in member has the
// right to. The edit fields are seeded from the task at every "Edit"; Cancel writes nothing.
// Numbers the user did not touch are saved exactly as stored, never as the rounded text the form
// shows. Stored photos are read from their files off the GUI thread; adding or removing photos
// waits until that read has finished, so a shorter list in memory never replaces the stored
// photos.
class TaskDetailView : public QDialog {
    Q_OBJECT
public:
    TaskDetailView(AppViewModel &vm, MaintenanceTask task, QWidget *parent = nullptr);
    ~TaskDetailView() override;

    const MaintenanceTask &localTask() const { return m_localTask; }
    bool isEditing() const { return m_isEditing; }
    bool isLoadingPhotos() const { return m_loadingPhotos; }
    std::optional<int> selectedPhotoIndex() const { return m_selectedPhotoIndex; }

    // The status badge of a due status and the whole days until the due date.
    static QString statusText(TaskDueStatus status, std::optional<int> daysUntilDue);
    QString statusText() const;
    ui::Ink statusInk() const;

    void beginEditing();
    // Writes the edit fields that changed onto the stored task; does nothing without the right to
    // edit, and closes without writing when the task has been deleted meanwhile.
    void saveEdits();
    void cancelEditing();
    // Writes the notes typed in read mode, when changed and the member may edit, then closes.
    void saveAndClose();
    // Shows the "Delete Task?" alert.
    void confirmDelete();
    // Removes the task from the store and closes; does nothing without the right to delete.
    void deleteTask();

    // Lets the user pick picture files and adds them (see addPhotosFromFiles).
    void addPhotos();
    // Reads, scales and encodes the files, appends them to the photos and saves the task.
    void addPhotosFromFiles(const QStringList &paths);
    void removePhoto(int index);
    void openPhoto(int index);

    // The parts tests and presenters look at.
    QLabel *titleLabel() const { return m_titleLabel; }
    QList<ui::Badge *> badges() const { return m_badges; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    QPushButton *editButton() const { return m_editButton; }
    QPushButton *closeButton() const { return m_closeButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *saveButton() const { return m_saveButton; }
    QList<DetailRow *> scheduleRows() const { return m_scheduleRows; }
    QPlainTextEdit *notesEditor() const { return m_notesEditor; }
    TaskPhotosGroup *photosGroup() const { return m_photosGroup; }
    QMessageBox *deleteAlert() const { return m_deleteAlert; }
    PhotoFullscreenView *photoViewer() const { return m_photoViewer; }

    struct EditFields {
        QLineEdit *title = nullptr;
        QComboBox *category = nullptr;
        QComboBox *priority = nullptr;
        QComboBox *kind = nullptr;
        QButtonGroup *trigger = nullptr; // button ids are the TriggerType cases
        QCheckBox *hasDueDate = nullptr;
        QDateEdit *dueDate = nullptr;
        ui::NumberField *recurDays = nullptr;
        QComboBox *hourSource = nullptr;
        ui::NumberField *dueHours = nullptr;
        ui::NumberField *recurHours = nullptr;
        QPlainTextEdit *notes = nullptr;
        QLabel *recurDaysUnit = nullptr;
        QLabel *recurHoursUnit = nullptr;
        QWidget *dueDateRow = nullptr;
        QWidget *recurDaysRow = nullptr;
        QWidget *hourSourceRow = nullptr;
        QWidget *dueHoursRow = nullptr;
        QWidget *recurHoursRow = nullptr;
    };
    const EditFields &editFields() const { return m_edit; }

signals:
    // The stored photos have been read (or there was nothing to read).
    void photosLoaded();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    void buildHeader(QVBoxLayout *root);
    void buildBody(QVBoxLayout *root);
    QWidget *buildEditForm(QWidget *parent);
    void refresh();
    // Offers the edit, delete, notes and photo controls the member may use now.
    void refreshRights();
    void refreshBadges();
    void refreshSchedule();
    void applyKindToRecurrenceRows();
    void applyTriggerToRows();
    void loadMissingPhotos();
    void savePhotos();
    // Shows `stored` (keeping photos read from files while it names the same ones, and notes
    // typed in read mode when `keepTypedNotes`).
    void takeStored(const MaintenanceTask &stored, bool keepTypedNotes);
    void followStored();
    void closeWithoutSaving();
    void reportPhotoWriteProblem();
    TaskKind selectedKind() const;
    TriggerType selectedTrigger() const;

    AppViewModel &m_vm;
    // The task as last taken from the store: what the user's changes are told from.
    MaintenanceTask m_opened;
    // What the sheet shows: m_opened with the photos read from their files and notes being typed.
    MaintenanceTask m_localTask;
    bool m_isEditing = false;
    bool m_closed = false;
    bool m_writingPhotos = false;
    bool m_loadingPhotos = false;
    std::optional<int> m_selectedPhotoIndex;
    // The due date the form offers: the moment the sheet was created until a task's date seeds it.
    QDateTime m_editDueDate;

    QLabel *m_titleLabel = nullptr;
    QWidget *m_badgeRow = nullptr;
    QList<ui::Badge *> m_badges;
    QWidget *m_kindBadge = nullptr;
    QWidget *m_readButtons = nullptr;
    QWidget *m_editButtons = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    TaskGroupBox *m_scheduleGroup = nullptr;
    QList<DetailRow *> m_scheduleRows;
    TaskGroupBox *m_notesGroup = nullptr;
    QPlainTextEdit *m_notesEditor = nullptr;
    TaskGroupBox *m_editGroup = nullptr;
    EditFields m_edit;
    TaskPhotosGroup *m_photosGroup = nullptr;
    QPointer<QMessageBox> m_deleteAlert;
    QPointer<PhotoFullscreenView> m_photoViewer;
    QFutureWatcher<QList<QByteArray>> *m_photoLoad = nullptr;
};
