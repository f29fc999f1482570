/*
 * Builds the filter controls beside a report and binds them to the view's ReportsState. Data runs
 * in a circle: a control changes the state through view.edit(), and on the view's changed signal
 * it reads the state back and shows it. The controls thus hold no filter values of their own, and
 * a change made elsewhere, such as a reset, reaches them the same way. Small builder functions
 * make one bound control each, and the panel class chooses which of them a report type gets. The
 * panel is rebuilt when the few values that decide its layout change; other edits just refresh the
 * existing controls. The bindings hold references to the view, so the view must outlive the
 * controls.
 */
#include "features/reports/FilterControls.h"
#include "features/reports/ReportPage.h"
#include "features/reports/ReportSelection.h"
#include "features/reports/ReportsActions.h"
#include "features/reports/ReportsView.h"

#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/Painting.h"
#include "app/ui/PillButton.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Theme.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "model/RawEnum.h"
#include "platform/gui/Symbols.h"
#include "store/AppViewModel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace reports {

namespace {

// --- Frames -------------------------------------------------------------------------------------

// A group: its heading over its controls, 6 pixels apart.
QWidget *group(QWidget *parent, const QString &heading, const QList<QWidget *> &controls, int spacing = 6)
{
    // The controls may arrive without a parent; the box takes them over and deletes them with
    // itself. The object name is made from the heading, so changing a heading also changes the
    // name by which the group can be found.
    auto *box = new QWidget(parent);
    box->setObjectName(u"group:"_s + heading);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new ui::Label(heading, Text::footnote.semibold(), ColorRole::secondaryText, box));
    auto *controlsColumn = new QVBoxLayout;
    controlsColumn->setSpacing(spacing);
    for (QWidget *control : controls) {
        control->setParent(box);
        controlsColumn->addWidget(control);
    }
    column->addLayout(controlsColumn);
    return box;
}

ui::Label *note(const QString &text, const ui::TextStyle &style = Text::caption)
{
    // Made without a parent: the caller has to put the label in a layout or give it one, which
    // then settles who deletes it.
    auto *label = new ui::Label(text, style, ColorRole::secondaryText);
    label->setWordWrap(true);
    return label;
}

// A check box bound to one switch of the state.
QCheckBox *check(
    ReportsView &view, const QString &text, bool ReportsState::*field, const ui::TextStyle &style = Text::body)
{
    auto *box = new QCheckBox(text);
    ui::setTextStyle(box, style);
    box->setChecked(view.state().*field);
    // The member pointer lets one function serve every boolean switch of the state. The new value
    // is taken from the signal, so the edit does not depend on the box still having it later.
    QObject::connect(box, &QCheckBox::toggled, &view,
        [&view, field](bool on) { view.edit([field, on](ReportsState &state) { state.*field = on; }); });
    QObject::connect(&view, &ReportsView::changed, box, [&view, box, field] {
        // Without the blocker, setChecked() would emit toggled and write the state again from
        // inside its own change signal. As the box is the receiver, the connection ends when the
        // box is deleted.
        const QSignalBlocker blocker(box);
        box->setChecked(view.state().*field);
    });
    return box;
}

// Check boxes side by side, 16 pixels apart.
QWidget *checkRow(const QList<QWidget *> &boxes)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    for (QWidget *box : boxes)
        layout->addWidget(box);
    // The stretch takes the spare width, so the boxes stay together at the left instead of
    // spreading out.
    layout->addStretch(1);
    return row;
}

// The multi-select grid of one set of the state.
template <typename T>
OptionGrid *optionGrid(
    ReportsView &view, const QList<T> &options, const QStringList &labels, QSet<T> ReportsState::*field)
{
    // The grid speaks in positions and the state in values; options translates between them, so
    // labels and options must have the same length and order. The lambdas keep their own copy of
    // the list because they outlive this call.
    auto *grid = new OptionGrid(
        labels, [&view, field, options](int i) { return (view.state().*field).contains(options.at(i)); },
        [&view, field, options](int i) {
            // A click adds an option that is missing from the set and removes one that is there.
            // The option is copied into the edit, so nothing in it refers to the grid's list.
            view.edit([field, option = options.at(i)](ReportsState &state) {
                QSet<T> &set = state.*field;
                if (set.contains(option))
                    set.remove(option);
                else
                    set.insert(option);
            });
        },
        [&view, field] { view.edit([field](ReportsState &state) { (state.*field).clear(); }); });
    QObject::connect(&view, &ReportsView::changed, grid, &OptionGrid::refresh);
    return grid;
}

template <RawEnum E>
OptionGrid *enumGrid(ReportsView &view, QSet<E> ReportsState::*field)
{
    // The raw values double as labels, and the chips follow the order of allCases().
    const QList<E> options = allCases<E>();
    QStringList labels;
    for (E option : options)
        labels.append(rawValue(option));
    return optionGrid(view, options, labels, field);
}

// --- Work-order chips ----------------------------------------------------------------------------

ui::Ink statusInk(WorkOrderStatus status)
{
    switch (status) {
    case WorkOrderStatus::pending: return Tint::orange;
    case WorkOrderStatus::inProgress: return Tint::blue;
    case WorkOrderStatus::complete: return Tint::teal;
    case WorkOrderStatus::approved: return Tint::green;
    case WorkOrderStatus::cancelled: return Tint::gray;
    }
    // Reached when the value matches none of the cases, for instance a number cast to the enum; it
    // then gets the neutral colour.
    return Tint::gray;
}

ui::Ink priorityInk(WorkOrderPriority priority)
{
    switch (priority) {
    case WorkOrderPriority::low: return Tint::gray;
    case WorkOrderPriority::medium: return Tint::blue;
    case WorkOrderPriority::high: return Tint::orange;
    case WorkOrderPriority::critical: return Tint::red;
    }
    return Tint::gray;
}

