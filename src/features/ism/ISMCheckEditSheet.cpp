#include "features/ism/ISMCheckEditSheet.h"

#include "app/ui/Divider.h"
#include "app/ui/FormRow.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Typography.h"
#include "features/ism/ISMCheckValues.h"
#include "features/ism/ISMSheetParts.h"
#include "model/LocaleFormat.h"
#include "model/TypedNumber.h"
#include "store/ISMCheckLibrary.h"
#include "store/RecordEdits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

ISMCheckEditSheet::ISMCheckEditSheet(
    ISMCheckLibrary &library, std::optional<ISMCheckDefinition> editing, QWidget *parent)
    : QDialog(parent), m_library(library), m_editing(std::move(editing))
{
    setWindowTitle(m_editing ? u"Edit ISM Check"_s : u"Add ISM Check"_s);
    setWindowModality(Qt::WindowModal);
    setFixedWidth(560);
    resize(560, 560);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    ISMSheetParts::addFormTitle(
        this, outer, u"shield.lefthalf.filled"_s, windowTitle(), m_editing ? u"· "_s + m_editing->title : QString());

    const ISMSheetParts::FormBody body(this, 18, 16);
    QWidget *content = body.content;
    QVBoxLayout *form = body.form;
    const auto addRow = [&body](const QString &caption, QList<QWidget *> controls) {
        return body.addRow(caption, std::move(controls), 110);
    };

    m_title = new QLineEdit;
    m_title->setObjectName(u"title"_s);
    m_title->setPlaceholderText(u"e.g. Bilge Pump Test"_s);
    connect(m_title, &QLineEdit::textChanged, this, &ISMCheckEditSheet::refresh);
    addRow(u"Check Title"_s, {m_title});
    m_category = new QComboBox;
    m_category->setObjectName(u"category"_s);
    m_category->addItems(ISMCheckValues::categories());
    addRow(u"Category"_s, {m_category})->setControlsStretched(false);

    auto *iconScroll = new QScrollArea;
    iconScroll->setFrameShape(QFrame::NoFrame);
    iconScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    iconScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    iconScroll->setFixedHeight(46);
    auto *strip = new QWidget;
    auto *icons = new QHBoxLayout(strip);
    icons->setContentsMargins(0, 4, 0, 4);
    icons->setSpacing(8);
    for (const QString &icon : ISMCheckValues::iconChoices()) {
        auto *button = new ui::PillButton(QString(), ColorRole::accent, ui::Fill::tinted, strip);
        button->setObjectName(u"icon:"_s + icon);
        button->setSymbol(icon, 16);
        button->setToolTip(ISMCheckValues::iconName(icon));
        button->setRadius(7);
        button->setFixedSize(36, 36);
        connect(button, &QPushButton::clicked, this, [this, icon] { setIcon(icon); });
        m_iconButtons.append(button);
        icons->addWidget(button);
    }
    iconScroll->setWidget(strip);
    addRow(u"Icon"_s, {iconScroll});
    form->addWidget(new ui::Divider(content));

    m_onDemand = new QCheckBox(u"On demand only (no scheduled interval)"_s);
    m_onDemand->setObjectName(u"onDemand"_s);
    connect(m_onDemand, &QCheckBox::toggled, this, &ISMCheckEditSheet::refresh);
    addRow(u"Frequency"_s, {m_onDemand});

    auto *chooser = new QWidget;
    auto *chooserColumn = new QVBoxLayout(chooser);
    chooserColumn->setContentsMargins(0, 0, 0, 0);
    chooserColumn->setSpacing(8);
    // Four chips a row, so that every choice, "Custom…" the last, fits the sheet's width.
    auto *chips = new QGridLayout;
    chips->setHorizontalSpacing(6);
    chips->setVerticalSpacing(6);
    constexpr int chipsPerRow = 4;
    for (const auto &[label, days] : ISMCheckValues::intervalPresets()) {
        auto *chip = new ui::PillButton(label, ColorRole::accent, ui::Fill::tinted, chooser);
        chip->setObjectName(u"preset:"_s + label);
        chip->setTextStyle(Text::footnote.medium());
        chip->setRadius(6);
        chip->setPadding(10, 5);
        connect(chip, &QPushButton::clicked, this, [this, days] { selectPreset(days); });
        const int at = int(m_presetChips.size());
        m_presetChips.append(chip);
        chips->addWidget(chip, at / chipsPerRow, at % chipsPerRow);
    }
    chips->setColumnStretch(chipsPerRow, 1);
    chooserColumn->addLayout(chips);
    m_customRow = new QWidget(chooser);
    auto *custom = new QHBoxLayout(m_customRow);
    custom->setContentsMargins(0, 0, 0, 0);
    custom->setSpacing(8);
    custom->addWidget(new ui::Label(u"Every"_s, Text::body, ColorRole::secondaryText, m_customRow));
    m_custom = new ui::NumberField(ui::NumberField::Kind::whole, m_customRow);
    m_custom->setBounds(0, ISMCheckValues::longestCustomInterval);
    m_custom->setObjectName(u"customDays"_s);
    m_custom->setPlaceholderText(u"e.g. 45"_s);
    m_custom->setFixedWidth(80);
    custom->addWidget(m_custom);
    custom->addWidget(new ui::Label(u"days"_s, Text::body, ColorRole::secondaryText, m_customRow));
    // Said at the field: a number of days that is no whole one is never stored as another.
    m_customProblem = new ui::Label(u"Whole days only"_s, Text::footnote, ui::Tint::statusRed, m_customRow);
    m_customProblem->setObjectName(u"customDaysProblem"_s);
    custom->addWidget(m_customProblem);
    custom->addStretch(1);
    connect(m_custom, &QLineEdit::textChanged, this, &ISMCheckEditSheet::refresh);
    chooserColumn->addWidget(m_customRow);
    m_intervalText = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, chooser);
    chooserColumn->addWidget(m_intervalText);
    m_intervalRow = addRow(u"Interval"_s, {chooser});
    form->addWidget(new ui::Divider(content));

    m_notes = new QLineEdit;
    m_notes->setObjectName(u"notes"_s);
    m_notes->setPlaceholderText(u"Internal notes about this check…"_s);
    addRow(u"Notes"_s, {m_notes});
    m_save = ISMSheetParts::confirmButton(m_editing ? u"Save Changes"_s : u"Add Check"_s, QString(), this);
    connect(m_save, &QPushButton::clicked, this, &ISMCheckEditSheet::save);
    body.finish(outer, m_save);

    if (m_editing) {
        const ISMCheckDefinition &d = *m_editing;
        m_title->setText(d.title);
        // A category outside the list shows no item and is kept unless another is picked.
        m_category->setCurrentIndex(int(ISMCheckValues::categories().indexOf(d.category)));
        m_icon = d.icon;
        m_notes->setText(d.notes);
        m_onDemand->setChecked(d.intervalDays <= 0);
        bool preset = false;
        for (const auto &[label, days] : ISMCheckValues::intervalPresets())
            preset = preset || (days > 0 && days == d.intervalDays);
        if (preset) {
            m_intervalDays = d.intervalDays;
        } else if (d.intervalDays >= 1) {
            m_custom->setValue(d.intervalDays);
            m_useCustom = true;
        }
    }
    refresh();
}

