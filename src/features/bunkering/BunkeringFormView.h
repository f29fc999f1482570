#pragma once

#include "features/bunkering/BunkeringForm.h"

#include <QDialog>

#include <optional>

class AppViewModel;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
namespace ui {
class FormRow;
class Label;
class NumberField;
class PillButton;
} // namespace ui

// The sheet that records a new fuel purchase of the selected vessel or edits one. Numbers are read
// as the user's locale writes them; Add or Update is offered once the vessel name, the port and a
// quantity other than 0 are filled in, and says why while the quantity keeps it off. An edit
// writes only what was changed onto the record as stored then.
class BunkeringFormView : public QDialog {
    Q_OBJECT
public:
    BunkeringFormView(AppViewModel &vm, std::optional<BunkeringRecord> editing, QWidget *parent = nullptr);

    // The form as the fields hold it now.
    BunkeringForm form() const;
    // Stores the record and closes; a new record without a vessel does nothing (the sheet stays).
    void save();

    ui::PillButton *saveButton() const { return m_save; }
    QString calculatedTotalText() const;
    bool showsCalculatedTotal() const;

private:
    void refresh();

    AppViewModel &m_vm;
    BunkeringForm m_form;
    ui::PillButton *m_save;
    QLineEdit *m_vesselName, *m_imo, *m_supplier, *m_contact, *m_port, *m_location, *m_invoice;
    ui::NumberField *m_quantity, *m_price, *m_total;
    QDateTimeEdit *m_date;
    QComboBox *m_fuel, *m_currency;
    QPlainTextEdit *m_notes;
    ui::Label *m_totalCurrency;
    ui::FormRow *m_calculatedRow;
    ui::Label *m_calculated;
    bool m_dateTouched = false;
};
