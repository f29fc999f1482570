#pragma once

#include "model/YardPeriod.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>

class AppViewModel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class YardAttachmentsSection;
namespace ui {
class NumberField;
class PillButton;
}

// A check box with a date beside it while ticked ("Not set" while not). Unticking keeps the
// date, so ticking again shows it.
class OptionalDateRow : public QWidget {
    Q_OBJECT
public:
    explicit OptionalDateRow(QWidget *parent = nullptr);
    // The stored date, or none with the box unticked; ticking it then shows `proposed` (now when
    // it is not given), and saving without touching the picker keeps that moment.
    void setValue(const std::optional<QDateTime> &value, const QDateTime &proposed = QDateTime());
    std::optional<QDateTime> value() const;
    QCheckBox *box() const { return m_box; }
    QDateEdit *dateEdit() const { return m_date; }

private:
    QCheckBox *m_box;
    QDateEdit *m_date;
    QWidget *m_notSet;
    QDateTime m_loaded; // the stored or proposed moment, kept while the user leaves the date alone
};

// The frame every yard sheet shares: a title and "Cancel" above a scrolling form, "Cancel" (Escape)
// and the confirm button (Return) below it.
class YardSheet : public QDialog {
    Q_OBJECT
public:
    YardSheet(const QString &title, const QString &confirmTitle, QSize size, QWidget *parent);
    ui::PillButton *confirmButton() const { return m_confirm; }

protected:
    QVBoxLayout *form() const { return m_form; }
    // For a member who may only read the record: no confirm button, and "Close" for "Cancel".
    void offerCloseOnly();
    // Enables the confirm button as `valid` says, now and after each change of `field`.
    void requireTitle(QLineEdit *field);
    virtual void confirm() = 0;

private:
    QVBoxLayout *m_form;
    ui::PillButton *m_confirm;
    QList<ui::PillButton *> m_cancels;
};

// A text is a valid title when something is left after trimming blanks and tabs from both ends.
bool isValidYardTitle(const QString &text);

// The form of a yard period, shared by the new and edit sheets.
class YardPeriodForm : public YardSheet {
    Q_OBJECT
public:
    using OnSave = std::function<void(const YardPeriod &)>;

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *yardField() const { return m_yard; }
    QLineEdit *locationField() const { return m_location; }
    QComboBox *statusPicker() const { return m_status; }
    QComboBox *currencyPicker() const { return m_currency; }
    ui::NumberField *estimatedField() const { return m_estimated; }
    ui::NumberField *actualField() const { return m_actual; }
    QPlainTextEdit *notesField() const { return m_notes; }
    OptionalDateRow *startRow() const { return m_start; }
    OptionalDateRow *endRow() const { return m_end; }

    // The period the confirm button would save now.
    YardPeriod built() const;

protected:
    YardPeriodForm(const QString &title, const QString &confirmTitle, YardPeriod base, bool editing, OnSave onSave,
        QWidget *parent);
    void confirm() override;

    YardPeriod m_base;
    OnSave m_onSave;
    QLineEdit *m_name;
    QLineEdit *m_yard;
    QLineEdit *m_location;
    QComboBox *m_status;
    QComboBox *m_currency;
    ui::NumberField *m_estimated;
    ui::NumberField *m_actual = nullptr;
    QPlainTextEdit *m_notes;
    OptionalDateRow *m_start;
    OptionalDateRow *m_end;
};

// "New Yard Period": a blank period of the given vessel; "Create Yard Period" hands it over.
class NewYardPeriodSheet : public YardPeriodForm {
    Q_OBJECT
public:
    NewYardPeriodSheet(const QUuid &vesselID, OnSave onSave, QWidget *parent = nullptr);
};

// "Edit Yard Period": the period's fields, "Save Changes", and "Delete Yard Period" behind a
// confirmation (shown only with the delete right).
class EditYardPeriodSheet : public YardPeriodForm {
    Q_OBJECT
public:
    EditYardPeriodSheet(
        const YardPeriod &period, bool canDelete, OnSave onSave, std::function<void()> onDelete, QWidget *parent = nullptr);
    ui::PillButton *deleteButton() const { return m_delete; }
    // Deletes after the alert's "Delete" (tests call it directly).
    void deletePeriod();

private:
    std::function<void()> m_onDelete;
    ui::PillButton *m_delete = nullptr;
};

// A work order's sheet: "New Work Order" / "Add Work Order", or "Edit Work Order" / "Save Changes".
// A new order belongs to `period` and starts in its currency. Read only, "Work Order" shows an
// order to a member who may not edit it: every field read-only, its files to open, only "Close".
class WorkOrderEditSheet : public YardSheet {
    Q_OBJECT
public:
    using OnSave = std::function<void(const WorkOrder &)>;
    enum class Access { edit, readOnly };
    WorkOrderEditSheet(AppViewModel &vm, std::optional<WorkOrder> order, const YardPeriod &period, OnSave onSave,
        QWidget *parent = nullptr, Access access = Access::edit);

    WorkOrder built() const;
    QLineEdit *titleField() const { return m_title; }
    QLineEdit *contractorField() const { return m_contractor; }
    QComboBox *tradePicker() const { return m_trade; }
    QComboBox *statusPicker() const { return m_status; }
    QComboBox *priorityPicker() const { return m_priority; }
    QComboBox *currencyPicker() const { return m_currency; }
    ui::NumberField *quotedField() const { return m_quoted; }
    ui::NumberField *actualField() const { return m_actual; }
    YardAttachmentsSection *attachments() const { return m_attachments; }

protected:
    void confirm() override;

private:
    void showReadOnly();

    WorkOrder m_base;
    OnSave m_onSave;
    bool m_readOnly = false;
    QLineEdit *m_title;
    QComboBox *m_trade;
    QLineEdit *m_contractor;
    QComboBox *m_status;
    QComboBox *m_priority;
    QComboBox *m_currency;
    ui::NumberField *m_quoted;
    ui::NumberField *m_actual;
    OptionalDateRow *m_start;
    OptionalDateRow *m_end;
    QPlainTextEdit *m_description;
    QPlainTextEdit *m_notes;
    YardAttachmentsSection *m_attachments;
};

// A punch-list item's sheet: "New Punch List Item" or "Edit Punch List Item", "Save Changes".
class PunchListEditSheet : public YardSheet {
    Q_OBJECT
public:
    using OnSave = std::function<void(const PunchListItem &)>;
    PunchListEditSheet(AppViewModel &vm, const PunchListItem &item, QStringList crewNames, bool isNew, OnSave onSave,
        QWidget *parent = nullptr);

    PunchListItem built() const;
    QLineEdit *titleField() const { return m_title; }
    QComboBox *assigneePicker() const { return m_assignee; }
    QComboBox *tradePicker() const { return m_trade; }
    QComboBox *priorityPicker() const { return m_priority; }
    QCheckBox *resolvedBox() const { return m_resolved; }
    QPlainTextEdit *resolutionField() const { return m_resolution; }
    YardAttachmentsSection *attachments() const { return m_attachments; }

protected:
    void confirm() override;

private:
    PunchListItem m_base;
    OnSave m_onSave;
    QLineEdit *m_title;
    QPlainTextEdit *m_description;
    QComboBox *m_assignee;
    QComboBox *m_trade;
    QComboBox *m_priority;
    QCheckBox *m_resolved;
    QPlainTextEdit *m_resolution;
    QWidget *m_resolutionBlock;
    YardAttachmentsSection *m_attachments;
};
