#include "app/widgets/AttachmentSymbol.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

QString attachmentSymbolName(const QString &fileName)
{
    // The extension of the last path component only: a dot in a folder name is not one.
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension == "pdf"_L1)
        return u"doc.richtext.fill"_s;
    static const QStringList pictures{u"jpg"_s, u"jpeg"_s, u"png"_s, u"heic"_s, u"gif"_s, u"tiff"_s};
    if (pictures.contains(extension))
        return u"photo.fill"_s;
    if (extension == "doc"_L1 || extension == "docx"_L1)
        return u"doc.text.fill"_s;
    return u"doc.fill"_s;
}
