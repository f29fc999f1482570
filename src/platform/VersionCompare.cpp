/*
 * Each text is parsed completely before anything is compared, so one malformed side makes the
 * whole result empty. Release numbers decide first, then whether a pre-release is present, then
 * its identifiers from left to right. For "1.2.10" and "1.2.9" the third numbers settle it, 10
 * against 9, where plain text order would say the opposite.
 */
#include "platform/VersionCompare.h"

#include <QList>
#include <QStringList>

namespace {

struct ParsedVersion {
    QList<quint64> release;
    QStringList preRelease;
};

std::optional<quint64> number(QStringView text)
{
    // Eighteen digits fit in a quint64, so the conversion below cannot overflow. A longer run of
    // digits makes a release invalid but is compared as text in a pre-release.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return text.toULongLong();
}

bool isIdentifier(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        const bool ok = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-';
        if (!ok)
            return false;
    }
    return true;
}

std::optional<ParsedVersion> parse(QString text)
{
    text = text.trimmed();
    if (text.startsWith(u'v') || text.startsWith(u'V'))
        text.remove(0, 1);
    // Build metadata goes first because it may hold a "-" itself: "1.0+a-b" would otherwise be cut
    // at the dash and read as a pre-release "b".
    if (const qsizetype plus = text.indexOf(u'+'); plus >= 0) {
        const QStringList build = text.mid(plus + 1).split(u'.');
        for (const QString &part : build) {
            if (!isIdentifier(part))
                return std::nullopt;
        }
        text.truncate(plus);
    }
    ParsedVersion parsed;
    if (const qsizetype dash = text.indexOf(u'-'); dash >= 0) {
        parsed.preRelease = text.mid(dash + 1).split(u'.');
        for (const QString &part : std::as_const(parsed.preRelease)) {
            if (!isIdentifier(part))
                return std::nullopt;
        }
        text.truncate(dash);
    }
    // The split keeps empty parts and number() refuses them, so "", "1." and "1..2" all fail here.
    for (const QString &part : text.split(u'.')) {
        const std::optional<quint64> n = number(part);
        if (!n)
            return std::nullopt;
        parsed.release.append(*n);
    }
    return parsed;
}

std::strong_ordering compareIdentifiers(const QString &a, const QString &b)
{
    const std::optional<quint64> na = number(a);
    const std::optional<quint64> nb = number(b);
    if (na && nb)
        return *na <=> *nb;
    if (na)
        return std::strong_ordering::less;
    if (nb)
        return std::strong_ordering::greater;
    const int c = QString::compare(a, b, Qt::CaseSensitive);
    return c <=> 0;
}

} // namespace

std::optional<std::strong_ordering> compareVersions(const QString &a, const QString &b)
{
    const std::optional<ParsedVersion> pa = parse(a);
    const std::optional<ParsedVersion> pb = parse(b);
    if (!pa || !pb)
        return std::nullopt;
    const qsizetype count = std::max(pa->release.size(), pb->release.size());
    for (qsizetype i = 0; i < count; ++i) {
        const quint64 x = pa->release.value(i, 0);
        const quint64 y = pb->release.value(i, 0);
        if (x != y)
            return x <=> y;
    }
    // A release is newer than any of its pre-releases.
    if (pa->preRelease.isEmpty() != pb->preRelease.isEmpty())
        return pa->preRelease.isEmpty() ? std::strong_ordering::greater : std::strong_ordering::less;
    const qsizetype ids = std::min(pa->preRelease.size(), pb->preRelease.size());
    for (qsizetype i = 0; i < ids; ++i) {
        const std::strong_ordering c = compareIdentifiers(pa->preRelease.at(i), pb->preRelease.at(i));
        if (c != std::strong_ordering::equal)
            return c;
    }
    // All shared identifiers are equal here, so the longer list is newer: "1.0-beta" comes before
    // "1.0-beta.2".
    return pa->preRelease.size() <=> pb->preRelease.size();
}
