#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <optional>

// The file of a multipart/form-data body (RFC 7578), as web clients upload a file object: the one
// part with a file name (or, lacking one, the one unnamed part), beside fields such as
// "cacheControl" that are read and ignored.
namespace FormData {

struct File {
    QByteArrayView content; // a view into the body: valid as long as the body is
    QByteArray contentType; // the part's own; application/octet-stream when it names none
};

// Whether a Content-Type header announces a multipart/form-data body.
bool isFormData(const QByteArray &contentType);

// The file part of `body`, framed by the boundary `contentType` names. Nothing when the body is
// not framed as announced (no boundary, a part without its end) or holds no file, or more than
// one: storing such a body as it came would store the envelope instead of the file.
std::optional<File> file(QByteArrayView body, const QByteArray &contentType);

} // namespace FormData

namespace FormData {

// The same reading of a multipart/form-data body as file(), made as the body arrives: the file
// part's bytes are handed on as soon as they are known to be no delimiter, and no more than a
// delimiter's length and one part head is held, whatever the size of the body.
class Reader {
public:
    // `write` takes the next bytes of the file; `restart` drops what it took so far (a part with
    // a file name that comes after an unnamed one is the file). Either returns false when it
    // cannot keep the bytes, and the reading ends there.
    Reader(const QByteArray &contentType, std::function<bool(QByteArrayView)> write, std::function<bool()> restart);

    void feed(QByteArrayView bytes);
    // The body is all in: whether it was framed as announced with exactly one file part.
    bool finish();
    // The file part's own content type; application/octet-stream when it names none.
    QByteArray contentType() const;

private:
    enum class State { Preamble, AfterDelimiter, Blanks, Head, Content, Done, Failed };
    void beginPart(QByteArrayView head);
    void pass(QByteArrayView bytes);

    std::function<bool(QByteArrayView)> m_write;
    std::function<bool()> m_restart;
    QByteArray m_delimiter; // CRLF "--" boundary: what ends a part
    QByteArray m_pending;
    State m_state = State::Preamble;
    int m_named = 0; // parts with a file name
    int m_unnamed = 0; // parts with neither a name nor a file name
    bool m_writing = false; // the part being read is the file
    QByteArray m_contentType;
};

} // namespace FormData
