#pragma once

#include "model/VesselHistoryEvent.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
namespace ui {
class Label;
class NumberField;
class PillButton;
class SymbolLabel;
} // namespace ui

// Adds one event to a vessel's operating history, or edits one. The sheet works on its own copies
// of the fields and hands the finished event to whoever listens to saved(), then closes; it never
// touches the profile itself. The cost field shows a stored cost rounded; left untouched, the
// stored cost is saved as it was.
class HistoryEventEditSheet : public QDialog {
    Q_OBJECT
public:
    // The currencies offered, in order.
    static QStringList currencies();

    // No event: a new one.
    explicit HistoryEventEditSheet(std::optional<VesselHistoryEvent> event, QWidget *parent = nullptr);

    bool isAdding() const { return !m_event; }
    // A title that is not only spaces and tabs.
    bool canSave() const;
    // The event as the sheet would save it.
    VesselHistoryEvent finished() const;
    void save();

    ui::Label *headerTitle() const { return m_headerTitle; }
    ui::SymbolLabel *headerSymbol() const { return m_headerSymbol; }
    QComboBox *typePicker() const { return m_type; }
    QDateEdit *dateField() const { return m_dateField; }
    QLineEdit *titleField() const { return m_title; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    QLineEdit *locationField() const { return m_location; }
    QLineEdit *contractorField() const { return m_contractor; }
    ui::NumberField *costField() const { return m_cost; }
    QComboBox *currencyPicker() const { return m_currency; }
    ui::PillButton *confirmButton() const { return m_confirm; }

signals:
    void saved(const VesselHistoryEvent &event);

private:
    std::optional<VesselHistoryEvent> m_event;
    VesselHistoryEvent m_base; // the event edited, or the new one with its id
    QDateTime m_date; // the picker shows the day; the time of day is kept
    ui::SymbolLabel *m_headerSymbol;
    ui::Label *m_headerTitle;
    QComboBox *m_type;
    QDateEdit *m_dateField;
    QLineEdit *m_title;
    QPlainTextEdit *m_description;
    QLineEdit *m_location;
    QLineEdit *m_contractor;
    ui::NumberField *m_cost;
    QComboBox *m_currency;
    ui::PillButton *m_confirm;
};
