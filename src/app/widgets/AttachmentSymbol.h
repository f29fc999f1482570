#pragma once

#include <QString>
#include <QUrl>

// The symbol that stands for an attached file in lists and detail views, chosen by the file's
// extension whatever its case: a PDF, a picture, a word-processor document or any other file.
// A name without an extension gets the plain document symbol.
[[nodiscard]] QString attachmentSymbolName(const QString &fileName);
[[nodiscard]] inline QString attachmentSymbolName(const QUrl &url)
{
    return attachmentSymbolName(url.path());
}
