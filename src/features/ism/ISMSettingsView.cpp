/*
 * Shows the check library as a list grouped by category and offers the actions that change it. The
 * constructor builds the lasting parts, which are the header, the band of figures and an empty
 * list; refresh then fills in the figures and rebuilds the rows. A change of the library, the
 * search text, the switch or the member's rights ends in refresh. The row buttons change only the
 * library or open the editor, and the list follows through the library's changed signal.
 */
#include "features/ism/ISMSettingsView.h"

#include "app/ui/Badge.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SearchField.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Typography.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/OnlySheet.h"
#include "app/widgets/ScreenTitleRow.h"
#include "app/widgets/SheetRights.h"
#include "features/ism/ISMCheckEditSheet.h"
#include "features/ism/ISMCheckValues.h"
#include "features/ism/ISMFigureStrip.h"
#include "model/AppTabPermissionKey.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"
#include "store/ISMCheckLibrary.h"

#include <QCheckBox>
#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {
ui::Badge *badge(const QString &word, const ui::Ink &ink, QWidget *parent)
{
    auto *label = new ui::Badge(word, ink, parent);
    label->setTextStyle(ui::TextStyle {8, QFont::Bold});
    return label;
}
} // namespace

ISMSettingsView::ISMSettingsView(AppViewModel &vm, ISMCheckLibrary &library, QWidget *parent)
    : QWidget(parent), m_vm(vm), m_library(library)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const ScreenTitleRow title(this, u"slider.horizontal.3"_s, 18, u"ISM Check Schedule"_s,
        u"Manage check types, frequencies and categories"_s);
    QHBoxLayout *header = title.row;
    m_searchField = new ui::SearchField(u"Search…"_s, this);
    m_searchField->setFixedWidth(190);
    // The signal comes from typing and from setText alike, so setSearchText is reached both ways.
    connect(m_searchField->field(), &QLineEdit::textChanged, this, &ISMSettingsView::setSearchText);
    header->addWidget(m_searchField);
    m_showDisabledBox = new QCheckBox(u"Show Disabled"_s, this);
    m_showDisabledBox->setObjectName(u"showDisabled"_s);
    connect(m_showDisabledBox, &QCheckBox::toggled, this, &ISMSettingsView::setShowDisabled);
    header->addWidget(m_showDisabledBox);
    m_add = new ui::PillButton(u"Add Check"_s, ColorRole::accent, ui::Fill::solid, this);
    m_add->setObjectName(u"addCheckButton"_s);
    FormControls::addButtonLabel(m_add, u"Add Check"_s, 12);
    m_add->setRadius(6);
    m_add->setPadding(10, 5);
    connect(m_add, &QPushButton::clicked, this, [this] { openEditor(std::nullopt); });
    header->addWidget(m_add);
    column->addLayout(header);
    column->addWidget(new ui::Divider(this));

    // The order of these figures is fixed: refresh pairs them by index with its own list of
    // values, and counts() returns them in the same order.
    const ISMFigureStrip band(this,
        {{u"Total Checks"_s, ColorRole::accentText}, {u"Active"_s, Tint::green},
            {u"Disabled"_s, ColorRole::secondaryText}, {u"Custom Added"_s, Tint::blue}, {u"On-Demand"_s, Tint::orange}},
        {0.4, 40, 10, 2, 18}, u"count:"_s);
    m_countLabels = band.figures;
    column->addWidget(band.strip);
    column->addWidget(new ui::Divider(this));

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_list = new QWidget(scroll);
    m_list->setObjectName(u"checkList"_s);
    m_listColumn = new QVBoxLayout(m_list);
    m_listColumn->setContentsMargins(20, 12, 20, 12);
    m_listColumn->setSpacing(4);
    scroll->setWidget(m_list);
    column->addWidget(scroll, 1);

    connect(&library, &ISMCheckLibrary::changed, this, &ISMSettingsView::refresh);
    connect(&vm, &AppViewModel::accountMembersChanged, this, &ISMSettingsView::refreshRights);
    // The first fill comes last, because it uses the add button, the figures and the list column
    // created above.
    refreshRights();
}

// Reads the numbers back from the labels instead of counting the library again, so the result is
// what the screen shows.
QList<int> ISMSettingsView::counts() const
{
    QList<int> values;
    for (const ui::Label *label : m_countLabels)
        values.append(label->text().toInt());
    return values;
}

