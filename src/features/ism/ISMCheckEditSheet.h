#pragma once

#include "model/ISMCheckDefinition.h"

#include <QDialog>

#include <optional>

class ISMCheckLibrary;
class QCheckBox;
class QComboBox;
class QLineEdit;
namespace ui {
class FormRow;
class Label;
class NumberField;
class PillButton;
} // namespace ui

// The sheet that adds a custom check to the library (none) or edits one: title, category, symbol,
// frequency (on demand, a preset or a custom number of days) and notes. An edited check keeps its
// identity, its enabled state and whether it is built in.
class ISMCheckEditSheet : public QDialog {
    Q_OBJECT
public:
    ISMCheckEditSheet(ISMCheckLibrary &library, std::optional<ISMCheckDefinition> editing, QWidget *parent = nullptr);

    // Chooses a preset by its days; -1 is "Custom…".
    void selectPreset(int days);
    void setIcon(const QString &icon);
    // The definition "Add Check" or "Save Changes" would store now.
    ISMCheckDefinition definition() const;
    void save();

    QLineEdit *titleField() const { return m_title; }
    QComboBox *categoryPicker() const { return m_category; }
    QCheckBox *onDemandBox() const { return m_onDemand; }
    ui::NumberField *customField() const { return m_custom; }
    ui::FormRow *intervalRow() const { return m_intervalRow; }
    ui::Label *intervalText() const { return m_intervalText; }
    // "Whole days only", shown while the custom interval's text is no whole number of days.
    ui::Label *customProblem() const { return m_customProblem; }
    ui::PillButton *saveButton() const { return m_save; }
    // The preset shown as chosen: its days, -1 for "Custom…".
    int selectedPreset() const { return m_useCustom ? -1 : m_intervalDays; }

private:
    void refresh();
    // Whether the custom interval is chosen and its text is refused (Add stays off).
    bool customIntervalRefused() const;

    ISMCheckLibrary &m_library;
    std::optional<ISMCheckDefinition> m_editing;
    QString m_icon = QStringLiteral("checkmark.seal.fill");
    int m_intervalDays = 30;
    bool m_useCustom = false;
    QLineEdit *m_title, *m_notes;
    ui::NumberField *m_custom;
    QComboBox *m_category;
    QCheckBox *m_onDemand;
    QList<ui::PillButton *> m_iconButtons, m_presetChips;
    ui::FormRow *m_intervalRow;
    QWidget *m_customRow;
    ui::Label *m_intervalText;
    ui::Label *m_customProblem;
    ui::PillButton *m_save;
};
