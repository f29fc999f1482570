#pragma once

#include "model/MaintenanceTask.h"
#include "model/TaskTemplate.h"

#include <QByteArray>
#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class AppViewModel;
class PhotoStrip;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
namespace ui {
class NumberField;
}

// The new-task form for the selected vessel: name, notes, category, priority, kind, what makes the
// task due (a date, an hour-meter reading or both), how often it repeats, photos, and a picker
// that fills the form from the built-in template library. With "Mark complete immediately" it
// records work already done: the task is stored completed, with a service record beside it.
//
// Everything typed stays in the form until the save builds the task; closing the sheet any other
// way stores nothing. Recurrence belongs to planned maintenance only, and a repeat interval of 0
// or less is refused rather than stored as a schedule that never advances.
class AddTaskView : public QDialog {
    Q_OBJECT
public:
    using TemplateGroup = std::pair<TaskCategory, QList<TaskTemplate>>;

    explicit AddTaskView(AppViewModel &vm, QWidget *parent = nullptr);

    // The templates whose title or category name contains `search` (trimmed of spaces and tabs,
    // case-insensitive), in library order; the whole list for an empty search.
    static QList<TaskTemplate> filterTemplates(const QList<TaskTemplate> &library, const QString &search);
    // Groups in category order, each with its templates in list order; no empty group.
    static QList<TemplateGroup> groupTemplates(const QList<TaskTemplate> &templates);
    QList<TaskTemplate> filteredTemplates() const;
    QList<TemplateGroup> groupedTemplates() const;
    // Fills title, category, trigger type, notes and the intervals the template has; folds the picker.
    void applyTemplate(const TaskTemplate &tmpl);

    bool showTemplates() const { return m_showTemplates; }
    void setShowTemplates(bool shown);

    // Builds the task from the form and stores it (with its service record when marked complete),
    // then closes. Without a selected vessel, or with a repeat interval of 0 or less, it stays open.
    void save();
    // The due-at-hours text becomes the chosen meter's reading plus `interval`, without decimals.
    void quickFill(double interval);

    void addPhotos();
    void addPhotoFiles(const QStringList &paths);
    void removePhoto(int index);
    const QList<QByteArray> &selectedPhotos() const { return m_selectedPhotos; }

    // The controls, for tests.
    QLineEdit *titleField() const { return m_title; }
    QPlainTextEdit *notesEdit() const { return m_notes; }
    QComboBox *categoryPicker() const { return m_category; }
    QComboBox *priorityPicker() const { return m_priority; }
    QComboBox *kindPicker() const { return m_kind; }
    QComboBox *triggerTypePicker() const { return m_triggerType; }
    QComboBox *hourSourcePicker() const { return m_hourSource; }
    QDateEdit *dueDateEdit() const { return m_dueDate; }
    QCheckBox *recurringToggle() const { return m_recurring; }
    ui::NumberField *recurringDaysField() const { return m_recurringDays; }
    ui::NumberField *dueHoursField() const { return m_dueHours; }
    ui::NumberField *recurringHoursField() const { return m_recurringHours; }
    QAbstractButton *immediateCloseToggle() const { return m_immediateClose; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *quickFillButton() const { return m_quickFill; }
    QLineEdit *templateSearchField() const { return m_templateSearch; }
    QLabel *messageLabel() const { return m_message; }
    QWidget *dateSection() const { return m_dateSection; }
    QWidget *hoursSection() const { return m_hoursSection; }
    QWidget *everyDaysRow() const { return m_everyDaysRow; }
    QWidget *quickFillColumn() const { return m_quickFillColumn; }
    QWidget *templateContent() const { return m_templateContent; }
    // The template rows now shown in the picker, in order (built on first expansion).
    QList<QAbstractButton *> visibleTemplateRows() const;

private:
    QWidget *buildTemplatePicker(QWidget *parent);
    void buildTemplateRows();
    void applyTemplateFilter();
    void refreshTriggerSections();
    void refreshKindRule();
    void refreshQuickFill();
    void refreshCurrentReading();
    void refreshHeader();
    void refreshPhotos();
    void showMessage(const QString &text);

    AppViewModel &m_vm;
    const QDateTime m_createdAt;
    QList<QByteArray> m_selectedPhotos;
    bool m_showTemplates = false;

    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QComboBox *m_category = nullptr;
    QComboBox *m_priority = nullptr;
    QComboBox *m_kind = nullptr;
    QComboBox *m_triggerType = nullptr;
    QComboBox *m_hourSource = nullptr;
    QDateEdit *m_dueDate = nullptr;
    QCheckBox *m_recurring = nullptr;
    ui::NumberField *m_recurringDays = nullptr;
    // The day interval the save takes while the field's text is no whole number: the last one it held.
    int m_recurringDaysValue = 90;
    ui::NumberField *m_dueHours = nullptr;
    ui::NumberField *m_recurringHours = nullptr;
    QAbstractButton *m_immediateClose = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_quickFill = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_currentReading = nullptr;
    QLabel *m_hoursTitle = nullptr;
    QWidget *m_hourSourceColumn = nullptr;
    QWidget *m_currentReadingColumn = nullptr;
    QWidget *m_dateSection = nullptr;
    QWidget *m_hoursSection = nullptr;
    QWidget *m_everyDaysRow = nullptr;
    QWidget *m_repeatHoursRow = nullptr;
    QWidget *m_quickFillColumn = nullptr;
    PhotoStrip *m_photoStrip = nullptr;

    QToolButton *m_disclosureArrow = nullptr;
    QWidget *m_templateContent = nullptr;
    QLineEdit *m_templateSearch = nullptr;
    QScrollArea *m_templateScroll = nullptr;
    // The form's own scroll area, which brings the opened picker into view.
    QScrollArea *m_formScroll = nullptr;
    QVBoxLayout *m_templateList = nullptr;
    QList<std::pair<TaskTemplate, QAbstractButton *>> m_templateRows;
    QHash<TaskCategory, QLabel *> m_templateHeaders;
};