void ISMCheckEditSheet::selectPreset(int days)
{
    if (days < 0) {
        m_useCustom = true;
    } else {
        m_intervalDays = days;
        m_useCustom = false;
    }
    refresh();
}

void ISMCheckEditSheet::setIcon(const QString &icon)
{
    m_icon = icon;
    refresh();
}

void ISMCheckEditSheet::refresh()
{
    for (qsizetype i = 0; i < m_iconButtons.size(); ++i) {
        const bool chosen = ISMCheckValues::iconChoices()[i] == m_icon;
        m_iconButtons[i]->setFill(chosen ? ui::Fill::solid : ui::Fill::tinted);
    }
    const QList<QPair<QString, int>> presets = ISMCheckValues::intervalPresets();
    for (qsizetype i = 0; i < m_presetChips.size(); ++i) {
        const int days = presets[i].second;
        const bool chosen = days < 0 ? m_useCustom : !m_useCustom && days == m_intervalDays;
        m_presetChips[i]->setFill(chosen ? ui::Fill::solid : ui::Fill::tinted);
    }
    m_intervalRow->setVisible(!m_onDemand->isChecked());
    m_customRow->setVisible(m_useCustom);
    m_intervalText->setVisible(!m_useCustom);
    m_intervalText->setText(
        u"Every "_s + LocaleFormat::counted(m_intervalDays, u"day") + u" — next due calculated from last completion"_s);
    const bool customRefused = customIntervalRefused();
    // Nothing typed asks for the days; a whole number out of range says the range, a text that
    // may mean two numbers names them, anything else says that days are counted whole.
    const LocaleFormat::TypedNumber typed = LocaleFormat::readTypedNumber(m_custom->text(), m_custom->locale());
    if (m_custom->text().trimmed().isEmpty())
        m_customProblem->setText(u"Enter the number of days"_s);
    else if (typed.meanings || (typed.value && std::trunc(*typed.value) == *typed.value))
        m_customProblem->setText(m_custom->problem());
    else
        m_customProblem->setText(u"Whole days only"_s);
    m_customProblem->setVisible(customRefused);
    m_save->setEnabled(!m_title->text().isEmpty() && !customRefused);
}

bool ISMCheckEditSheet::customIntervalRefused() const
{
    // A custom interval is a whole number of days in range, typed: an empty field or any other
    // text is not taken for one (nor for the 30 days the interval would otherwise fall back to).
    return !m_onDemand->isChecked() && m_useCustom
        && (m_custom->text().trimmed().isEmpty() || !m_custom->isAcceptable());
}

ISMCheckDefinition ISMCheckEditSheet::definition() const
{
    ISMCheckDefinition d;
    if (m_editing) {
        d = *m_editing;
    } else {
        d.isEnabled = true;
        d.isBuiltIn = false;
    }
    d.title = m_title->text();
    if (m_category->currentIndex() >= 0)
        d.category = m_category->currentText();
    d.icon = m_icon;
    d.notes = m_notes->text();
    d.intervalDays = m_onDemand->isChecked() ? 0
        : m_useCustom                        ? ISMCheckValues::customInterval(m_custom->value())
                                             : m_intervalDays;
    return d;
}

void ISMCheckEditSheet::save()
{
    if (m_title->text().isEmpty() || customIntervalRefused())
        return;
    if (m_editing) {
        // Only the fields changed here go onto the check as stored now; a check removed
        // meanwhile stays removed.
        const QList<ISMCheckDefinition> &checks = m_library.checks();
        const auto stored = std::find_if(
            checks.cbegin(), checks.cend(), [&](const ISMCheckDefinition &check) { return check.id == m_editing->id; });
        if (stored != checks.cend())
            m_library.update(RecordEdits::applied(*stored, *m_editing, definition()));
    } else {
        m_library.add(definition());
    }
    accept();
}
