#pragma once

// The first phase of a table's step reads the server's listing of the table (every row's id and
// `updated_at`) and compares it with the stamps this device kept. At fleet size that is hundreds of
// thousands of rows, read on the engine's thread: as the reply arrives where the transport hands
// it over in pieces, else whole once it is in.

#include "model/AwayWork.h"
#include "model/JsonRowReader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace SyncTable {

using Listing = QList<std::pair<QString, QString>>;
using KeptStamps = QHash<QString, QString>;

// The listing against the stamps kept here: the rows whose stamp is new or changed (by index) and
// the kept ids the server no longer lists.
struct ListingAgainstStamps {
    QList<qsizetype> stale;
    QStringList unlisted;
};

// A listing reply read straight from its text, piece by piece as it arrives: an array of plain
// objects (as the server writes it: no nested value, no escape in the id or the stamp). At the
// first thing it does not take it declines, and the caller reads the whole text the general way,
// which also tells what is wrong with it. An id `known` keeps a stamp for takes the kept texts
// there, its stamp too where it is the same; with `compared`, the listing is compared with `known`
// as it is read.
class ListingText {
public:
    explicit ListingText(const KeptStamps *known = nullptr, ListingAgainstStamps *compared = nullptr);

    // Reads the next piece of the text; false once the text is not one this reader takes.
    bool feed(QByteArrayView piece);
    // The listing, when the pieces fed make one whole plain listing; nothing otherwise.
    std::optional<Listing> finish();
    // The rows read so far.
    const Listing &rows() const { return m_listing; }

private:
    enum class Expect : quint8 { array, firstRow, row, separator, end, inRow };

    // Reads what `text` holds; the bytes read, all but those of a row cut by its end.
    qsizetype read(QByteArrayView text);
    bool takeRow(QByteArrayView object);

    const KeptStamps *m_known;
    ListingAgainstStamps *m_compared;
    Listing m_listing;
    QList<const QString *> m_met; // the kept stamps met, by where they are kept
    JsonRow m_row;
    QString m_key; // reused from row to row while no listed row took it
    QByteArray m_rest; // the start of a row the last piece cut
    qsizetype m_scanned = 0; // of m_rest, looked at for the row's end
    bool m_inString = false;
    bool m_escape = false;
    Expect m_expect = Expect::array;
    bool m_failed = false;
};

// The listing reply read straight from its whole text (ListingText).
std::optional<Listing> readListingText(
    QByteArrayView body, const KeptStamps *known = nullptr, ListingAgainstStamps *compared = nullptr);

// The kept stamps a listing left unlisted, from those it met (by where they are kept): every one
// met once means none, without a set of the listed ids. Sorts `met`.
QStringList unlistedAfter(QList<const QString *> &met, const Listing &listing, const KeptStamps &known);

// The stamps kept here for a table, or nothing when the store reads them on its own thread.
using Stamps = std::optional<KeptStamps>;
using StampsReader = std::function<Stamps()>;

// A listing read against the stamps kept here.
struct ReadListing {
    Listing listing;
    QList<QUuid> ids; // each listed id, null where it is not an id as this device writes one
    Stamps known;
    ListingAgainstStamps compared; // with `known`
};

// Reads a whole listing reply against `known`: straight where it is plain, else the general way.
// Throws what the general reader throws for a reply that is no listing.
ReadListing readWholeListing(const QByteArray &body, Stamps known);

// A table's listing read on the engine's thread while its reply arrives. The kept stamps are read
// there first; then each piece of the reply, as it comes, against them. So a listing of hundreds of
// thousands of rows is read by the time its last piece is in, not after. When the pieces are not
// the reply (none came, or a retried request sent its reply twice) or not a plain listing, the
// whole reply is read at the end, as it would be without pieces.
class ListingReader : public std::enable_shared_from_this<ListingReader> {
public:
    // Starts reading the kept stamps with `stamps` (none: the store reads them on its own thread).
    static std::shared_ptr<ListingReader> start(StampsReader stamps);

    // The next piece of the reply, on the window's thread, in the reply's order.
    void add(QByteArray piece);
    // The listing of `body`, the whole reply, once the pieces before it are read.
    QFuture<std::shared_ptr<AwayWork::DoneAway<ReadListing>>> finish(QByteArray body);

    explicit ListingReader(StampsReader stamps);

private:
    // On the engine's thread, with m_work held.
    void readKept();
    void readPieces();

    std::mutex m_queue; // guards m_pieces and m_draining
    QList<QByteArray> m_pieces;
    bool m_draining = false;

    std::mutex m_work; // held while the engine's thread reads
    StampsReader m_reader;
    bool m_keptRead = false;
    std::exception_ptr m_failure;
    Stamps m_known;
    ListingAgainstStamps m_compared;
    std::optional<ListingText> m_text;
    QList<QUuid> m_ids;
    qsizetype m_fed = 0;
};

} // namespace SyncTable
