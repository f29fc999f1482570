#pragma once

#include "model/ShipContact.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class QWidget;

// A contact's card as a US Letter PDF: title, vessel and export time, the name, company and role,
// then the ways to reach the contact, the location and the notes. Long values wrap, and a card
// that does not fit goes on to further pages. It prints in fixed colours, whatever the appearance.
namespace ContactCard {

// "Contact — A-B Marine.pdf"
QString fileName(const ShipContact &contact);
// "Sea Breeze · Exported 1 Jun 2026, 12:00"; the export part alone without a vessel.
QString subtitle(const QString &vesselName, const QDateTime &now);
QByteArray pdf(const ShipContact &contact, const QString &vesselName, const QDateTime &now);
// Asks where the card goes and writes it; a failed write is shown over `parent`.
void exportCard(QWidget *parent, const ShipContact &contact, const QString &vesselName);

} // namespace ContactCard
