#pragma once

// Small text helpers shared by records that derive display texts from names and by the screens
// that search and sort them.

#include <QList>
#include <QString>

// The first user-perceived character (grapheme cluster), so that an accented letter written with a
// combining mark or an emoji sequence is not split. Empty for an empty text.
QString firstCharacter(const QString &text);

// The key of the plain text order: canonically composed code points, compared one by one, so
// capitals sort before small letters and no locale rule applies.
QList<uint> plainKey(const QString &text);

// Case-insensitive containment by Unicode case folding (accents count). An empty needle is found
// in every text; the needle is used exactly as given (never trimmed).
bool containsFolded(const QString &haystack, const QString &needle);
