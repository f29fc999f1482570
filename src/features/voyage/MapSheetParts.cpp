/*
 * Builds the header and the search parts of a chart sheet and wires them to callbacks that the
 * sheet supplies. A search runs from the field through findPlaces() to the sheet, which hands the
 * answer to showPlaceRows(). Nothing is kept here between calls: the sheet holds the returned
 * widgets and the places found.
 */
#include "features/voyage/MapSheetParts.h"

#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SearchField.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/Typography.h"
#include "features/voyage/TileMapView.h"

#include <QButtonGroup>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace MapSheetParts {

Header addHeader(QDialog *sheet, QVBoxLayout *outer, const QString &title, int mapTypeWidth, const QString &confirmText,
    const std::function<void(QHBoxLayout *)> &accessories)
{
    Header parts {};
    auto *header = new QHBoxLayout;
    header->setContentsMargins(14, 10, 14, 10);
    header->setSpacing(10);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(new ui::Label(title, Text::callout.semibold(), ColorRole::text, sheet));
    parts.status = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, sheet);
    titles->addWidget(parts.status);
    header->addLayout(titles);
    header->addStretch(1);
    parts.mapType = new ui::SegmentedControl(sheet, ui::SegmentedControl::Look::track);
    parts.mapType->addSegment(u"Standard"_s, 0);
    parts.mapType->addSegment(u"Satellite"_s, 1);
    parts.mapType->addSegment(u"Hybrid"_s, 2);
    parts.mapType->setStretched(true);
    parts.mapType->setFixedWidth(mapTypeWidth);
    // The segment ids double as TileMapView::MapType values in showMapType(), so the two have to
    // stay in step.
    parts.mapType->group()->button(2)->setChecked(true);
    header->addWidget(parts.mapType);
    // Called while the row is being built, so what it adds lands between the map type picker and
    // Cancel.
    if (accessories)
        accessories(header);
    auto *cancel = new ui::PillButton(u"Cancel"_s, ColorRole::text, ui::Fill::bordered, sheet);
    cancel->setTextStyle(Text::body);
    QObject::connect(cancel, &QPushButton::clicked, sheet, &QDialog::reject);
    header->addWidget(cancel);
    // Returned unconnected: the sheet decides what confirming does.
    parts.confirm = new ui::PillButton(confirmText, ColorRole::accent, ui::Fill::solid, sheet);
    parts.confirm->setTextStyle(Text::body);
    header->addWidget(parts.confirm);
    outer->addLayout(header);
    outer->addWidget(new ui::Divider(sheet));
    return parts;
}

void showMapType(ui::SegmentedControl *picker, TileMapView *map)
{
    // idClicked answers to clicks and not to setChecked(), so the segment checked by addHeader()
    // sends nothing to the map.
    QObject::connect(
        picker->group(), &QButtonGroup::idClicked, map, [map](int id) { map->setMapType(TileMapView::MapType(id)); });
}

QLineEdit *addPlaceSearch(QVBoxLayout *column, const QString &placeholder, QWidget *parent, QObject *context,
    const std::function<void(const QString &)> &search, const std::function<void()> &cleared)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(8, 8, 8, 8);
    auto *searchField = new ui::SearchField(placeholder, parent);
    QLineEdit *field = searchField->field();
    QObject::connect(field, &QLineEdit::returnPressed, context, [field, search] { search(field->text()); });
    // textChanged also fires when code empties the field; a sheet that does so without wanting
    // `cleared` has to block the signal.
    QObject::connect(field, &QLineEdit::textChanged, context, [cleared](const QString &text) {
        if (text.isEmpty())
            cleared();
    });
    row->addWidget(searchField);
    column->addLayout(row);
    return field;
}

void findPlaces(const QString &text, QObject *context, const std::function<void(QList<FoundPlace>)> &found)
{
    const QString query = text.trimmed();
    // Blank text such as "  " is answered before this function returns, any other text later
    // through the lookup.
    if (query.isEmpty()) {
        found({});
        return;
    }
    PlaceLookup::standard()->search(query, context, [found](QList<FoundPlace> places) { found(places.mid(0, 10)); });
}

void showPlaceRows(QVBoxLayout *rows, const QList<FoundPlace> &places,
    const std::function<QString(const FoundPlace &)> &label, QObject *context,
    const std::function<void(const FoundPlace &)> &chosen)
{
    clearRows(rows);
    // The layout must be installed on a widget of its own, since that whole widget is hidden when
    // there are no places.
    QWidget *box = rows->parentWidget();
    box->setVisible(!places.isEmpty());
    for (const FoundPlace &place : places.mid(0, 6)) {
        auto *row = new ui::PillButton(label(place), ColorRole::text, ui::Fill::plain, box);
        row->setTextStyle(Text::footnote.medium());
        row->setSymbol(u"mappin"_s, 10);
        // The place is captured by value, so the button still works after the sheet has replaced
        // its list.
        QObject::connect(row, &QPushButton::clicked, context, [chosen, place] { chosen(place); });
        rows->addWidget(row, 0, Qt::AlignLeft);
    }
}

void clearRows(QVBoxLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        // Deletion is deferred because the click being handled may come from one of these very
        // widgets.
        if (QWidget *w = item->widget())
            w->deleteLater();
        // takeAt() gives up ownership of the item, and deleting the item does not delete its
        // widget.
        delete item;
    }
}

} // namespace MapSheetParts
