#include "cloud/SupabaseClient.h"
#include "cloud/CloudDecodingError.h"
#include "cloud/sync/SyncTableStep.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

using Listing = QList<std::pair<QString, QString>>;

namespace {
// Listing replies: read straight where plain; and what is wrong, left to the general reader.
const QByteArray rows = "[{\"id\":\"6F1C0A9E-0000-4000-8000-000000000001\",\"updated_at\":\"2026-05-01T10:00:00Z\"},"
                        " {\"id\":\"6f1c0a9e-0000-4000-8000-000000000002\",\"updated_at\":\"2026-05-02T10:00:00Z\"}]";
const QByteArray spaced = "[\n { \"id\" : \"a\" },\t{\"updated_at\":null, \"id\":\"b\"}\n]";
const QByteArray numberStamp = "[{\"id\":\"a\",\"updated_at\":7}]";
const QByteArray escaped = "[{\"id\":\"a\\u0062\",\"updated_at\":\"x\"}]";
const QByteArray braceInText = "[{\"id\":\"a}b\",\"updated_at\":\"{x}\"}]";
const QByteArray nested = "[{\"id\":\"a\",\"more\":{\"x\":1}}]";
const QByteArray noArray = "{\"id\":\"a\"}";
const QByteArray noId = "[{\"updated_at\":\"x\"}]";
const QByteArray numberId = "[{\"id\":7}]";
const QByteArray cutShort = "[{\"id\":\"a\"},";
const QByteArray trailing = "[{\"id\":\"a\"}] x";
const QByteArray noObject = "[1]";
const QByteArray escapeBeforeBrace = "[{\"id\":\"a\",\"note\":\"q\\\"}\\\\\"},\n{\"id\":\"b\"}]";

// `body` fed in pieces cut at `cuts` (ascending places in it).
std::optional<Listing> readInPieces(const QByteArray &body, const QList<qsizetype> &cuts,
    const QHash<QString, QString> *known = nullptr, SyncTable::ListingAgainstStamps *compared = nullptr)
{
    SyncTable::ListingText text(known, compared);
    qsizetype from = 0;
    for (const qsizetype cut : cuts) {
        if (!text.feed(QByteArrayView(body).sliced(from, cut - from)))
            return std::nullopt;
        from = cut;
    }
    if (!text.feed(QByteArrayView(body).sliced(from)))
        return std::nullopt;
    return text.finish();
}

SyncTable::ReadListing finished(QFuture<std::shared_ptr<AwayWork::DoneAway<SyncTable::ReadListing>>> future)
{
    future.waitForFinished();
    return future.result()->take();
}
} // namespace

