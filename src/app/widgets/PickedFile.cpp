#include "app/widgets/PickedFile.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

PickedFile PickedFile::read(const QString &path, qint64 maximum)
{
    PickedFile picked;
    picked.fileName = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        picked.error = u"Could not read file: "_s + file.errorString();
        return picked;
    }
    // The size is known before reading, so a huge file is never loaded into memory.
    if (file.size() > maximum) {
        picked.error = u"File is too large (max 20 MB)."_s;
        return picked;
    }
    picked.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        picked.error = u"Could not read file: "_s + file.errorString();
    return picked;
}
