/*
 * Allows one open sheet per QPointer, which clears itself when the closed sheet is deleted.
 */
#include "app/widgets/OnlySheet.h"

#include <QDialog>

bool openAsOnlySheet(QPointer<QDialog> &shown, QDialog *sheet)
{
    if (shown) {
        sheet->deleteLater();
        return false;
    }
    shown = sheet;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return true;
}
