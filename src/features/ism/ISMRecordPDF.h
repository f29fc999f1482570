#pragma once

#include "model/ISMRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class QWidget;

// One logged ISM check as a US Letter page: title block, result, the details, the notes and the
// corrective action of a non-conformity. Crew and location wrap, and notes or a corrective action
// that do not fit go on over further pages of the same size and margins. Fixed print colours.
namespace ISMRecordPDF {

QByteArray render(const ISMRecord &record, const QString &vesselName, const QDateTime &renderedAt);

// "<vessel> — <title with / as -> — yyyy-MM-dd.pdf".
QString fileName(const ISMRecord &record, const QString &vesselName);

// Asks where to save the page and writes it; a failed write is shown.
void saveWithPanel(const ISMRecord &record, const QString &vesselName, QWidget *parent);

} // namespace ISMRecordPDF
