/*
 * Turns a listing reply into pairs of id and stamp, from pieces as they arrive or from the whole
 * body. ListingReader queues pieces under one mutex and parses them in pool tasks under another,
 * feeding a ListingText that scans byte by byte. Its finish takes that result when the pieces add
 * up to the body, and otherwise hands the body to readWholeListing, which ends at the general JSON
 * reader. The kept stamps must stay put while a ListingText lives, because it holds pointers into
 * them.
 */
#include "cloud/sync/SyncListing.h"

#include "cloud/SupabaseClient.h"
#include "cloud/rows/RowCoding.h"
#include "cloud/sync/SyncMerge.h"
#include "cloud/sync/SyncTableStep.h"

#include <QPromise>

#include <algorithm>

namespace SyncTable {

namespace {
bool isAscii(QByteArrayView text)
{
    // The cast matters where char is signed: a byte from 0x80 up would be negative there and pass
    // the test.
    return std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; });
}

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The id key of an id as the listing writes it, in `key` (whose text is reused from row to row
// while no listing entry took it): a plain id is lowered in place, with no text made for it.
void readIdKey(QByteArrayView text, QString &key)
{
    if (!isAscii(text)) {
        key = RowCoding::idKey(QString::fromUtf8(text));
        return;
    }
    // One byte becomes one QChar, which holds only for ASCII: "AB-1" gives "ab-1".
    key.resize(text.size());
    QChar *to = key.data();
    for (const char c : text)
        *to++ = QLatin1Char(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
}

QUuid listedId(const QString &id)
{
    // An id that parses but is not written in the accepted form still yields a null id, so each
    // row keeps its place.
    const std::optional<QUuid> uuid = SyncMerge::idFromText(id);
    return uuid && SyncMerge::isIdText(id, *uuid) ? *uuid : QUuid();
}

// The ids of the rows of `listing` past those `ids` holds.
void addIds(const Listing &listing, QList<QUuid> &ids)
{
    // Starting at ids.size() makes repeated calls cheap and keeps ids[i] matched to listing[i].
    for (qsizetype i = ids.size(); i < listing.size(); ++i)
        ids.append(listedId(listing[i].first));
}
} // namespace

QStringList unlistedAfter(QList<const QString *> &met, const Listing &listing, const KeptStamps &known)
{
    // As many meetings as kept stamps, with no address twice, means each was met. With three kept
    // and a, b, b met, the counts agree but the duplicate shows one is missing, so the full
    // comparison runs.
    if (met.size() == known.size()) {
        std::sort(met.begin(), met.end());
        if (std::adjacent_find(met.begin(), met.end()) == met.end())
            return {};
    }
    return unlistedIDs(listing, known);
}

ListingText::ListingText(const KeptStamps *known, ListingAgainstStamps *compared)
    : m_known(known), m_compared(compared)
{
}

bool ListingText::feed(QByteArrayView piece)
{
    if (m_failed)
        return false;
    // With no cut row waiting, the piece is parsed where it lies and just its unfinished tail is
    // copied, as the view may not outlive the call.
    if (m_rest.isEmpty()) {
        const qsizetype read = this->read(piece);
        if (!m_failed && read < piece.size())
            m_rest = piece.sliced(read).toByteArray();
    } else {
        m_rest.append(piece);
        m_rest.remove(0, read(m_rest));
    }
    return !m_failed;
}

std::optional<Listing> ListingText::finish()
{
    // A reply that stops before its closing bracket is no listing, even if every row so far was
    // good.
    if (m_failed || m_expect != Expect::end)
        return std::nullopt;
    if (m_known && m_compared)
        m_compared->unlisted = unlistedAfter(m_met, m_listing, *m_known);
    return std::move(m_listing);
}

qsizetype ListingText::read(QByteArrayView text)
{
    const char *const begin = text.data();
    const char *const end = begin + text.size();
    const char *p = begin;
    // The row being read starts at `row`: at the start of the text when a piece cut it.
    const char *row = m_expect == Expect::inRow ? begin : nullptr;
    // Resumes where the last scan stopped. After `[{"id":"a` the 8 bytes from the brace are kept
    // and m_scanned is 8, so when `"}]` is appended the scan starts at the new quote, with
    // m_inString still true.
    if (row)
        p = begin + m_scanned;
    const auto fail = [this] {
        m_failed = true;
        return qsizetype(0);
    };
    while (p < end) {
        if (m_expect == Expect::inRow) {
            // One object of plain members: its end is the first brace outside its strings.
            for (; p < end; ++p) {
                // The byte after a backslash is skipped whatever it is, so \" does not close the
                // string, even when a piece ends between the two.
                if (m_escape) {
                    m_escape = false;
                } else if (m_inString) {
                    if (*p == '\\')
                        m_escape = true;
                    else if (*p == '"')
                        m_inString = false;
                } else if (*p == '"') {
                    m_inString = true;
                } else if (*p == '{' && p > row) {
                    return fail(); // a nested object: the general reader's
                } else if (*p == '}') {
                    break;
                }
            }
            if (p == end) {
                m_scanned = p - row;
                return row - begin;
            }
            ++p;
            if (!takeRow(QByteArrayView(row, p - row)))
                return fail();
            m_expect = Expect::separator;
            continue;
        }
        if (isSpace(*p)) {
            ++p;
            continue;
        }
        const char c = *p;
        switch (m_expect) {
        case Expect::array:
            if (c != '[')
                return fail();
            m_expect = Expect::firstRow;
            ++p;
            break;
        case Expect::firstRow:
        case Expect::row:
            // A closing bracket is taken here just for an empty array; after a comma it fails, so
            // `[{...},]` is declined.
            if (c == ']' && m_expect == Expect::firstRow) {
                m_expect = Expect::end;
                ++p;
            } else if (c == '{') {
                // p stays on the brace, so the row's text includes it.
                row = p;
                m_expect = Expect::inRow;
                m_inString = m_escape = false;
            } else {
                return fail();
            }
            break;
        case Expect::separator:
            if (c == ',')
                m_expect = Expect::row;
            else if (c == ']')
                m_expect = Expect::end;
            else
                return fail();
            ++p;
            break;
        case Expect::end:
        case Expect::inRow: return fail(); // text after the array
        }
    }
    return text.size();
}

bool ListingText::takeRow(QByteArrayView object)
{
    if (!m_row.parse(object))
        return false;
    const JsonRow::Value *id = m_row.find(QLatin1StringView("id"));
    const JsonRow::Value *stamp = m_row.find(QLatin1StringView("updated_at"));
    if (!id || id->kind != JsonRow::Kind::string || id->escaped || id->text.isEmpty())
        return false;
    // A missing or non-string stamp does not decline the text: it is read as empty, which marks
    // the row stale below.
    if (stamp && stamp->kind == JsonRow::Kind::string && stamp->escaped)
        return false;
    readIdKey(id->text, m_key);
    const QByteArrayView stampText = stamp && stamp->kind == JsonRow::Kind::string ? stamp->text : QByteArrayView();
    const auto kept = m_known ? m_known->constFind(m_key) : KeptStamps::const_iterator();
    if (m_known && kept != m_known->cend()) {
        // A row kept here takes the kept texts: a run in which little changed makes almost no
        // text for a listing of hundreds of thousands of rows.
        const bool same = !stampText.isEmpty() && isAscii(stampText) && QLatin1StringView(stampText) == *kept;
        // The ASCII test guards the Latin-1 comparison, which would read each byte of a longer
        // UTF-8 character as a character of its own.
        m_listing.append({kept.key(), same ? *kept : QString::fromUtf8(stampText)});
        if (m_compared) {
            m_met.append(&kept.value());
            const QString &listed = m_listing.constLast().second;
            // An empty stamp counts as stale even if the kept one is empty too.
            if (listed.isEmpty() || listed != *kept)
                m_compared->stale.append(m_listing.size() - 1);
        }
    } else {
        // Gives the key's text to the listing and leaves m_key empty for the next row.
        m_listing.append({std::exchange(m_key, QString()), QString::fromUtf8(stampText)});
        if (m_known && m_compared)
            m_compared->stale.append(m_listing.size() - 1);
    }
    return true;
}

std::optional<Listing> readListingText(QByteArrayView body, const KeptStamps *known, ListingAgainstStamps *compared)
{
    ListingText text(known, compared);
    if (!text.feed(body))
        return std::nullopt;
    return text.finish();
}

ReadListing readWholeListing(const QByteArray &body, Stamps known)
{
    ReadListing read;
    read.known = std::move(known);
    const KeptStamps *kept = read.known ? &*read.known : nullptr;
    if (std::optional<Listing> plain = readListingText(body, kept, &read.compared)) {
        read.listing = std::move(*plain);
    } else {
        // The declined attempt may already have recorded stale rows, which must not mix with the
        // new comparison.
        read.compared = {};
        read.listing = readListing(SupabaseClient::parseJSON(body));
        if (kept)
            read.compared = compareListing(read.listing, *kept);
    }
    read.ids.reserve(read.listing.size());
    addIds(read.listing, read.ids);
    return read;
}

std::shared_ptr<ListingReader> ListingReader::start(StampsReader stamps)
{
    auto reader = std::make_shared<ListingReader>(std::move(stamps));
    // The captured pointer keeps the reader alive until the task ends. Should a later task get
    // m_work first, it reads the stamps itself and this one finds nothing to do.
    enginePool().start([reader] {
        const std::lock_guard work(reader->m_work);
        reader->readKept();
    });
    return reader;
}

ListingReader::ListingReader(StampsReader stamps) : m_reader(std::move(stamps))
{
}

void ListingReader::add(QByteArray piece)
{
    bool startDrain = false;
    {
        const std::lock_guard queue(m_queue);
        m_pieces.append(std::move(piece));
        // Just the call that finds no drain under way starts one; pieces added meanwhile are
        // picked up by that task.
        startDrain = !std::exchange(m_draining, true);
    }
    if (startDrain) {
        enginePool().start([self = shared_from_this()] {
            const std::lock_guard work(self->m_work);
            self->readKept();
            self->readPieces();
        });
    }
}

QFuture<std::shared_ptr<AwayWork::DoneAway<ReadListing>>> ListingReader::finish(QByteArray body)
{
    return runAway([self = shared_from_this(), body = std::move(body)] {
        const std::lock_guard work(self->m_work);
        // Repeats both reads because the earlier tasks may not have run yet; what they did is not
        // done twice.
        self->readKept();
        self->readPieces();
        if (self->m_failure)
            std::rethrow_exception(self->m_failure);
        std::optional<Listing> listing;
        // A reply of 100 bytes sent twice feeds 200, so the counts differ and the body is read
        // whole.
        if (self->m_text && self->m_fed == body.size())
            listing = self->m_text->finish();
        self->m_text.reset(); // it points into the kept stamps, which move on
        if (!listing)
            return readWholeListing(body, std::move(self->m_known));
        ReadListing read;
        read.listing = std::move(*listing);
        read.ids = std::move(self->m_ids);
        addIds(read.listing, read.ids);
        read.known = std::move(self->m_known);
        read.compared = std::move(self->m_compared);
        return read;
    });
}

void ListingReader::readKept()
{
    if (std::exchange(m_keptRead, true))
        return;
    try {
        if (m_reader)
            m_known = m_reader();
    } catch (...) {
        // Held until finish rethrows it, since the pool tasks have no caller to tell.
        m_failure = std::current_exception();
    }
    m_reader = {};
    // The text keeps pointers into the stamps: it is made once they are where they stay.
    m_text.emplace(m_known ? &*m_known : nullptr, m_known ? &m_compared : nullptr);
}

void ListingReader::readPieces()
{
    for (;;) {
        QList<QByteArray> pieces;
        {
            const std::lock_guard queue(m_queue);
            // Taking the whole queue at once lets add go on while these pieces are parsed outside
            // the lock.
            pieces.swap(m_pieces);
            if (pieces.isEmpty()) {
                // Cleared under the same lock that found the queue empty, so a piece added right
                // after starts a new drain instead of being stranded.
                m_draining = false;
                return;
            }
        }
        for (const QByteArray &piece : std::as_const(pieces)) {
            // Counts declined pieces too, so m_fed is the number of bytes received, not parsed.
            m_fed += piece.size();
            if (m_text && !m_failure && m_text->feed(piece))
                addIds(m_text->rows(), m_ids);
        }
    }
}

} // namespace SyncTable
