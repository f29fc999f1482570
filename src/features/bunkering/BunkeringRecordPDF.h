#pragma once

#include "model/BunkeringRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class QWidget;

// One bunkering record as a US Letter page: the title block, the three key figures and the
// sections of the detail sheet. Values too long for the line wrap, and notes that do not fit go
// on over further pages of the same size and margins. Fixed print colours.
namespace BunkeringRecordPDF {

QByteArray render(const BunkeringRecord &record, const QString &vesselName, const QDateTime &renderedAt);

// Asks where to save the page (proposing BunkeringDetail::fileName) and writes it; a failed write
// is shown.
void saveWithPanel(const BunkeringRecord &record, const QString &vesselName, QWidget *parent);

} // namespace BunkeringRecordPDF
