#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// Appends whole pages of other PDF documents to a PDF, in memory and without re-drawing them: the
// pages are copied object by object (qpdf), so text, vector art and fonts of an attached document
// come out exactly as they went in. Used where a report is followed by the documents attached to
// its records.
//
// A document that cannot be read (damaged, encrypted with a password, not a PDF at all) adds
// nothing and leaves the result as it was; the reason is kept for the caller. Nothing here touches
// the file system, so the caller decides where the combined bytes go and how they replace a file.
// Not tied to a thread: one PdfAppend is used by one thread at a time.
class PdfAppend {
public:
    // Starts from the PDF in `base`; isOpen() tells whether it could be read.
    explicit PdfAppend(const QByteArray &base);
    ~PdfAppend();
    PdfAppend(const PdfAppend &) = delete;
    PdfAppend &operator=(const PdfAppend &) = delete;

    [[nodiscard]] bool isOpen() const;
    // The reason of the last failure (opening the base, reading a document, saving); empty after
    // success.
    [[nodiscard]] QString error() const;
    [[nodiscard]] int pageCount() const;

    // Appends every page of the PDF in `document`, in order, at the end. Returns the number of
    // pages added: 0 when the document could not be read or has no page (error() says why), and
    // always 0 when the base is not open.
    int appendPages(const QByteArray &document);

    // How the combined document is written: `compact` packs its small objects into compressed
    // object streams (a document of many scanned pages comes out much smaller); `plain` writes each
    // object on its own, as QPdfWriter does, which is quicker for documents of many small pages.
    enum class Objects { compact, plain };
    // The combined document; empty, with error() set, when it could not be written.
    [[nodiscard]] QByteArray save(Objects objects = Objects::compact);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