// One row of chips over the cases of E, then "Clear" while any is chosen; never wraps.
template <RawEnum E>
QWidget *chipRow(ReportsView &view, QSet<E> ReportsState::*field, std::function<ui::Ink(E)> ink,
    std::function<QString(E)> symbol, double wash)
{
    // Unlike an option grid, this row lets the caller give each case its own colour and, if
    // wanted, a symbol. It stays one line high however many cases there are.
    auto *row = new FlowRow(6);
    QList<QPair<E, ui::PillButton *>> chips;
    for (E value : allCases<E>()) {
        auto *chip = new ui::PillButton(rawValue(value), ink(value), ui::Fill::tinted);
        chip->setObjectName(u"chip:"_s + rawValue(value));
        chip->setTextStyle(Text::footnote.medium());
        chip->setPadding(10, 4);
        // An empty function means chips without symbols; calling it unchecked would throw
        // std::bad_function_call.
        if (symbol)
            chip->setSymbol(symbol(value), 11);
        QObject::connect(chip, &QAbstractButton::clicked, &view, [&view, field, value] {
            // The same add-or-remove step as in optionGrid(), but bound to the value itself, so no
            // position has to be looked up.
            view.edit([field, value](ReportsState &state) {
                QSet<E> &set = state.*field;
                if (set.contains(value))
                    set.remove(value);
                else
                    set.insert(value);
            });
        });
        row->addWidget(chip);
        chips.append({value, chip});
    }
    auto *clear = new ui::PillButton(u"Clear"_s, ColorRole::secondaryText, ui::Fill::plain);
    clear->setObjectName(u"clearChips"_s);
    clear->setTextStyle(Text::footnote);
    clear->setPadding(4, 4);
    QObject::connect(clear, &QAbstractButton::clicked, &view,
        [&view, field] { view.edit([field](ReportsState &state) { (state.*field).clear(); }); });
    row->addWidget(clear);

    // The chips are captured as a copied list of value and pointer pairs, so this can run long
    // after the function has returned. It sets the look of every chip from the state, not just
    // that of the one clicked.
    const auto refresh = [&view, field, chips, clear, wash] {
        const QSet<E> &set = view.state().*field;
        for (const auto &[value, chip] : chips) {
            const bool chosen = set.contains(value);
            chip->setFill(chosen ? ui::Fill::solid : ui::Fill::tinted);
            chip->setWash(wash);
            chip->setChecked(chosen);
        }
        clear->setVisible(!set.isEmpty());
    };
    for (const auto &[value, chip] : chips)
        chip->setCheckable(false);
    // Sets the first look, as no changed signal has come yet. It has to follow
    // row->addWidget(clear): showing a widget that has no parent would open it as a window of its
    // own.
    refresh();
    QObject::connect(&view, &ReportsView::changed, row, refresh);
    return row;
}

// --- Vessel and dates ------------------------------------------------------------------------------

QWidget *vesselControl(ReportsView &view, ReportType type)
{
    const AppViewModel &vm = view.viewModel();
    // With no vessels there is nothing to bind. The panel's layout key records whether the list is
    // empty, so this label gives way to the menu once a vessel exists and the view reports a
    // change.
    if (vm.vessels().isEmpty())
        return new ui::Label(u"No vessels yet"_s, Text::subheadline, ColorRole::secondaryText);
    if (type == ReportType::fullFleet) {
        auto *box = new QWidget;
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        auto *all = new QCheckBox(u"All vessels"_s, box);
        ui::setTextStyle(all, Text::body);
        // Shown ticked and disabled: the full fleet report offers no choice of vessel, and this
        // box is not bound to the state.
        all->setChecked(true);
        all->setEnabled(false);
        column->addWidget(all);
        column->addWidget(
            new ui::Label(u"Full fleet report includes all vessels"_s, Text::footnote, ColorRole::secondaryText, box));
        return box;
    }

    auto *menu = new QComboBox;
    menu->setObjectName(u"vesselMenu"_s);
    menu->setMaximumWidth(300);
    menu->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ui::setTextStyle(menu, Text::subheadline);
    const auto refresh = [&view, menu] {
        const AppViewModel &vm = view.viewModel();
        const QSignalBlocker blocker(menu);
        const std::optional<Vessel> selected = vm.selectedVessel();
        // The first entry stands for following the vessel selected in the application and names
        // it, so its text changes with that selection. It is followed by one entry per vessel.
        QStringList items {u"Currently selected: "_s + (selected ? selected->name : u"none"_s)};
        for (const Vessel &vessel : vm.vessels())
            items.append(vessel.name);
        // Collects the texts now in the menu to compare with the wanted ones. Index 1 is the
        // separator, which has no counterpart in items and is left out.
        QStringList shown;
        for (int i = 0; i < menu->count(); ++i)
            if (i != 1)
                shown.append(menu->itemText(i));
        // The entries are replaced only when they differ, so an ordinary edit of the state leaves
        // them alone. The expected count is the vessels plus the first entry and the separator: 3
        // vessels make 5.
        if (shown != items || menu->count() != vm.vessels().size() + 2) {
            menu->clear();
            menu->addItem(items.first());
            menu->insertSeparator(1);
            for (const Vessel &vessel : vm.vessels())
                menu->addItem(vessel.name, vessel.id);
        }
        // Stays -1, which shows no entry, when the chosen vessel is no longer in the list; falling
        // back to entry 0 would suggest a choice that the state does not hold.
        int current = -1;
        if (!view.state().selectedVesselID) {
            current = 0;
        } else {
            // Vessels start at index 2, after the first entry and the separator.
            for (int i = 2; i < menu->count(); ++i)
                if (menu->itemData(i).toUuid() == *view.state().selectedVesselID)
                    current = i;
        }
        menu->setCurrentIndex(current);
    };
    refresh();
    // activated is emitted for a choice made by the user, not for setCurrentIndex(), so refreshing
    // the menu does not write to the state.
    QObject::connect(menu, &QComboBox::activated, &view, [&view, menu](int index) {
        const QVariant id = menu->itemData(index);
        view.edit([id](ReportsState &state) {
            // The first entry was added without data, so its QVariant is invalid and becomes
            // nullopt, the state's mark for following the selected vessel.
            state.selectedVesselID = id.isValid() ? std::optional(id.toUuid()) : std::nullopt;
        });
    });
    QObject::connect(&view, &ReportsView::changed, menu, refresh);
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(menu);
    // With the stretch taking the rest of the line, the menu keeps the width its contents ask for,
    // up to its maximum of 300.
    row->addStretch(1);
    return holder;
}

