/*
 * Builds the bands of a register screen piece by piece and hands back pointers to the parts the
 * screen fills or connects later. titleBand(), filterBar() and footer() each create a band with
 * its row, and the add functions append to that row, so the order of the calls is the order from
 * left to right. The new widgets are children of their band and are deleted with it. keepCurrent()
 * then ties the finished screen to the signals that make its contents stale.
 */
#include "features/equipment_documents/RegisterScreenParts.h"

#include "app/ui/Band.h"
#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/SearchLine.h"
#include "features/equipment_documents/RegisterCounter.h"
#include "store/AppViewModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace RegisterScreenParts {

TitleBand titleBand(QWidget *screen, const QString &objectName, const QString &symbol, const QString &title,
    const QString &subtitleName)
{
    TitleBand band;
    band.widget = ui::band(screen, QPalette::Window, objectName);
    band.row = new QHBoxLayout(band.widget);
    band.row->setContentsMargins(20, 14, 20, 14);
    band.row->setSpacing(12);
    band.row->addWidget(new ui::SymbolLabel(symbol, 20, ColorRole::accentText, band.widget));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(title, Text::screenTitle, ColorRole::text, band.widget));
    band.subtitle = new ui::Label(QString(), Text::body, ColorRole::secondaryText, band.widget);
    band.subtitle->setObjectName(subtitleName);
    titles->addWidget(band.subtitle);
    band.row->addLayout(titles);
    // Everything added to the row later lands after this stretch, which pushes the counters and
    // buttons to the right edge.
    band.row->addStretch();
    return band;
}

RegisterCounter *addCounter(
    const TitleBand &band, const QString &label, const ui::Ink &ink, bool greyAtZero, const QString &objectName)
{
    auto *counter = new RegisterCounter(label, ink, greyAtZero, band.widget);
    counter->setObjectName(objectName);
    // The counter starts at 0 until the screen calls setCount().
    band.row->addWidget(counter);
    return counter;
}

ui::PillButton *addExportButton(const TitleBand &band, const QString &text, const QString &objectName,
    QObject *receiver, const ExportEntries &entries)
{
    auto *divider = new ui::Divider(band.widget, Qt::Vertical);
    divider->setFixedHeight(28);
    band.row->addWidget(divider);

    auto *button = new ui::PillButton(text, ColorRole::accentText, ui::Fill::tinted, band.widget);
    button->setObjectName(objectName);
    button->setSymbol(u"square.and.arrow.up"_s, 12);
    button->setTextStyle(Text::subheadline.medium());
    button->setRadius(ui::Metrics::radiusPill);
    button->setWash(ui::Metrics::tintWash, ui::Metrics::tintOutline);
    // The menu is a child of the button, so it is deleted with it.
    auto *menu = new QMenu(button);
    // The connections keep their own copies of the three functions, so the entries may be a
    // temporary. They end when `receiver` is destroyed. Each function must be set, because calling
    // an empty std::function throws.
    menu->addAction(ui::symbolIcon(u"doc.text"_s), u"Export CSV"_s, receiver, entries.csv);
    menu->addAction(ui::symbolIcon(u"tablecells"_s), u"Export for Excel (.csv)"_s, receiver, entries.excel);
    menu->addAction(ui::symbolIcon(u"doc.richtext"_s), u"Export PDF"_s, receiver, entries.pdf);
    button->setMenu(menu);
    band.row->addWidget(button);
    return button;
}

ui::PillButton *addAddButton(
    const TitleBand &band, const QString &text, const QString &objectName, const QString &toolTip)
{
    auto *button = new ui::PillButton(text, ColorRole::accent, ui::Fill::solid, band.widget);
    button->setObjectName(objectName);
    button->setSymbol(u"plus"_s, 12);
    button->setTextStyle(Text::subheadline.medium());
    button->setRadius(ui::Metrics::radiusPill);
    button->setToolTip(toolTip);
    band.row->addWidget(button);
    return button;
}

FilterBar filterBar(QWidget *screen, const QString &objectName, const QString &placeholder, const QString &searchName)
{
    FilterBar bar;
    bar.widget = ui::band(screen, QPalette::Base, objectName);
    bar.row = new QHBoxLayout(bar.widget);
    bar.row->setContentsMargins(14, 9, 14, 9);
    bar.row->setSpacing(10);
    // The search line puts its field and clear button into this row; the screen gets both pointers
    // to connect them.
    const SearchLine::Parts search = SearchLine::add(bar.row, bar.widget, 13, placeholder, searchName);
    bar.search = search.field;
    bar.clearSearch = search.clear;
    auto *divider = new ui::Divider(bar.widget, Qt::Vertical);
    divider->setFixedHeight(18);
    bar.row->addWidget(divider);
    return bar;
}

