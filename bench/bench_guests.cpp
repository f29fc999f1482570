// The guest list and the guest preferences PDF at fleet size. Reports the median time to filter
// and sort 10,000 guests for one keystroke of a search (the list model re-filters and keeps its
// name order), and the time to write one guest's preferences PDF with ten documents appended, one
// of them a PDF of 300 pages. Targets: 30 ms and 2 s. It never fails on time.

#include "BenchHeadless.h"
#include "BenchTiming.h"
#include "app/export/GuestPreferencesPDF.h"
#include "features/guests/GuestListModel.h"
#include "store/RecordListModel.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray pdfOfPages(int count)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    for (int n = 0; n < count; ++n) {
        if (n > 0)
            writer.newPage();
        painter.drawText(200, 200, u"Scanned page %1"_s.arg(n + 1));
    }
    painter.end();
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    useOffscreenUnlessAsked();
    QGuiApplication app(argc, argv);
    QRandomGenerator rng(19);
    const QUuid vessel = QUuid::createUuid();
    const QString firsts[] = {u"Ann"_s, u"Bob"_s, u"Charlotte"_s, u"Émile"_s, u"Marco"_s, u"Oliver"_s, u"Zoe"_s};
    const QString lasts[] = {u"Ashford"_s, u"Bellini"_s, u"Lee"_s, u"Leeds"_s, u"Müller"_s, u"Smith"_s, u"Young"_s};
    QList<GuestProfile> guests;
    for (int i = 0; i < 10'000; ++i) {
        GuestProfile guest(rng.bounded(4) == 0 ? QUuid::createUuid() : vessel);
        guest.firstName = firsts[rng.bounded(7)];
        guest.lastName = lasts[rng.bounded(7)] + QString::number(rng.bounded(500));
        guest.partyGroup = u"Charter %1"_s.arg(rng.bounded(40));
        guest.email = u"guest%1@example.com"_s.arg(i);
        guest.isVIP = rng.bounded(10) == 0;
        guests.append(std::move(guest));
    }
    RecordListModel<GuestProfile> store({u"guest_profiles"_s, u"guests"_s});
    store.assign(guests);
    GuestListModel list(store);
    GuestFilter filter;
    filter.vessel = vessel;
    list.setFilter(filter);
    const QString typed = u"charter 12"_s;
    const double keystrokeMs = medianMilliseconds(21, [&](int round) {
        filter.search = typed.left(1 + round % typed.size());
        list.setFilter(filter);
    });
    const double firstSortMs = medianMilliseconds(5, [&](int) { GuestListModel fresh(store); });

    QTemporaryDir folder;
    GuestProfile guest(vessel);
    guest.firstName = u"Charlotte"_s;
    guest.lastName = u"Ashford"_s;
    guest.notes = QString(u"Prefers breakfast on the aft deck. "_s).repeated(100);
    QImage picture(2000, 1500, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    for (int n = 0; n < 10; ++n) {
        GuestDocument document;
        document.category = GuestDocumentCategory::passport;
        const bool pdf = n % 2 == 0;
        document.documentPath = u"doc%1.%2"_s.arg(n).arg(pdf ? u"pdf"_s : u"jpg"_s);
        if (pdf) {
            QFile file(QDir(folder.path()).filePath(document.documentPath));
            file.open(QIODevice::WriteOnly);
            file.write(pdfOfPages(n == 0 ? 300 : 2));
        } else {
            picture.save(QDir(folder.path()).filePath(document.documentPath));
        }
        guest.documents.append(document);
    }
    qsizetype size = 0;
    const double pdfMs = medianMilliseconds(3, [&](int) {
        size = GuestPreferencesPDF::render(guest, u"Aurora"_s, folder.path()).size();
    });

    std::printf("guest list, 10,000 guests, one keystroke (filter and order): %.1f ms (target 30 ms)\n", keystrokeMs);
    std::printf("guest list, 10,000 guests, first sort: %.1f ms\n", firstSortMs);
    std::printf("guest preferences PDF with ten documents, one of 300 pages: %.0f ms, %lld bytes (target 2000 ms)\n",
        pdfMs, qint64(size));
    return 0;
}