ui::PillButton *presetButton(const QString &text)
{
    auto *button = new ui::PillButton(text, ColorRole::accent, ui::Fill::tinted);
    button->setTextStyle(Text::caption.medium());
    button->setPadding(8, 3);
    button->setRadius(4);
    button->setWash(0.1);
    return button;
}

QWidget *dateRangeControl(ReportsView &view)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // check() has already connected its own handler to toggled. Qt calls handlers in the order
    // they were connected, so useDateFilter is set before the handler below adjusts the dates.
    QCheckBox *useRange = check(view, u"Filter by date range"_s, &ReportsState::useDateFilter);
    column->addWidget(useRange);
    // The range the fields show is whole days, from the start of the first to the end of the last.
    QObject::connect(useRange, &QCheckBox::toggled, &view, [&view](bool on) {
        if (!on)
            return;
        view.edit([](ReportsState &state) {
            // Which calendar day a moment falls on depends on the time zone. The days are read and
            // turned back into moments in the same zone, as otherwise a range could shift by a
            // day.
            const QTimeZone zone = Clock::timeZone();
            setDateFields(state, state.dateFrom.toTimeZone(zone).date(), state.dateTo.toTimeZone(zone).date(), zone);
        });
    });

    auto *range = new QWidget(box);
    auto *rangeColumn = new QVBoxLayout(range);
    rangeColumn->setContentsMargins(0, 0, 0, 0);
    rangeColumn->setSpacing(8);
    auto *fields = new QHBoxLayout;
    fields->setSpacing(10);
    const auto dateField = [range](const QString &name) {
        auto *field = new QDateEdit(range);
        field->setObjectName(name);
        field->setCalendarPopup(true);
        field->setDisplayFormat(LocaleFormat::dateFormat());
        ui::setTextStyle(field, Text::subheadline);
        return field;
    };
    QDateEdit *from = dateField(u"dateFrom"_s);
    QDateEdit *to = dateField(u"dateTo"_s);
    fields->addWidget(new ui::Label(u"From"_s, Text::subheadline, ColorRole::secondaryText, range));
    fields->addWidget(from);
    fields->addWidget(new ui::Label(u"to"_s, Text::subheadline, ColorRole::secondaryText, range));
    fields->addWidget(to);
    fields->addStretch(1);
    rangeColumn->addLayout(fields);

    auto *presets = new QHBoxLayout;
    presets->setSpacing(8);
    for (DatePreset preset :
        {DatePreset::last30Days, DatePreset::last90Days, DatePreset::thisYear, DatePreset::allTime}) {
        auto *button = presetButton(title(preset));
        button->setParent(range);
        QObject::connect(button, &QAbstractButton::clicked, &view, [&view, preset] {
            // The current time is read at the click, not when the button is made, so a panel left
            // open overnight still applies the preset from the right day.
            view.edit([preset](ReportsState &state) { applyDatePreset(state, preset, Clock::now()); });
        });
        presets->addWidget(button);
    }
    presets->addStretch(1);
    rangeColumn->addLayout(presets);
    column->addWidget(range);

    // The fields pick whole days, the later one ending its day; a reversed pick is swapped.
    const auto picked = [&view, from, to] {
        view.edit(
            [from, to](ReportsState &state) { setDateFields(state, from->date(), to->date(), Clock::timeZone()); });
    };
    QObject::connect(from, &QDateEdit::dateChanged, &view, picked);
    QObject::connect(to, &QDateEdit::dateChanged, &view, picked);
    // Shows the range controls only while the filter is on, and copies the state's dates into the
    // fields. The conversion to the clock's zone mirrors the one used when a picked date is
    // stored.
    const auto refresh = [&view, range, from, to] {
        const ReportsState &state = view.state();
        range->setVisible(state.useDateFilter);
        for (auto [field, value] : {std::pair {from, state.dateFrom}, std::pair {to, state.dateTo}}) {
            // Not while the user types in it: a half-typed year would jump.
            if (field->hasFocus())
                continue;
            // The fields are set one after the other. Without the blocker, setting the first would
            // emit dateChanged and store its new date together with the old date of the second.
            const QSignalBlocker blocker(field);
            field->setDate(value.toTimeZone(Clock::timeZone()).date());
        }
    };
    refresh();
    QObject::connect(&view, &ReportsView::changed, range, refresh);
    // A field that had the focus was skipped by the refresh, so it may differ from the state, for
    // instance after a reversed pick was swapped. Running the refresh when editing ends brings it
    // into line once the focus has left.
    QObject::connect(from, &QDateEdit::editingFinished, range, refresh);
    QObject::connect(to, &QDateEdit::editingFinished, range, refresh);
    return box;
}

// --- Tasks and service history ------------------------------------------------------------------