// A run compares the listing of every table (ids and stamps, hundreds of thousands of rows in a
// fleet's service history) with the stamps it kept. The listing's text is read straight where it is
// plain, and the comparison makes no set of the listed ids where every kept stamp is listed once:
// both must give exactly what the general reading and the two plain comparisons give.
class TestSyncListing : public QObject {
    Q_OBJECT
private slots:
    void listingTextReadsAsTheGeneralReaderReadsIt_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("plain"); // read straight, not left to the general reader
        QTest::newRow("rows") << rows << true;
        QTest::newRow("none") << QByteArray(" [ ] ") << true;
        QTest::newRow("spaces and a missing stamp") << spaced << true;
        QTest::newRow("a stamp that is no text") << numberStamp << true;
        QTest::newRow("escapes") << escaped << false;
        QTest::newRow("a brace inside a text") << braceInText << true;
        QTest::newRow("a nested object") << nested << false;
        QTest::newRow("an escaped quote before a brace") << escapeBeforeBrace << true;
    }
    void listingTextReadsAsTheGeneralReaderReadsIt()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, plain);
        const std::optional<Listing> read = SyncTable::readListingText(body);
        QCOMPARE(read.has_value(), plain);
        if (read)
            QCOMPARE(*read, SyncTable::readListing(SupabaseClient::parseJSON(body)));
    }

    // A listing arrives in pieces cut anywhere, inside a row, a text or an escape: read piece by
    // piece it reads as it reads whole, and what is not a plain listing is declined in any pieces.
    void listingTextReadsTheSameInAnyPieces_data()
    {
        QTest::addColumn<QByteArray>("body");
        for (const auto &[name, body] : {std::pair("rows", rows), {"none", QByteArray(" [ ] ")}, {"spaced", spaced},
                 {"a brace inside a text", braceInText}, {"an escaped quote before a brace", escapeBeforeBrace},
                 {"escapes", escaped}, {"a nested object", nested}, {"cut short", cutShort},
                 {"text after the array", trailing}, {"no object", noObject}})
            QTest::newRow(name) << body;
    }
    void listingTextReadsTheSameInAnyPieces()
    {
        QFETCH(QByteArray, body);
        const std::optional<Listing> whole = SyncTable::readListingText(body);
        for (qsizetype cut = 1; cut < body.size(); ++cut)
            QCOMPARE(readInPieces(body, {cut}), whole);
        QList<qsizetype> everyByte;
        for (qsizetype at = 1; at < body.size(); ++at)
            everyByte.append(at);
        QCOMPARE(readInPieces(body, everyByte), whole);
    }

    // The reader of a listing as it arrives gives what the whole reply read at once gives, with
    // the kept stamps: from its pieces, and from the whole reply where the pieces are not it (none
    // came; a request sent twice gave its reply twice) or not a plain listing.
    void aListingReadAsItArrivesReadsAsTheWholeReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("pieceSize"); // 0: no pieces
        QTest::addColumn<bool>("twice");
        QByteArray many = "[";
        for (int i = 0; i < 500; ++i) {
            many += (i ? "," : "") + "{\"id\":\"6F1C0A9E-0000-4000-8000-"_ba + QByteArray::number(100000000000 + i)
                + "\",\"updated_at\":\"2026-05-0"_ba + QByteArray::number(1 + i % 3) + "T10:00:00Z\"}";
        }
        many += "]";
        QTest::newRow("in pieces") << many << 77 << false;
        QTest::newRow("in one piece") << many << int(many.size()) << false;
        QTest::newRow("no pieces") << many << 0 << false;
        QTest::newRow("sent twice") << many << 1000 << true;
        QTest::newRow("not plain") << escaped << 3 << false;
        QTest::newRow("empty") << QByteArray("[]") << 1 << false;
    }
    void aListingReadAsItArrivesReadsAsTheWholeReply()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, pieceSize);
        QFETCH(bool, twice);
        QHash<QString, QString> kept;
        for (int i = 0; i < 600; i += 2) {
            kept.insert(u"6f1c0a9e-0000-4000-8000-%1"_s.arg(100000000000 + i), u"2026-05-0%1T10:00:00Z"_s.arg(1 + i % 2));
        }
        const SyncTable::ReadListing expected = SyncTable::readWholeListing(body, kept);

        const auto reader = SyncTable::ListingReader::start([kept] { return SyncTable::Stamps(kept); });
        for (int round = 0; round < (twice ? 2 : 1); ++round) {
            for (qsizetype at = 0; pieceSize > 0 && at < body.size(); at += pieceSize)
                reader->add(body.mid(at, pieceSize));
        }
        const SyncTable::ReadListing read = finished(reader->finish(body));
        QCOMPARE(read.listing, expected.listing);
        QCOMPARE(read.ids, expected.ids);
        QCOMPARE(read.known, expected.known);
        QCOMPARE(read.compared.stale, expected.compared.stale);
        QStringList unlisted = read.compared.unlisted;
        QStringList expectedUnlisted = expected.compared.unlisted;
        unlisted.sort();
        expectedUnlisted.sort();
        QCOMPARE(unlisted, expectedUnlisted);
        if (body.size() > 100) {
            QCOMPARE(read.ids.size(), 500);
            QVERIFY(!read.ids.contains(QUuid()));
            QCOMPARE(expected.compared.unlisted.size(), 50); // kept from 500 on
        }
    }

    // A reader without kept stamps leaves them to the store; one whose read of them failed fails
    // with it; a reply that is no listing at all fails as the general reader says.
    void aListingReaderFailsAsTheWholeReadFails()
    {
        const auto none = SyncTable::ListingReader::start({});
        none->add(rows);
        const SyncTable::ReadListing read = finished(none->finish(rows));
        QVERIFY(!read.known);
        QCOMPARE(read.listing, *SyncTable::readListingText(rows));

        const auto failing = SyncTable::ListingReader::start([]() -> SyncTable::Stamps {
            throw std::runtime_error("the copy could not be read");
        });
        failing->add(rows);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, finished(failing->finish(rows)));

        const auto wrong = SyncTable::ListingReader::start({});
        wrong->add(noId);
        QVERIFY_THROWS_EXCEPTION(CloudDecodingError, finished(wrong->finish(noId)));
    }

    // A listing read with the stamps kept here takes the kept texts (ids in any case, stamps where
    // they are the same) and reads as it reads without them.
    void listingTextTakesTheKeptTexts()
    {
        const QByteArray body = "[{\"id\":\"6F1C0A9E-0000-4000-8000-000000000001\",\"updated_at\":\"s1\"},"
                                "{\"id\":\"6f1c0a9e-0000-4000-8000-000000000002\",\"updated_at\":\"s2 new\"},"
                                "{\"id\":\"6f1c0a9e-0000-4000-8000-000000000003\",\"updated_at\":\"s3\"},"
                                "{\"id\":\"6f1c0a9e-0000-4000-8000-000000000004\"},"
                                "{\"id\":\"6f1c0a9e-0000-4000-8000-00000000000\xc3\xa9\",\"updated_at\":\"\xc3\xa9\"}]";
        QHash<QString, QString> known;
        known.insert(u"6f1c0a9e-0000-4000-8000-000000000001"_s, u"s1"_s);
        known.insert(u"6f1c0a9e-0000-4000-8000-000000000002"_s, u"s2"_s);
        known.insert(u"6f1c0a9e-0000-4000-8000-000000000004"_s, u"s4"_s);
        known.insert(u"6f1c0a9e-0000-4000-8000-00000000000\u00e9"_s, u"\u00e9"_s);
        known.insert(u"gone"_s, u"s9"_s);
        const std::optional<Listing> plain = SyncTable::readListingText(body);
        SyncTable::ListingAgainstStamps asRead;
        std::optional<Listing> read = SyncTable::readListingText(body, &known, &asRead);
        QVERIFY(plain && read);
        QCOMPARE(*read, *plain);
        for (const auto &[id, stamp] : std::as_const(*read)) {
            const auto kept = known.constFind(id);
            QCOMPARE(kept != known.cend(), !id.endsWith(u'3'));
            if (kept != known.cend()) {
                QCOMPARE(id.constData(), kept.key().constData());
                // A stamp not written in plain ASCII is read as itself, never taken as the same.
                QCOMPARE(stamp.constData() == kept->constData(), id.endsWith(u'1'));
            }
        }
        QCOMPARE(asRead.stale, (QList<qsizetype> {1, 2, 3}));
        QCOMPARE(asRead.unlisted, QStringList {u"gone"_s});
        const SyncTable::ListingAgainstStamps compared = SyncTable::compareListing(*read, known);
        QCOMPARE(compared.stale, asRead.stale);
        QCOMPARE(compared.unlisted, asRead.unlisted);
        // Every kept stamp listed: nothing unlisted.
        known.remove(u"gone"_s);
        SyncTable::ListingAgainstStamps allListed;
        QVERIFY(SyncTable::readListingText(body, &known, &allListed));
        QCOMPARE(allListed.stale, asRead.stale);
        QVERIFY(allListed.unlisted.isEmpty());
    }

    // What the general reader refuses is never read straight: it is left to it, which says why.
    void listingTextLeavesWhatIsWrongToTheGeneralReader_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no array") << noArray;
        QTest::newRow("a row without an id") << noId;
        QTest::newRow("an id that is no text") << numberId;
        QTest::newRow("cut short") << cutShort;
        QTest::newRow("text after the array") << trailing;
        QTest::newRow("no object") << noObject;
    }
    void listingTextLeavesWhatIsWrongToTheGeneralReader()
    {
        QFETCH(QByteArray, body);
        QVERIFY(!SyncTable::readListingText(body));
    }

    void comparisonGivesTheStaleAndTheUnlisted_data()
    {
        QTest::addColumn<Listing>("listing");
        QTest::addColumn<QStringList>("keptIds");
        const Listing listing {{u"a"_s, u"1"_s}, {u"b"_s, u"2"_s}, {u"c"_s, u"3"_s}};
        QTest::newRow("nothing changed") << listing << QStringList {u"a"_s, u"b"_s, u"c"_s};
        QTest::newRow("a row new and one gone") << listing << QStringList {u"a"_s, u"b"_s, u"gone"_s};
        QTest::newRow("nothing kept") << listing << QStringList();
        // Every kept stamp met as often as there are stamps, one of them twice: one is unlisted.
        QTest::newRow("an id listed twice")
            << Listing {{u"a"_s, u"1"_s}, {u"a"_s, u"1"_s}} << QStringList {u"a"_s, u"gone"_s};
    }
    void comparisonGivesTheStaleAndTheUnlisted()
    {
        QFETCH(Listing, listing);
        QFETCH(QStringList, keptIds);
        QHash<QString, QString> known;
        // Texts of their own, as read from the local copy.
        const auto own = [](const QString &text) { return QString(text.constData(), text.size()); };
        for (const QString &id : keptIds)
            known.insert(own(id), own(id == u"b"_s ? u"changed"_s : (id == u"a"_s ? u"1"_s : u"3"_s)));
        const Listing before = listing;
        const SyncTable::ListingAgainstStamps compared = SyncTable::compareListing(listing, known);
        QCOMPARE(listing, before);
        // What is kept is held once: the listing takes the kept texts of the same characters.
        for (const auto &[id, stamp] : std::as_const(listing)) {
            if (const auto kept = known.constFind(id); kept != known.cend()) {
                QCOMPARE(id.constData(), kept.key().constData());
                QCOMPARE(stamp.constData() == kept->constData(), stamp == *kept);
            }
        }
        QCOMPARE(compared.stale, SyncTable::staleRows(listing, known));
        QStringList unlisted = compared.unlisted;
        QStringList expected = SyncTable::unlistedIDs(listing, known);
        unlisted.sort();
        expected.sort();
        QCOMPARE(unlisted, expected);
    }
};

QTEST_GUILESS_MAIN(TestSyncListing)
#include "tst_sync_listing.moc"
