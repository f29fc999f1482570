#pragma once

#include "model/GuestProfile.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The rows of the guest detail cards as data: the screen draws them and the tests read them.
// A text row whose value is blank once spaces and tabs are trimmed is left out (line breaks are
// not blank); the value itself is shown untrimmed.
struct GuestCardRow {
    QString label;
    QString value; // empty for a chip row
    QStringList chips; // the items of a chip row, in stored order
    bool alert = false; // drawn in red (an expired passport)

    bool isChips() const { return !chips.isEmpty(); }
    friend bool operator==(const GuestCardRow &, const GuestCardRow &) = default;
};

// One card of the pane: its title, symbol and tint name, and its rows.
struct GuestCard {
    enum class Kind { documents, identity, food, allergies, watersports, beverages, likes, sundries, medical, notes };
    Kind kind;
    QString title;
    QString symbol;
    QString tint; // a system colour's name ("blue", "indigo", ...)
    QList<GuestCardRow> rows;
    friend bool operator==(const GuestCard &, const GuestCard &) = default;
};

namespace GuestCardRows {

// True when the text has something besides spaces and tabs.
bool isFilled(const QString &text);

// The cards the pane shows for a guest, in order; `now` decides the expired passport.
QList<GuestCard> cards(const GuestProfile &guest, const QDateTime &now);

QList<GuestCardRow> identity(const GuestProfile &guest, const QDateTime &now);
QList<GuestCardRow> food(const GuestFoodPreferences &food);
QList<GuestCardRow> allergies(const GuestAllergyInfo &allergies);
QList<GuestCardRow> watersports(const GuestWatersportsPrefs &watersports);
QList<GuestCardRow> beverages(const GuestBeveragePrefs &beverages);
QList<GuestCardRow> likes(const GuestProfile &guest);
QList<GuestCardRow> sundries(const GuestSundriesPrefs &sundries);

// A date in the locale's long style, without a time, in the calendar's zone.
QString longDate(const QDateTime &date);

} // namespace GuestCardRows
