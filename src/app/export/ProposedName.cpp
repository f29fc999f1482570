/*
 * Builds the name character by character, then cuts the leading dots, so "..a/b" becomes "a-b" and
 * "..." an empty name.
 */
#include "app/export/ProposedName.h"

QString proposedFileName(const QString &text)
{
    QString name;
    name.reserve(text.size());
    for (const QChar c : text) {
        const bool replaced = c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control;
        name.append(replaced ? QChar(u'-') : c);
    }
    qsizetype dots = 0;
    while (dots < name.size() && name.at(dots) == u'.')
        ++dots;
    return name.mid(dots);
}
