#pragma once

#include <QByteArray>
#include <QByteArrayView>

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
