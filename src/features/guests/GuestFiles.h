#pragma once

#include "model/GuestProfile.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

class AppViewModel;

// The files that belong to guests: the local photo ("<GUEST-ID>.jpg" in "guest_photos"), the
// document files in "guest_documents", and their cloud objects. Deleting a guest or a document
// removes the record first and then its files; a cloud object that cannot be removed is logged
// and never brings the record back.
namespace GuestFiles {

inline const QString photoFolder = QStringLiteral("guest_photos");
inline const QString documentFolder = QStringLiteral("guest_documents");
inline const QString documentBucket = QStringLiteral("guest_documents");

QString photoFileName(const QUuid &guestID);

// The photo bytes a guest shows: its photo data when it has some (a pick not yet saved, or a
// downloaded photo), else its local photo file; none when there is neither.
std::optional<QByteArray> photoBytes(const AppViewModel &vm, const GuestProfile &guest);
// The same, decoded; none when the bytes are no picture.
std::optional<QImage> photo(const AppViewModel &vm, const GuestProfile &guest);
// Photo bytes as photoBytes() gives them, decoded.
std::optional<QImage> photo(const std::optional<QByteArray> &bytes);

// The stored file of a document when it is on this device; a name that is not a plain file name
// is never looked up.
std::optional<QString> localDocumentPath(const AppViewModel &vm, const GuestDocument &document);

void deleteGuest(AppViewModel &vm, const QUuid &guestID);
void deleteDocument(AppViewModel &vm, const GuestDocument &document, const QUuid &guestID);
// The cloud object of a removed or replaced photo (bucket "guest-documents"); nothing is sent
// signed out.
void deleteCloudPhoto(AppViewModel &vm, const QString &photoPath);
// Replaces the storage client's delete of photo objects (tests); an empty one restores it.
void setPhotoRemover(std::function<void(const QString &path)> remover);

} // namespace GuestFiles
