#pragma once

#include "model/CrewMember.h"

#include <QDateTime>
#include <QDialog>
#include <QMap>
#include <QUuid>

#include <optional>

class AppViewModel;
class CountryMenu;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QVBoxLayout;
class SensitiveField;
namespace ui {
class Label;
class NumberField;
class PillButton;
} // namespace ui

// The sheet that adds a crew member to the selected vessel or edits one, in seven collapsible
// sections: basic info, demographics, identification, employment, home address, next of kin and
// banking. Tax and bank numbers are masked until revealed.
//
// A new member takes the vessel selected as the sheet opens (or, when none was, the one selected
// at save time); an edit keeps the member's own vessel, id, disembark date and certificates. An
// amount the user did not touch keeps its stored value; a typed one is read as the user's locale
// writes it, and one that reads as no number keeps the sheet from saving (its section opens to
// say so); an empty one is 0.
class AddCrewView : public QDialog {
    Q_OBJECT
public:
    enum class Section { basic, demographics, identification, employment, address, nextOfKin, banking };
    enum class OptionalDate { embark, birth, passport, license, seafarer, hire, separation };

    AddCrewView(AppViewModel &vm, std::optional<CrewMember> editing = std::nullopt, QWidget *parent = nullptr);

    bool isEditing() const { return m_editing.has_value(); }
    bool canSave() const;
    // Writes the member into the store and closes; nothing without a vessel. An edit writes only
    // the fields changed in the form, onto the member as stored now.
    void save();
    // Removes the edited member from the store and closes.
    void removeMember();
    // The member as it would be saved now (the vessel of a new member as known now).
    CrewMember builtMember() const;

    bool isOpen(Section section) const;
    void setOpen(Section section, bool open);

    // Text fields by the member field they edit ("firstName", "phone", "dayRate", ...).
    QLineEdit *field(const QString &key) const { return m_fields.value(key); }
    SensitiveField *sensitive(const QString &key) const { return m_sensitive.value(key); }
    CountryMenu *countryMenu(const QString &key) const { return m_countries.value(key); }
    QCheckBox *dateSwitch(OptionalDate date) const;
    QDateEdit *datePicker(OptionalDate date) const;
    QComboBox *rolePicker() const { return m_role; }
    QComboBox *maritalPicker() const { return m_marital; }
    QComboBox *taxTypePicker() const { return m_taxType; }
    QComboBox *employmentTypePicker() const { return m_employmentType; }
    QComboBox *employmentStatusPicker() const { return m_employmentStatus; }
    QCheckBox *activeSwitch() const { return m_active; }
    ui::Label *taxNumberTitle() const { return m_taxTitle; }
    ui::PillButton *saveButton() const { return m_save; }
    ui::PillButton *removeButton() const { return m_remove; }
    QWidget *sectionContent(Section section) const;

signals:
    // A new member was added to the store (the sheet closes next).
    void added(const QUuid &id);

private:
    struct DateRow {
        QCheckBox *toggle = nullptr;
        QDateEdit *picker = nullptr;
        QWidget *row = nullptr;
        QDateTime value;
    };
    struct SectionParts {
        QWidget *content = nullptr;
        QWidget *chevron = nullptr;
        bool open = false;
    };

    QWidget *buildHeader();
    QWidget *buildActionBar();
    QWidget *addSection(QVBoxLayout *column, Section section, const QString &symbol, const QString &title);
    QLineEdit *addText(QVBoxLayout *rows, const QString &key, const QString &title, const QString &placeholder);
    CountryMenu *addCountry(QVBoxLayout *rows, const QString &key, const QString &title, const QString &placeholder);
    SensitiveField *addSensitive(QVBoxLayout *rows, const QString &key, const QString &title, const QString &label,
        const QString &placeholder);
    void addDate(QVBoxLayout *rows, OptionalDate date, const QString &title, const QString &toggle);
    void buildBasic(QVBoxLayout *rows);
    void buildDemographics(QVBoxLayout *rows);
    void buildIdentification(QVBoxLayout *rows);
    void buildEmployment(QVBoxLayout *rows);
    void buildAddress(QVBoxLayout *rows);
    void buildNextOfKin(QVBoxLayout *rows);
    void buildBanking(QVBoxLayout *rows);
    void load(const CrewMember &member);
    void taxResidenceChanged(const QString &country);
    void refreshTaxTitle();
    void refreshCurrency();
    double amount(const QString &key, double stored) const;

    AppViewModel &m_vm;
    std::optional<CrewMember> m_editing;
    std::optional<QUuid> m_vessel;
    QMap<QString, QLineEdit *> m_fields;
    QMap<QString, ui::NumberField *> m_amounts; // also in m_fields
    QMap<QString, SensitiveField *> m_sensitive;
    QMap<QString, CountryMenu *> m_countries;
    QMap<OptionalDate, DateRow> m_dates;
    QMap<Section, SectionParts> m_sections;
    QMap<QString, bool> m_amountTouched;
    QComboBox *m_role = nullptr;
    QComboBox *m_marital = nullptr;
    QComboBox *m_taxType = nullptr;
    QComboBox *m_employmentType = nullptr;
    QComboBox *m_employmentStatus = nullptr;
    QCheckBox *m_active = nullptr;
    ui::Label *m_taxTitle = nullptr;
    QList<ui::Label *> m_currencyLabels;
    QWidget *m_separationReasonRow = nullptr;
    ui::PillButton *m_save = nullptr;
    ui::PillButton *m_remove = nullptr;
};