QWidget *scheduleTypePicker(ReportsView &view)
{
    // Pairs of stored value and shown text. The position in this list is also the button id, so
    // the click handler and the refresh both depend on the segments being added in this order.
    static const QList<QPair<QString, QString>> options {{u"All"_s, u"All"_s}, {u"date"_s, u"Date-based"_s},
        {u"engineHours"_s, u"Engine hours"_s}, {u"both"_s, u"Both"_s}};
    auto *control = new ui::SegmentedControl;
    control->setObjectName(u"scheduleType"_s);
    control->setMaximumWidth(340);
    control->setStretched(true);
    for (int i = 0; i < options.size(); ++i)
        control->addSegment(options.at(i).second, i);
    QObject::connect(control->group(), &QButtonGroup::idClicked, &view, [&view](int id) {
        view.edit([value = options.at(id).first](ReportsState &state) { state.taskTrigger = value; });
    });
    const auto refresh = [&view, control] {
        // Checking a button from code does not emit idClicked, so no blocker is needed. A stored
        // value that is not in the list leaves the buttons as they are.
        for (int i = 0; i < options.size(); ++i)
            if (options.at(i).first == view.state().taskTrigger)
                control->group()->button(i)->setChecked(true);
    };
    refresh();
    QObject::connect(&view, &ReportsView::changed, control, refresh);
    return control;
}

// A pop-up menu of fixed choices bound to one text of the state.
QComboBox *textMenu(ReportsView &view, const QString &name, const QList<QPair<QString, QString>> &options,
    QString ReportsState::*field, int maximumWidth)
{
    auto *menu = new QComboBox;
    menu->setObjectName(name);
    menu->setMaximumWidth(maximumWidth);
    ui::setTextStyle(menu, Text::subheadline);
    // The stored value travels as item data, apart from the shown text, so the wording can change
    // without touching the state or the values compared with it.
    for (const auto &[value, text] : options)
        menu->addItem(text, value);
    QObject::connect(menu, &QComboBox::activated, &view, [&view, menu, field](int index) {
        view.edit([field, value = menu->itemData(index).toString()](ReportsState &state) { state.*field = value; });
    });
    const auto refresh = [&view, menu, field] {
        const QSignalBlocker blocker(menu);
        // findData() gives -1 for a value that is not among the options, and the menu then shows
        // no entry.
        menu->setCurrentIndex(menu->findData(view.state().*field));
    };
    refresh();
    QObject::connect(&view, &ReportsView::changed, menu, refresh);
    return menu;
}

// --- Crew ---------------------------------------------------------------------------------------

QString kindSymbol(CrewReportKind kind)
{
    switch (kind) {
    case CrewReportKind::roster: return u"list.bullet.rectangle"_s;
    case CrewReportKind::profile: return u"person.text.rectangle"_s;
    case CrewReportKind::immigration: return u"doc.text.image"_s;
    }
    return {};
}

QString kindDescription(CrewReportKind kind)
{
    switch (kind) {
    case CrewReportKind::roster:
        return u"One-row-per-crew table with the standard fields plus optional full demographics."_s;
    case CrewReportKind::profile:
        return u"Per-person record. Toggle between compact list and full one-page-per-crew detail."_s;
    case CrewReportKind::immigration:
        return u"Customs/immigration-friendly list with vessel header and passport details."_s;
    }
    // A value outside the cases has no description; the label would then be empty.
    return {};
}

QWidget *crewKindPicker(ReportsView &view)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *menu = new QComboBox(box);
    menu->setObjectName(u"crewReportKind"_s);
    ui::setTextStyle(menu, Text::subheadline);
    // The kind is kept as an int in the item data and cast back on activation, so the menu's order
    // need not match the numbers of the enum.
    for (CrewReportKind kind : allCrewReportKinds())
        menu->addItem(ui::symbolIcon(kindSymbol(kind)), title(kind), int(kind));
    auto *row = new QHBoxLayout;
    row->addWidget(menu);
    row->addStretch(1);
    column->addLayout(row);
    auto *description = note(kindDescription(view.state().crewReportKind));
    description->setObjectName(u"crewReportKindDescription"_s);
    column->addWidget(description);
    QObject::connect(menu, &QComboBox::activated, &view, [&view, menu](int index) {
        const auto kind = CrewReportKind(menu->itemData(index).toInt());
        // This edit can make the panel rebuild itself and drop this very menu while its activated
        // signal is still being delivered. Nothing of the menu may be used after it.
        view.edit([kind](ReportsState &state) { state.crewReportKind = kind; });
    });
    const auto refresh = [&view, menu, description] {
        const QSignalBlocker blocker(menu);
        // The conversion to int must match the one used when the entries were added, or findData()
        // would not find the kind.
        menu->setCurrentIndex(menu->findData(int(view.state().crewReportKind)));
        description->setText(kindDescription(view.state().crewReportKind));
    };
    refresh();
    QObject::connect(&view, &ReportsView::changed, box, refresh);
    return box;
}

ui::PillButton *smallBorderedButton(const QString &text)
{
    auto *button = new ui::PillButton(text, ColorRole::text, ui::Fill::bordered);
    button->setTextStyle(Text::footnote);
    button->setPadding(8, 3);
    return button;
}

