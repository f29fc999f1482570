#include "model/GuestNameOrder.h"

#include <QLocale>

QString GuestNameOrder::key(const GuestProfile &guest)
{
    return guest.lastName + guest.firstName;
}

QCollator GuestNameOrder::collator()
{
    // The bare "C" locale compares code points whatever the case setting; names still sort as
    // people read them there.
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
    QCollator collator {locale};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

bool nameSortsBefore(const GuestProfile &a, const GuestProfile &b, const QCollator &collator)
{
    return collator.compare(GuestNameOrder::key(a), GuestNameOrder::key(b)) < 0;
}
