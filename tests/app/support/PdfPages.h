#pragma once

#include <algorithm>
#include <optional>

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QRect>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

// The first page of a PDF file as poppler renders it, at `dpi` (72: one pixel per point); a null
// image when pdftoppm is not installed or failed.
inline QImage renderedFirstPage(const QString &pdfPath, int dpi = 72)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    QTemporaryDir dir;
    if (pdftoppm.isEmpty() || !dir.isValid())
        return {};
    QProcess proc;
    proc.start(pdftoppm,
        {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QStringLiteral("1"),
            QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdfPath,
            dir.filePath(QStringLiteral("page"))});
    if (!proc.waitForFinished(60000) || proc.exitCode() != 0)
        return {};
    return QImage(dir.filePath(QStringLiteral("page.png")));
}

// The text poppler extracts from a PDF file; a null string when pdftotext is not installed or failed.
inline QString extractedText(const QString &pdfPath)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return {};
    QProcess proc;
    proc.start(pdftotext, {pdfPath, QStringLiteral("-")});
    if (!proc.waitForFinished(60000) || proc.exitCode() != 0)
        return {};
    return QString::fromUtf8(proc.readAllStandardOutput());
}

// The text layer of a PDF document in drawing order (`pdftotext -raw`), so a value wrapped beside
// its label reads as one text; none when pdftotext is not installed, an empty text when it failed.
inline std::optional<QString> rawTextLayer(const QByteArray &pdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return std::nullopt;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(pdf);
    file.close();
    QProcess raw;
    raw.start(pdftotext, {QStringLiteral("-raw"), path, QStringLiteral("-")});
    if (!raw.waitForFinished(60000) || raw.exitCode() != 0)
        return QString();
    return QString::fromUtf8(raw.readAllStandardOutput());
}

// The box, in points from the page's top-left corner, of the first word `word` that poppler finds
// on the first page; a null rectangle when there is none or pdftotext is not installed.
inline QRectF wordBox(const QString &pdfPath, const QString &word)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return {};
    QProcess proc;
    proc.start(pdftotext,
        {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
            pdfPath, QStringLiteral("-")});
    if (!proc.waitForFinished(60000) || proc.exitCode() != 0)
        return {};
    const QRegularExpression pattern(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">%1</word>")
            .arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(proc.readAllStandardOutput()));
    if (!match.hasMatch())
        return {};
    const auto number = [&](int n) { return QLocale::c().toDouble(match.captured(n)); };
    return QRectF(QPointF(number(1), number(2)), QPointF(number(3), number(4)));
}

// The left edge, in points, of the first word `word` that poppler finds on the first page; -1 when
// there is none or pdftotext is not installed.
inline double wordLeft(const QString &pdfPath, const QString &word)
{
    const QRectF box = wordBox(pdfPath, word);
    return box.isNull() ? -1 : box.left();
}

// The number of clearly coloured pixels (not white, grey or black, nor a pale tint) within `area`.
inline int colouredPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    const QRect within = area.intersected(image.rect());
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int spread = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
            if (spread > 80)
                ++count;
        }
    }
    return count;
}