QWidget *sectionsFilter(ReportsView &view)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    // The two buttons leave different states behind: "All Sections" empties the set, while "Select
    // All" puts every section into it. The status text on the right is worked out from the size of
    // the set.
    auto *allSections = smallBorderedButton(u"All Sections"_s);
    auto *selectAll = smallBorderedButton(u"Select All"_s);
    auto *status = new ui::Label(QString(), Text::caption, ColorRole::secondaryText);
    status->setObjectName(u"sectionsStatus"_s);
    header->addWidget(allSections);
    header->addWidget(selectAll);
    header->addStretch(1);
    header->addWidget(status);
    column->addLayout(header);
    QStringList labels;
    for (CrewProfileSection section : allCrewProfileSections())
        labels.append(title(section));
    column->addWidget(optionGrid(view, allCrewProfileSections(), labels, &ReportsState::crewProfileSections));

    QObject::connect(allSections, &QAbstractButton::clicked, &view,
        [&view] { view.edit([](ReportsState &state) { state.crewProfileSections.clear(); }); });
    QObject::connect(selectAll, &QAbstractButton::clicked, &view, [&view] {
        view.edit([](ReportsState &state) {
            const QList<CrewProfileSection> &all = allCrewProfileSections();
            state.crewProfileSections = QSet<CrewProfileSection>(all.begin(), all.end());
        });
    });
    const auto refresh = [&view, status] {
        status->setText(selectionStatus(
            view.state().crewProfileSections.size(), allCrewProfileSections().size(), u"All sections included"_s));
    };
    refresh();
    // The grid refreshes itself through its own connection, so this one updates just the status
    // text. Ticking a section is not part of the panel's layout key and causes no rebuild.
    QObject::connect(&view, &ReportsView::changed, status, refresh);
    return box;
}

QWidget *optionWithNote(ReportsView &view, const QString &text, bool ReportsState::*field, const QString &help)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QCheckBox *option = check(view, text, field, Text::subheadline);
    option->setParent(box);
    column->addWidget(option);
    // An empty help text leaves the line out altogether, so no gap appears under the box.
    if (!help.isEmpty()) {
        ui::Label *helpLine = note(help);
        helpLine->setParent(box);
        column->addWidget(helpLine);
    }
    return box;
}

// --- Captain ------------------------------------------------------------------------------------

// The captain menu's face: the chosen name (or "Any captain") in a rounded box with the menu's
// chevron at its end.
class CaptainButton : public QAbstractButton {
public:
    // The menu is a child of the button and is deleted with it. It starts empty; captainFilter()
    // fills it and keeps it up to date.
    explicit CaptainButton(QWidget *parent = nullptr) : QAbstractButton(parent), m_menu(new QMenu(this))
    {
        setObjectName(u"captainMenu"_s);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // popup() returns at once, unlike exec(), so no nested event loop runs inside the click.
        // The menu opens two pixels below the button, converted to screen coordinates because a
        // menu is a window.
        connect(this, &QAbstractButton::clicked, this, [this] { m_menu->popup(mapToGlobal(QPoint(0, height() + 2))); });
    }
    QMenu *menu() const { return m_menu; }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(ui::font(Text::subheadline));
        // The width does not depend on the name, so choosing a long name does not resize the
        // panel. The size policy lets the button grow beyond 160 where there is room.
        return {160, metrics.height() + 10};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::Theme theme = ui::Theme::of(this);
        QPainterPath shape;
        // Moved in by half a pixel so that the one-pixel outline falls on whole pixels and is not
        // cut at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        shape.addRoundedRect(box, 5, 5);
        painter.fillPath(shape, theme.color(ColorRole::surface));
        painter.setPen(QPen(ui::withAlpha(theme.color(ColorRole::secondaryText), hasFocus() ? 0.6 : 0.2), 1));
        painter.drawPath(shape);
        // The 24 pixels kept free at the right hold the chevron: 8 to the edge and 9 for the mark,
        // which leaves 7 between it and the text.
        ui::paintText(painter, box.adjusted(8, 0, -24, 0), text(), Text::subheadline, theme.color(ColorRole::text));
        Symbols::paint(painter, QRectF(box.right() - 8 - 9, box.center().y() - 5, 9, 10), u"chevron.up.chevron.down",
            theme.color(ColorRole::secondaryText));
    }

private:
    QMenu *m_menu;
};

QWidget *captainFilter(ReportsView &view)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *button = new CaptainButton(box);
    column->addWidget(button);
    auto *none = note(u"No captains found in the log for this vessel yet."_s);
    none->setObjectName(u"noCaptains"_s);
    // The label needs its parent before the first refresh: that may show it, and a shown widget
    // without a parent would be a separate window.
    none->setParent(box);
    column->addWidget(none);

    const auto choose = [&view](std::optional<QString> captain) {
        view.edit([captain](ReportsState &state) { state.selectedCaptain = captain; });
    };
    // Held by shared pointers because the refresh lambda is copied into the connection: the direct
    // call below and the later signal calls then work on the same remembered list.
    auto shown = std::make_shared<QStringList>();
    // Tells a menu that was never filled from one filled for an empty list. Without it, a vessel
    // with no captains would match the empty remembered list at once and the menu would lack "Any
    // captain".
    auto built = std::make_shared<bool>(false);
    const auto refresh = [&view, button, none, choose, shown, built] {
        // The names depend on the vessel in effect, so changing the vessel filter can change this
        // menu. The button shows the chosen name even when it is not in the list.
        const QStringList names = captainNames(view.viewModel(), view.state().effectiveVesselID(view.viewModel()));
        button->setText(view.state().selectedCaptain.value_or(u"Any captain"_s));
        button->update();
        none->setVisible(names.isEmpty());
        // The text and the note above are refreshed each time, the menu just when its names
        // change. This also keeps a menu action alive while its own triggered signal runs, since
        // picking a captain does not alter the names passed in.
        if (*built && names == *shown)
            return;
        *built = true;
        *shown = names;
        QMenu *menu = button->menu();
        // clear() deletes the actions the menu owns, and their connections go with them, so
        // rebuilding does not pile up handlers.
        menu->clear();
        QAction *any = menu->addAction(u"Any captain"_s);
        QObject::connect(any, &QAction::triggered, button, [choose] { choose(std::nullopt); });
        if (!names.isEmpty())
            menu->addSeparator();
        for (const QString &name : names) {
            // A name is shown as written: an ampersand is not a shortcut mark.
            QAction *item = menu->addAction(QString(name).replace(u'&', u"&&"_s));
            // The plain name is captured, not the action's text, in which an ampersand has been
            // doubled: "Smith & Co" must be stored with one.
            QObject::connect(item, &QAction::triggered, button, [choose, name] { choose(name); });
        }
    };
    refresh();
    QObject::connect(&view, &ReportsView::changed, box, refresh);
    return box;
}

