/*
 * Implements the grapheme, sort-key and search helpers on Qt's Unicode support.
 */
#include "model/TextSupport.h"

#include <QTextBoundaryFinder>

QString firstCharacter(const QString &text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // The boundary is an offset in UTF-16 units: "e" plus a combining accent gives 2, so both are
    // kept.
    const qsizetype end = finder.toNextBoundary();
    return text.left(end > 0 ? end : 1);
}

QList<uint> plainKey(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C).toUcs4();
}

bool containsFolded(const QString &haystack, const QString &needle)
{
    return needle.isEmpty() || haystack.contains(needle, Qt::CaseInsensitive);
}
