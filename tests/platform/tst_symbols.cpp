/*
 * Checks that symbol names used by the program have a glyph in the symbol table. Names come from
 * two sides: the icon functions of the model's enums, and a text scan of the source folders that
 * finds literals no enum lists. Both sets are sorted and looked up, and the missing names are
 * reported together. The other tests check the table itself and paint a glyph beside the
 * placeholder for unknown names.
 */
#include "model/CrewBoardPost.h"
#include "model/CrewRole.h"
#include "model/EquipmentItem.h"
#include "model/GuestDocument.h"
#include "model/ISMCheckTypeLegacy.h"
#include "model/ShipContact.h"
#include "model/ShipDocument.h"
#include "model/SubscriptionAccount.h"
#include "model/TaskCategory.h"
#include "model/VesselHistoryEvent.h"
#include "model/WorkOrderTrade.h"
#include "platform/gui/Symbols.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Calls icon for each value of the enum, so a value added to allCases is covered without a change
// here. Icons shared by several values are kept once.
template <typename E>
void collectIcons(QSet<QString> &into)
{
    for (E value : allCases<E>())
        into.insert(icon(value));
}

QString sourceRoot()
{
    // CTest gives the checkout's root (the compiler's idea of this file's path may be relative).
    return qEnvironmentVariable("CORVANTA_SOURCE_DIR") + u"/src"_s;
}

// Dotted texts that are not symbol names: keys, settings, categories, file names and numbers.
bool isSymbolLikeLiteral(const QString &text)
{
    // Wants lower-case pieces joined by dots, beginning with a letter: "engine.combustion.fill"
    // fits, while "star", "Ferry.fill" and "1.5" do not.
    static const QRegularExpression dotted(u"^[a-z][a-z0-9]*(\\.[a-z0-9]+)+$"_s);
    // A name such as "search.sqlite" also fits the dotted form and is sorted out by its ending.
    static const QRegularExpression fileName(u"\\.(bin|sqlite|json|pdf|png|jpg|jpeg|heic|csv|txt)$"_s);
    if (!dotted.match(text).hasMatch() || fileName.match(text).hasMatch())
        return false;
    return !text.contains(u"corvanta"_s) && !text.startsWith(u"public."_s) && text != u"app.launched"_s
        && !text.startsWith(u"org."_s) && !text.startsWith(u"com."_s)
        && !text.startsWith(u"overlay."_s); // the chart's layer settings
}

// Symbol names written in the sources of the layers that name symbols: dotted literals anywhere,
// and any literal handed straight to a Symbols function.
QSet<QString> symbolNamesInSources()
{
    // Literals with a backslash are passed over, and a match cannot run past the end of a line.
    static const QRegularExpression literal(u"\"([^\"\\\\\\n]*)\""_s);
    // Skips plain arguments before the first literal, so Symbols::pixmap(u"star"_s, 16) gives
    // "star", a name that the dotted form would miss.
    static const QRegularExpression symbolsCall(u"Symbols::\\w+\\(\\s*(?:[\\w:]+\\s*,\\s*)*(?:u)?\"([^\"]+)\""_s);
    // The first argument of a call that takes a symbol name, a choice between two included
    // ("on ? u\"star.fill\"_s : u\"star\"_s"): names without a dot are symbols there too.
    static const QRegularExpression symbolArgument(u"(?:symbolIcon|setSymbol)\\(([^;,]*)"_s);
    QSet<QString> names;
    for (const QString &layer : {u"model"_s, u"app"_s, u"store"_s, u"features"_s}) {
        QDirIterator it(sourceRoot() + u'/' + layer, {u"*.h"_s, u"*.cpp"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto m = literal.globalMatch(text); m.hasNext();) {
                const QString s = m.next().captured(1);
                if (isSymbolLikeLiteral(s))
                    names.insert(s);
            }
            for (auto m = symbolsCall.globalMatch(text); m.hasNext();)
                names.insert(m.next().captured(1));
            for (auto m = symbolArgument.globalMatch(text); m.hasNext();) {
                const QString argument = m.next().captured(1);
                for (auto l = literal.globalMatch(argument); l.hasNext();)
                    names.insert(l.next().captured(1));
            }
        }
    }
    return names;
}