// --- Contacts and voyage plans -------------------------------------------------------------------

QWidget *contactTypeFilter(ReportsView &view)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *allTypes = new ui::PillButton(u"All Types"_s, ColorRole::accent, ui::Fill::tinted);
    allTypes->setObjectName(u"allContactTypes"_s);
    allTypes->setTextStyle(Text::footnote.medium());
    allTypes->setPadding(10, 4);
    allTypes->setToolTip(u"Include every contact role (clears selection)"_s);
    auto *selectAll = new ui::PillButton(u"Select All"_s, ColorRole::text, ui::Fill::tinted);
    selectAll->setObjectName(u"selectAllContactTypes"_s);
    selectAll->setTextStyle(Text::footnote);
    selectAll->setPadding(10, 4);
    selectAll->setWash(0.08);
    selectAll->setToolTip(u"Explicitly tick every role"_s);
    auto *status = new ui::Label(QString(), Text::caption, ColorRole::secondaryText);
    status->setObjectName(u"contactTypesStatus"_s);
    header->addWidget(allTypes);
    header->addWidget(selectAll);
    header->addStretch(1);
    header->addWidget(status);
    column->addLayout(header);
    column->addSpacing(6);
    // The grid brings its own "Clear selection" button, which leaves the same state as "All
    // Types": an empty set.
    column->addWidget(enumGrid(view, &ReportsState::selectedContactRoles));

    QObject::connect(allTypes, &QAbstractButton::clicked, &view,
        [&view] { view.edit([](ReportsState &state) { state.selectedContactRoles.clear(); }); });
    QObject::connect(selectAll, &QAbstractButton::clicked, &view, [&view] {
        view.edit([](ReportsState &state) {
            const QList<ContactRole> all = allCases<ContactRole>();
            // Ticks every role explicitly. The result is not the empty set of "All Types", and the
            // two buttons and the status text tell them apart.
            state.selectedContactRoles = QSet<ContactRole>(all.begin(), all.end());
        });
    });
    // Each shows as chosen while it stands (every role, or each role ticked): clicked then, it
    // has nothing left to do.
    allTypes->setCheckable(true);
    selectAll->setCheckable(true);
    const auto refresh = [&view, allTypes, selectAll, status] {
        const bool none = view.state().selectedContactRoles.isEmpty();
        allTypes->setInk(none ? ui::Ink(ColorRole::accent) : ui::Ink(ColorRole::text));
        allTypes->setWash(none ? 0.18 : 0.08);
        allTypes->setChecked(none);
        // A set holds no duplicates, so its size equals the number of roles only when every role
        // is in it; comparing the sizes is enough.
        selectAll->setChecked(view.state().selectedContactRoles.size() == qsizetype(caseCount<ContactRole>()));
        status->setText(selectionStatus(
            view.state().selectedContactRoles.size(), qsizetype(caseCount<ContactRole>()), u"Matching all roles"_s));
    };
    refresh();
    QObject::connect(&view, &ReportsView::changed, box, refresh);
    return box;
}

// A filter's text, kept in the state as typed; a number filter's field shows while its text reads as
// no number (the filter then sets no minimum).
QWidget *textField(ReportsView &view, const QString &caption, const QString &placeholder, const QString &name,
    QString ReportsState::*field, std::optional<ui::NumberField::Kind> number = std::nullopt)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new ui::Label(caption, Text::footnote, ColorRole::secondaryText, box));
    QLineEdit *edit = nullptr;
    // Both branches end in a QLineEdit pointer, so the binding below is the same for text and
    // numbers. The state keeps a string either way.
    if (number) {
        auto *numberEdit = new ui::NumberField(*number, box);
        numberEdit->setFilter(true);
        edit = numberEdit;
    } else {
        edit = new QLineEdit(box);
    }
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    ui::setTextStyle(edit, Text::subheadline);
    // The stored text is put in before the handlers are connected, so a rebuilt panel shows what
    // was typed earlier.
    edit->setText(view.state().*field);
    column->addWidget(edit);
    // Stored as typed: what does not read as a number simply sets no minimum.
    QObject::connect(edit, &QLineEdit::textEdited, &view, [&view, field](const QString &text) {
        view.edit([field, text](ReportsState &state) { state.*field = text; });
    });
    QObject::connect(&view, &ReportsView::changed, edit, [&view, edit, field] {
        // The state usually changed because of typing in this very field, and then the texts
        // agree. Setting the text again would move the cursor to the end, so someone editing the
        // middle of a word would lose their place.
        if (edit->text() != view.state().*field) {
            const QSignalBlocker blocker(edit);
            edit->setText(view.state().*field);
        }
    });
    return box;
}

QWidget *voyagePlanFilter(ReportsView &view)
{
    // Two number fields share a row and the text search stands below them. Each is bound to its
    // own string in the state, and an unreadable number is kept there as typed.
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(textField(view, u"Min total distance (NM)"_s, u"e.g. 50"_s, u"voyageMinDistance"_s,
        &ReportsState::voyageMinDistanceText, ui::NumberField::Kind::decimal));
    row->addWidget(textField(view, u"Min number of legs"_s, u"e.g. 2"_s, u"voyageMinLegs"_s,
        &ReportsState::voyageMinLegsText, ui::NumberField::Kind::whole));
    column->addLayout(row);
    column->addWidget(textField(view, u"Notes or port name contains"_s, u"e.g. Bahamas, Bimini, fishing"_s,
        u"voyageNotesContains"_s, &ReportsState::voyageNotesContains));
    return box;
}

