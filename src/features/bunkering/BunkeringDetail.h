#pragma once

#include "model/BunkeringRecord.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// What the record's detail sheet and its one-record PDF show: the key figures and the sections,
// as label and value texts.
namespace BunkeringDetail {

struct Section {
    QString title;
    QList<QPair<QString, QString>> rows;
};

// "%.1f gal"
QString quantityText(const BunkeringRecord &record);
// "$%.4f / gal" for dollars, "<code> %.4f / gal" for any other currency; `withUnit` false drops
// the " / gal".
QString unitPriceText(const BunkeringRecord &record, bool withUnit = true);

enum class Place { sheet, page };
// Vessel, Location, Fuel, Supplier (when it has a value) and Notes (when there are notes; its one
// row has no label). `vesselName` stands in for an empty stored vessel name ("—" on the sheet
// when it is empty too).
QList<Section> sections(const BunkeringRecord &record, const QString &vesselName, Place place);

// The name the one-record PDF proposes: "Bunkering <vessel>—<port> <yyyy-MM-dd>.pdf" (no port
// part when the port is empty).
QString fileName(const BunkeringRecord &record, const QString &vesselName);

} // namespace BunkeringDetail