void ISMSettingsView::setShowDisabled(bool show)
{
    m_showDisabled = show;
    // A direct call has to bring the box along. Setting it emits toggled, which enters this method
    // again; the box then matches and the nesting ends there.
    if (m_showDisabledBox->isChecked() != show)
        m_showDisabledBox->setChecked(show);
    refresh();
}

void ISMSettingsView::setSearchText(const QString &text)
{
    m_search = text;
    // While the user types, the field already holds this text and is left alone, as setting it
    // again would move the cursor to the end. Only a call from code gets past this test.
    if (m_searchField->field()->text() != text)
        m_searchField->field()->setText(text);
    refresh();
}

// The add button lasts as long as the page, so it is shown or hidden. The row buttons are created
// according to the rights, so the rows have to be built again.
void ISMSettingsView::refreshRights()
{
    m_add->setVisible(m_vm.canAdd(AppTabPermissionKey::ism));
    refresh();
}

void ISMSettingsView::refresh()
{
    // Counted over the whole library, so neither the search nor the switch changes these figures.
    const ISMCheckValues::Counts c = ISMCheckValues::counts(m_library.checks());
    const QList<int> values {c.total, c.active, c.disabled, c.custom, c.onDemand};
    for (qsizetype i = 0; i < m_countLabels.size(); ++i)
        m_countLabels[i]->setText(LocaleFormat::count(values[i]));

    // Empties the column from the front until nothing is left, including the stretch at its end,
    // which has no widget.
    while (QLayoutItem *old = m_listColumn->takeAt(0)) {
        // A row's own button may be what changed the list: let it finish before it goes.
        if (QWidget *widget = old->widget()) {
            // Hidden and detached at once, so that an old row does not linger among the new ones
            // until its deletion.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        // An item taken from a layout belongs to the taker, and deleting it leaves its widget
        // alone.
        delete old;
    }
    for (const auto &[category, checks] : ISMCheckValues::groupedChecks(m_library.checks(), m_showDisabled, m_search)) {
        auto *headingBox = new QWidget(m_list);
        auto *heading = new QHBoxLayout(headingBox);
        heading->setContentsMargins(0, 8, 0, 4);
        heading->setSpacing(6);
        auto *name = new ui::Label(category, Text::footnote.semibold(), ColorRole::secondaryText, headingBox);
        name->setObjectName(u"section"_s);
        heading->addWidget(name);
        // This number is of the rows listed under the heading, so it follows the search and the
        // switch, unlike the figures in the band.
        heading->addWidget(new ui::Label(
            u"("_s + LocaleFormat::count(checks.size()) + u")"_s, Text::caption, ColorRole::secondaryText, headingBox));
        heading->addStretch(1);
        m_listColumn->addWidget(headingBox);
        for (const ISMCheckDefinition &check : checks)
            m_listColumn->addWidget(row(check));
    }
    // Takes up the spare height, so that a short list stays at the top instead of spreading out.
    m_listColumn->addStretch(1);
}

// Builds the card of one check from left to right: symbol, title and notes, frequency, actions. A
// card is not updated later; refresh replaces it. The caller puts it into the list column.
QWidget *ISMSettingsView::row(const ISMCheckDefinition &check)
{
    auto *card = new ui::Card(m_list);
    card->setObjectName(u"checkRow"_s);
    card->setProperty("checkTitle", check.title);
    card->setFill(ColorRole::surface);
    card->setRadius(8);
    auto *line = new QHBoxLayout(card);
    line->setContentsMargins(12, 6, 12, 6);
    line->setSpacing(12);
    const bool on = check.isEnabled;
    auto *symbol = new ui::SymbolLabel(check.icon, 14,
        on ? ui::Ink(ColorRole::accentText) : ui::Ink(ColorRole::secondaryText).withAlpha(0.5), card);
    symbol->setFixedWidth(24);
    line->addWidget(symbol);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleLine = new QHBoxLayout;
    titleLine->setSpacing(6);
    auto *title = new ui::Label(check.title, Text::body.medium(), on ? ColorRole::text : ColorRole::secondaryText, card);
    // Titles and notes are shown as typed; without this, text that looks like markup could be
    // rendered as rich text.
    title->setTextFormat(Qt::PlainText);
    titleLine->addWidget(title);
    if (!check.isBuiltIn)
        titleLine->addWidget(badge(u"CUSTOM"_s, Tint::blue, card));
    if (!on)
        titleLine->addWidget(badge(u"DISABLED"_s, ColorRole::secondaryText, card));
    titleLine->addStretch(1);
    texts->addLayout(titleLine);
    if (!check.notes.isEmpty()) {
        QString oneLine = check.notes;
        // Line breaks become spaces, so that the notes take a single line: "Test pumps\nLog hours"
        // shows as "Test pumps Log hours".
        oneLine.replace(u'\n', u' ');
        auto *notes = new ui::Label(oneLine, Text::footnote, ColorRole::secondaryText, card);
        notes->setTextFormat(Qt::PlainText);
        texts->addWidget(notes);
    }
    line->addLayout(texts, 1);

    auto *frequency = new QVBoxLayout;
    frequency->setSpacing(1);
    const ISMCheckValues::IntervalLabel interval = ISMCheckValues::intervalLabel(check.intervalDays);
    auto *word = new ui::Label(interval.word, Text::footnote.semibold(), interval.tint, card);
    word->setObjectName(u"frequency"_s);
    word->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    frequency->addWidget(word);
    // An interval of 30 adds "Every 30d" under the word. Below one day there is no period to state
    // and the word stands alone.
    if (check.intervalDays >= 1) {
        auto *every = new ui::Label(u"Every "_s + QString::number(check.intervalDays) + u"d"_s, Text::caption2,
            ColorRole::secondaryText, card);
        every->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        frequency->addWidget(every);
    }
    // A bare layout cannot be given a fixed width, so a widget holds the column at 80 whatever the
    // length of the word.
    auto *frequencyBox = new QWidget(card);
    frequencyBox->setLayout(frequency);
    frequencyBox->setFixedWidth(80);
    line->addWidget(frequencyBox);

    // The rights are read once, while the card is built; a later change reaches it through
    // refreshRights.
    const bool edit = m_vm.canEdit(AppTabPermissionKey::ism);
    const bool remove = m_vm.canDelete(AppTabPermissionKey::ism);
    // Appends a button to the end of the card's line, so the order of the calls below is the order
    // on screen. The handlers capture a copy of the check and stay usable when the library's list
    // changes.
    const auto action = [this, card, line](const QString &name, const QString &symbol, const ui::Ink &ink,
                            const QString &tip, std::function<void()> run) {
        auto *button = new ui::SymbolButton(symbol, 13, ink, card);
        button->setObjectName(name);
        button->setToolTip(tip);
        connect(button, &QAbstractButton::clicked, this, std::move(run));
        line->addWidget(button);
    };
    if (edit)
        action(u"Edit"_s, u"pencil.circle"_s, ColorRole::accentText, u"Edit this check"_s,
            [this, check] { openEditor(check); });
    // Disable and Delete both call remove on the library; what differs is the right they need,
    // edit for a built-in check and delete for a custom one. A member who may edit but not delete
    // sees only Edit on an enabled custom check.
    if (on && check.isBuiltIn && edit)
        action(u"Disable"_s, u"eye.slash"_s, Tint::orange, u"Disable this check (can be re-enabled)"_s,
            [this, check] { m_library.remove(check); });
    if (on && !check.isBuiltIn && remove)
        action(u"Delete"_s, u"trash"_s, Tint::red, u"Delete this custom check"_s,
            [this, check] { m_library.remove(check); });
    // A disabled check gets this button whether it is built in or custom, and is offered neither
    // Disable nor Delete.
    if (!on && edit)
        action(u"Re-enable"_s, u"eye"_s, Tint::green, u"Re-enable this check"_s,
            [this, check] { m_library.enable(check); });
    if (!on) {
        // The effect fades the card with everything on it, but its buttons still take clicks.
        auto *dim = new QGraphicsOpacityEffect(card);
        dim->setOpacity(0.6);
        card->setGraphicsEffect(dim);
    }
    return card;
}

void ISMSettingsView::openEditor(std::optional<ISMCheckDefinition> editing)
{
    // No check means a new one, which needs the add right; an existing one needs the edit right.
    // The test is made here too because the method can be called without any button.
    if (editing ? !m_vm.canEdit(AppTabPermissionKey::ism) : !m_vm.canAdd(AppTabPermissionKey::ism))
        return;
    // One editor at a time. The QPointer falls back to null when its dialog is destroyed, which
    // lets the next call through.
    if (m_sheet)
        return;
    const bool existing = editing.has_value();
    auto *sheet = new ISMCheckEditSheet(m_library, std::move(editing), this);
    SheetRights::follow(sheet->saveButton(), m_vm, AppTabPermissionKey::ism, existing);
    openAsOnlySheet(m_sheet, sheet);
}