QWidget *resetButton(ReportsView &view)
{
    auto *button = new ui::PillButton(u"Reset All Filters"_s, ColorRole::secondaryText, ui::Fill::plain);
    button->setObjectName(u"resetAllFilters"_s);
    button->setSymbol(u"arrow.counterclockwise"_s, 11);
    button->setTextStyle(Text::footnote);
    button->setPadding(0, 2);
    // The whole reset is one edit, and the controls pick up the new values from the changed signal
    // like any other change. The time is passed in because resetting the state needs the present
    // moment.
    QObject::connect(button, &QAbstractButton::clicked, &view,
        [&view] { view.edit([](ReportsState &state) { resetAllFilters(state, Clock::now()); }); });
    // Off while there is nothing to reset.
    const auto refresh = [button, &view] { button->setEnabled(!filtersAreReset(view.state(), Clock::now())); };
    QObject::connect(&view, &ReportsView::changed, button, refresh);
    refresh();
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button);
    row->addStretch(1);
    return holder;
}

// --- The panel ----------------------------------------------------------------------------------

bool oneOf(ReportType type, std::initializer_list<ReportType> types)
{
    // Keeps the conditions in build() readable as lists of report types.
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The panel's groups depend on the report and, for the advanced crew report, on its kind and
// profile format; they are laid out again only when those change.
class FiltersPanel : public QWidget {
public:
    FiltersPanel(ReportsView &view, ReportType type) : m_view(view), m_type(type)
    {
        // The first layout is made before the connection below, so the key is already set when the
        // first changed signal arrives.
        setObjectName(u"filtersPanel"_s);
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(16);
        build();
        connect(&view, &ReportsView::changed, this, [this] {
            // Comparing the keys keeps ordinary edits cheap and leaves the focus and cursor of the
            // existing controls alone. Rebuilding on every change would replace a text field while
            // the user types in it.
            if (layoutKey() != m_key)
                build();
        });
    }

private:
    QList<int> layoutKey() const
    {
        // Everything that build() or a builder reads to decide which controls exist belongs in
        // this key; a condition that is missing here would leave the old layout in place. The last
        // entry is there because vesselControl() makes a label instead of a menu when there are no
        // vessels.
        const ReportsState &state = m_view.state();
        return {int(state.crewReportKind), state.crewProfileDetailed ? 1 : 0,
            m_view.viewModel().vessels().isEmpty() ? 1 : 0};
    }

    void add(QWidget *child)
    {
        child->setParent(this);
        m_column->addWidget(child);
    }

    void build()
    {
        // Stored first, so that the key describes the layout about to be made and a later change
        // is compared with it.
        m_key = layoutKey();
        while (QLayoutItem *item = m_column->takeAt(0)) {
            if (QWidget *widget = item->widget()) {
                // The control that changed the layout may still be on the stack.
                widget->hide();
                widget->deleteLater();
            }
            // Frees just the layout's entry. A layout item does not own its widget, which is why
            // the widget is dealt with separately above.
            delete item;
        }
        ReportsView &view = m_view;
        const ReportType t = m_type;
        const ReportsState &state = view.state();
        using R = ReportType;
        using S = ReportsState;

        add(new ui::Label(u"FILTERS"_s, Text::caption.semibold().spaced(2), ColorRole::secondaryText));

        // From here on the order of the tests is the order of the groups on screen. A report named
        // in several tests gets several groups: the full yard report has the work-order chips and
        // the punch list.
        if (oneOf(t, {R::yardOverview, R::yardWorkOrders, R::yardBudget, R::yardFullReport})) {
            add(group(
                this, u"Work Order Status"_s, {chipRow<WorkOrderStatus>(view, &S::yardStatuses, statusInk, {}, 0.12)}));
            // Trades share one accent colour and are told apart by a symbol, while statuses and
            // priorities have a colour for each value and no symbol.
            add(group(this, u"Trade"_s,
                {chipRow<WorkOrderTrade>(
                    view, &S::yardTrades, [](WorkOrderTrade) { return ui::Ink(ColorRole::accent); },
                    [](WorkOrderTrade trade) { return icon(trade); }, 0.1)}));
            add(group(
                this, u"Priority"_s, {chipRow<WorkOrderPriority>(view, &S::yardPriorities, priorityInk, {}, 0.12)}));
        }
        if (oneOf(t, {R::yardPunchList, R::yardFullReport}))
            add(group(this, u"Punch List"_s, {check(view, u"Include resolved items"_s, &S::yardShowResolved)}));

        // Not tied to a report type: every report gets this group, and vesselControl() decides
        // what it shows.
        add(group(this, u"Vessel"_s, {vesselControl(view, t)}));

        if (oneOf(t,
                {R::maintenanceTasks, R::serviceHistory, R::serviceHistoryDetailed, R::fuelBunkering, R::shipsLog,
                    R::ismSafetyLog, R::marpolLog, R::gmdssLog, R::voyagePlans, R::fullFleet}))
            add(group(this, u"Date Range"_s, {dateRangeControl(view)}));

        // The full fleet report is named in many of the tests below because it collects the
        // filters of the single reports. A new filter group that should apply to it has to name it
        // as well.
        if (oneOf(t, {R::maintenanceTasks, R::fullFleet})) {
            add(group(this, u"Task Status"_s,
                {checkRow({check(view, u"Open tasks"_s, &S::taskShowOpen),
                    check(view, u"Completed tasks"_s, &S::taskShowCompleted)})}));
            add(group(this, u"Task Category"_s, {enumGrid(view, &S::selectedCategories)}));
            add(group(this, u"Schedule Type"_s, {scheduleTypePicker(view)}));
        }
        if (oneOf(t, {R::serviceHistory, R::serviceHistoryDetailed, R::fullFleet})) {
            // This grid is bound to the same set as "Task Category" above. In the full fleet
            // report, where both are shown, a category ticked in one appears ticked in the other.
            add(group(this, u"Service Category"_s, {enumGrid(view, &S::selectedCategories)}));
            add(group(this, u"Sort By"_s,
                {textMenu(view, u"sortBy"_s,
                    {{u"dateDesc"_s, u"Date (newest first)"_s}, {u"dateAsc"_s, u"Date (oldest first)"_s},
                        {u"category"_s, u"Category"_s}, {u"costDesc"_s, u"Cost (highest)"_s}},
                    &S::sortBy, 220)}));
        }
        if (oneOf(t, {R::crewRoster, R::crewReport, R::fullFleet})) {
            add(group(this, u"Crew Status"_s,
                {checkRow({check(view, u"Active crew only"_s, &S::activeOnly),
                    check(view, u"Expired certs only"_s, &S::certsExpiredOnly),
                    check(view, u"Expiring soon"_s, &S::certsExpiringSoon)})}));
            add(group(this, u"Crew Role"_s, {enumGrid(view, &S::selectedRoles)}));
        }
        // The switch is shared with the roster kind of the advanced crew report further down, so
        // turning it on in one place turns it on in the other.
        if (t == R::crewRoster)
            add(group(this, u"Crew Roster Detail"_s,
                {optionWithNote(view, u"Include full demographics (DOB, address, passport, emergency contact, etc.)"_s,
                    &S::crewFullDemographics, u"Off by default — only flip on when the export needs full PII."_s)}));
        if (t == R::crewReport) {
            add(group(this, u"Crew Report Type"_s, {crewKindPicker(view)}));
            // Read while building, which is why the kind and the detailed switch are in the layout
            // key. The section grid needs both the profile kind and the detailed format; the
            // immigration kind adds no group of its own here.
            if (state.crewReportKind == CrewReportKind::profile) {
                add(group(this, u"Profile Format"_s,
                    {optionWithNote(view, u"Detailed (one page per crew member)"_s, &S::crewProfileDetailed,
                        u"Off = compact one-row-per-crew. On = full one-page-per-crew layout."_s)}));
                if (state.crewProfileDetailed)
                    add(group(this, u"Sections to Include"_s, {sectionsFilter(view)}));
            }
            if (state.crewReportKind == CrewReportKind::roster)
                add(group(this, u"Roster Detail"_s,
                    {optionWithNote(view, u"Include full demographics"_s, &S::crewFullDemographics, QString())}));
        }
        if (oneOf(t, {R::shipsLog, R::tripReport, R::fullFleet}))
            add(group(this, u"Captain"_s, {captainFilter(view)}));
        if (oneOf(t, {R::equipment, R::fullFleet})) {
            add(group(this, u"Equipment System"_s, {enumGrid(view, &S::selectedEquipSystems)}));
            add(group(this, u"Equipment Options"_s, {check(view, u"Critical equipment only"_s, &S::criticalOnly)}));
        }
        if (oneOf(t, {R::ismSafetyLog, R::fullFleet})) {
            add(group(this, u"ISM Result"_s,
                {checkRow({check(view, u"Passed only"_s, &S::ismPassedOnly),
                    check(view, u"Non-conformities only"_s, &S::ismFailedOnly)})}));
            // The same list serves as options and labels, so the words shown are the words stored
            // in the set. Rewording one changes the value that the filter compares.
            const QStringList categories {u"Drills"_s, u"Safety Equipment"_s, u"Navigation"_s, u"Audit & Compliance"_s,
                u"Personnel"_s, u"Environmental"_s, u"Other"_s};
            add(group(this, u"ISM Category"_s, {optionGrid(view, categories, categories, &S::selectedISMCategories)}));
        }
        if (oneOf(t, {R::documents, R::fullFleet})) {
            add(group(this, u"Document Status"_s,
                {checkRow({check(view, u"Expired only"_s, &S::docExpiredOnly),
                    check(view, u"Expiring soon"_s, &S::docExpiringSoon)})}));
            add(group(this, u"Document Category"_s, {enumGrid(view, &S::selectedDocCategories)}));
        }
        if (oneOf(t, {R::fuelBunkering, R::fullFleet}))
            add(group(this, u"Fuel Type"_s, {enumGrid(view, &S::selectedFuelTypes)}));
        if (oneOf(t, {R::contacts, R::fullFleet})) {
            add(group(this, u"Contact Type"_s, {contactTypeFilter(view)}));
            add(group(this, u"Contact Options"_s,
                {check(view, u"Emergency contacts only"_s, &S::emergencyOnly),
                    check(view, u"Authorized dealers only"_s, &S::authorizedDealersOnly)}));
        }
        if (oneOf(t, {R::voyagePlans, R::fullFleet}))
            add(group(this, u"Voyage Plan Filters"_s, {voyagePlanFilter(view)}));

        // Comes last for every report type, below whatever groups were added.
        add(resetButton(view));
    }

    ReportsView &m_view;
    ReportType m_type;
    QVBoxLayout *m_column;
    // The layout key at the time of the last build, compared with the current one on each change.
    QList<int> m_key;
};

} // namespace

QWidget *makeFiltersPanel(ReportsView &view, ReportType type)
{
    // The panel comes without a parent; the caller has to place it in a layout or otherwise take
    // ownership. It stays tied to the report type given here, so another type needs a new panel.
    return new FiltersPanel(view, type);
}

} // namespace reports
