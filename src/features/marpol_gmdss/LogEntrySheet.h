#pragma once

#include <QDateTime>
#include <QDialog>

class AppViewModel;
class QDateEdit;
class QVBoxLayout;
namespace ui {
class Label;
class PillButton;
} // namespace ui

// The frame both log entry sheets share: the header with "Cancel" and the save button, a scrolling
// column of captioned sections, and the entry's day (picked in a date field; the time of day the
// entry has stays). Saving needs a vessel and whatever else the sheet asks; the save button is
// enabled only while saving can go ahead.
class LogEntrySheet : public QDialog {
    Q_OBJECT
public:
    virtual bool canSave() const;
    // Adds or updates the entry and closes; when it cannot save it does nothing and stays open.
    void save();

    ui::PillButton *saveButton() const { return m_save; }

protected:
    LogEntrySheet(AppViewModel &vm, const QString &title, const QString &saveText, QSize size, QWidget *parent);

    // Adds the entry, or writes the edited one.
    virtual void store() = 0;
    void refreshSave();

    // The column the sections go in, top to bottom; the sheet ends it with a stretch.
    QVBoxLayout *form() const { return m_form; }
    // A caption over controls, not yet placed; each control is aligned within the box as given.
    QWidget *section(const QString &caption, const QList<QWidget *> &controls, Qt::Alignment alignment = {},
        ui::Label **captionLabel = nullptr);
    // The field of the entry's day, made on first use.
    QDateEdit *datePicker();
    QDateTime date() const { return m_date; }
    void setDate(const QDateTime &date);

    AppViewModel &m_vm;

private:
    QDateTime m_date;
    QDateEdit *m_dateEdit = nullptr;
    QWidget *m_content;
    QVBoxLayout *m_form;
    ui::PillButton *m_save;
};
