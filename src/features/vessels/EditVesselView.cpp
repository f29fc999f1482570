/*
 * Edits the name, type and length of one vessel in a small dialog. It keeps the vessel as it was
 * on opening; edited() lays the entries over a copy of it, and save() has the difference between
 * the two applied to the stored record. Saving needs a name that is not blank and is also tied to
 * the user's right to change vessels.
 */
#include "features/vessels/EditVesselView.h"

#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "app/widgets/SheetRights.h"
#include "store/AppViewModel.h"
#include "store/RecordEdits.h"
#include "store/VesselRights.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
// Spaces and tabs off both ends.
QString trimmedBlanks(const QString &text)
{
    // The kept text runs from `first` up to but not including `last`: two spaces, "Sea Star" and a
    // tab give 2 and 10, so 8 characters stay. Text of blanks alone moves `first` up to `last` and
    // yields an empty string. Other white space, such as a line break, is kept.
    qsizetype first = 0;
    qsizetype last = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (first < last && blank(text.at(first)))
        ++first;
    while (last > first && blank(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}
} // namespace

EditVesselView::EditVesselView(AppViewModel &store, Vessel vessel, QWidget *parent)
    : QDialog(parent), m_store(store), m_vessel(std::move(vessel))
{
    setWindowTitle(u"Edit Vessel"_s);
    setFixedWidth(380);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(new ui::Label(u"Edit Vessel"_s, ui::Text::title3, ui::ColorRole::text, this));
    m_name = new QLineEdit(m_vessel.name, this);
    m_name->setPlaceholderText(u"Vessel name"_s);
    column->addWidget(m_name);
    auto *line = new QHBoxLayout;
    m_type = new QLineEdit(m_vessel.type, this);
    m_type->setPlaceholderText(u"Type (e.g. Motor yacht)"_s);
    line->addWidget(m_type, 1);
    // The length shows as stored; left so, the stored length stays.
    m_length = new ui::NumberField(this);
    m_length->setValue(m_vessel.lengthFeet);
    m_length->setPlaceholderText(u"Length (ft)"_s);
    m_length->setFixedWidth(110);
    line->addWidget(m_length);
    column->addLayout(line);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new ui::PillButton(u"Cancel"_s, ui::ColorRole::text, ui::Fill::bordered, this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_save = new ui::PillButton(u"Save Changes"_s, ui::ColorRole::accent, ui::Fill::solid, this);
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, &EditVesselView::save);
    buttons->addWidget(m_save);
    column->addLayout(buttons);

    // A name of blanks alone counts as empty, just as edited() would store it. The call below sets
    // the first state, since textChanged comes only with a change.
    const auto refresh = [this] { m_save->setEnabled(!trimmedBlanks(m_name->text()).isEmpty()); };
    connect(m_name, &QLineEdit::textChanged, this, refresh);
    refresh();
    SheetRights::follow(m_save, m_store, [this] { return VesselRights::canChange(m_store); });
}

// Starting from the vessel as opened carries over the fields that have no entry here, so they do
// not look changed when save() compares the two.
Vessel EditVesselView::edited() const
{
    Vessel vessel = m_vessel;
    vessel.name = trimmedBlanks(m_name->text());
    vessel.type = trimmedBlanks(m_type->text());
    // A length that is no number keeps the stored one.
    if (const std::optional<double> length = m_length->value())
        vessel.lengthFeet = *length;
    return vessel;
}

void EditVesselView::save()
{
    // When the number field refuses, the dialog stays open and the entries are kept.
    if (!m_save->isEnabled() || ui::NumberField::refusesSave(this))
        return;
    // Only the fields changed here go onto the vessel as it is stored now (its meters, a name
    // changed on another device); a vessel deleted meanwhile stays deleted.
    if (const std::optional<Vessel> saved = RecordEdits::ontoStored(m_store.collection<Vessel>(), m_vessel, edited()))
        m_store.updateVessel(*saved);
    // The dialog closes even when there was nothing to write to the store.
    accept();
}