// A set has no fixed order. Sorting keeps the list of missing names the same from run to run.
QStringList sorted(const QSet<QString> &set)
{
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

} // namespace

class TestSymbols : public QObject {
    Q_OBJECT
private slots:
    void everyRecordTableSymbolResolves()
    {
        QSet<QString> used;
        collectIcons<CrewBoardPost::PostType>(used);
        collectIcons<CrewRole>(used);
        collectIcons<EquipmentSystem>(used);
        collectIcons<GuestDocumentCategory>(used);
        collectIcons<ISMCheckTypeLegacy>(used);
        collectIcons<ContactRole>(used);
        collectIcons<DocumentCategory>(used);
        collectIcons<SubscriptionCategory>(used);
        collectIcons<TaskCategory>(used);
        collectIcons<VesselHistoryEventType>(used);
        collectIcons<WorkOrderTrade>(used);
        // Guards against an empty or nearly empty set, with which the loop below would pass
        // without checking much.
        QVERIFY(used.size() > 20);
        QStringList missing;
        for (const QString &name : sorted(used)) {
            if (!Symbols::contains(name))
                missing.append(name);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(u"no glyph for: "_s + missing.join(u", "_s)));
    }

    void everySymbolNameInTheSourcesResolves()
    {
        const QSet<QString> used = symbolNamesInSources();
        // A wrong or unset source folder yields no names and would let the test pass. This name is
        // known to be in the sources, so its absence means that the scan failed.
        QVERIFY2(used.contains(u"engine.combustion.fill"_s), "the source scan found no symbol names");
        QStringList missing;
        for (const QString &name : sorted(used)) {
            if (!Symbols::contains(name))
                missing.append(name);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(u"no glyph for: "_s + missing.join(u", "_s)));
    }

    void tableIsWellFormed()
    {
        const QStringList names = Symbols::names();
        // A set drops repeated names, so equal sizes mean that there were none.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size()); // no duplicates
        for (const QString &name : names) {
            const auto cp = Symbols::codepoint(name);
            QVERIFY2(cp && *cp >= 0xF000 && *cp <= 0xF8FF, qPrintable(name)); // the font's private-use range
        }
        QVERIFY(!Symbols::contains(u"Ferry.fill"_s)); // exact match only
        QVERIFY(!Symbols::contains(u""_s));
    }

    void glyphsAndPlaceholdersPaint()
    {
        // Without the font no glyph can be drawn, and the comparison with the placeholder would
        // mean nothing.
        if (Symbols::fontFamily().isEmpty())
            QSKIP("Material Design Icons font is not installed");
        // A known glyph and an unknown name both leave tinted pixels; the glyph is not the
        // placeholder.
        const QImage glyph = Symbols::pixmap(u"ferry.fill"_s, 32, Qt::red).toImage();
        const QImage placeholder = Symbols::pixmap(u"no.such.symbol"_s, 32, Qt::red).toImage();
        // Counts pixels that are more than half opaque and clearly red. Faint edge pixels are left
        // out, so the count stands for the drawn shape.
        auto redPixels = [](const QImage &img) {
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    n += qAlpha(img.pixel(x, y)) > 128 && qRed(img.pixel(x, y)) > 128 ? 1 : 0;
            return n;
        };
        QVERIFY(redPixels(glyph) > 30);
        QVERIFY(redPixels(placeholder) > 30);
        // If they were equal, the known name would have fallen back to the placeholder.
        QVERIFY(glyph != placeholder);
    }
};

// Pixmaps need a GUI application object, so the guiless main of the other tests will not do here.
QTEST_MAIN(TestSymbols)
#include "tst_symbols.moc"