QComboBox *addPicker(
    const FilterBar &bar, const QString &objectName, const QString &accessibleName, int width, const QString &allText)
{
    auto *picker = new QComboBox(bar.widget);
    picker->setObjectName(objectName);
    picker->setAccessibleName(accessibleName);
    picker->setFixedWidth(width);
    // The first entry added to an empty combo box becomes the current one, so the picker starts on
    // "all". Its currentData() is an invalid QVariant, which tells it apart from entries that
    // carry a value.
    picker->addItem(allText);
    bar.row->addWidget(picker);
    return picker;
}

QCheckBox *addSwitch(
    const FilterBar &bar, const QString &text, const QString &objectName, const QString &symbol, ui::Tint tint)
{
    auto *toggle = new QCheckBox(text, bar.widget);
    toggle->setObjectName(objectName);
    toggle->setIcon(ui::symbolIcon(symbol, tint));
    toggle->setIconSize(QSize(11, 11));
    ui::setTextStyle(toggle, Text::subheadline);
    bar.row->addWidget(toggle);
    return toggle;
}

ui::EmptyState *emptyState(
    QWidget *parent, const QString &symbol, const QString &objectName, double symbolAlpha, int messageWidth)
{
    // Title and message start empty, and the widget is put in no layout; the screen supplies the
    // words and places it.
    auto *empty = new ui::EmptyState(symbol, QString(), QString(), parent);
    empty->setObjectName(objectName);
    empty->setSymbolStyle(44, ui::Ink(ColorRole::secondaryText).withAlpha(symbolAlpha));
    empty->setTitleStyle(Text::headline.medium(), ColorRole::secondaryText);
    empty->setMessageStyle(Text::body, ColorRole::secondaryText);
    empty->setMessageWidth(messageWidth);
    empty->setSpacing(14);
    return empty;
}

Footer footer(QWidget *screen, const QString &objectName, const QString &countName)
{
    Footer footer;
    footer.widget = ui::band(screen, QPalette::Base, objectName);
    footer.row = new QHBoxLayout(footer.widget);
    footer.row->setContentsMargins(20, 8, 20, 8);
    footer.count = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, footer.widget);
    footer.count->setObjectName(countName);
    footer.row->addWidget(footer.count);
    return footer;
}

ui::Label *addHint(const Footer &footer, const QString &hint)
{
    // The stretch goes in just before the label, so call this last: a widget added afterwards
    // would stand to the right of the hint.
    footer.row->addStretch();
    auto *label = new ui::Label(hint, Text::footnote, ColorRole::secondaryText, footer.widget);
    footer.row->addWidget(label);
    return label;
}

// This only makes connections and runs none of the functions, so the screen has to do its first
// update itself. One change may reach `refresh` through both `rows` and `collection`, so it must
// bear being run several times in a row. A second call to keepCurrent() would double every
// connection.
void keepCurrent(QWidget *screen, AppViewModel &vm, QAbstractItemModel &rows, RecordListModelBase &collection,
    const Updates &updates)
{
    // With `screen` as the context, the connections end when it is destroyed, so functions that
    // capture it are not called afterwards. The signals' arguments are dropped.
    QObject::connect(&rows, &QAbstractItemModel::rowsInserted, screen, updates.refresh);
    QObject::connect(&rows, &QAbstractItemModel::rowsRemoved, screen, updates.refresh);
    QObject::connect(&rows, &QAbstractItemModel::modelReset, screen, updates.refresh);
    // A model that re-sorts its rows reports it this way, with no row inserted or removed.
    QObject::connect(&rows, &QAbstractItemModel::layoutChanged, screen, updates.refresh);
    QObject::connect(&collection, &RecordListModelBase::recordsChanged, screen, updates.refresh);
    // Another vessel has its own function, while a change to the list of vessels just refreshes.
    QObject::connect(&vm, &AppViewModel::selectedVesselIDChanged, screen, updates.showVessel);
    QObject::connect(&vm, &AppViewModel::vesselsChanged, screen, updates.refresh);
    QObject::connect(&vm, &AppViewModel::accountMembersChanged, screen, updates.refreshRights);
    QObject::connect(&vm, &AppViewModel::isAuthenticatedChanged, screen, updates.refreshRights);
}

} // namespace RegisterScreenParts
