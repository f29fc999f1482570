#pragma once

// Small text helpers shared by records that derive display texts from names.

#include <QString>

// The first user-perceived character (grapheme cluster), so that an accented letter written with a
// combining mark or an emoji sequence is not split. Empty for an empty text.
QString firstCharacter(const QString &text);
