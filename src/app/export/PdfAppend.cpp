#include "app/export/PdfAppend.h"

// Only qpdf's std::shared_ptr interface, without its old PointerHolder.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <list>

using namespace Qt::Literals::StringLiterals;

namespace {

// qpdf reads a memory file in place: the bytes must outlive every QPDF made from them, and so
// must every document whose pages were copied, since copied streams are read only when the
// combined document is written.
struct Source {
    QByteArray bytes;
    QPDF pdf;
};

// Reads `source.bytes` into `source.pdf`; the reason when it could not.
QString open(Source &source, const char *description)
{
    try {
        source.pdf.setSuppressWarnings(true);
        source.pdf.processMemoryFile(description, source.bytes.constData(), size_t(source.bytes.size()));
        // Damage in the page tree shows only when the pages are walked: walk them now.
        QPDFPageDocumentHelper(source.pdf).getAllPages();
        return {};
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

} // namespace

struct PdfAppend::State {
    std::list<Source> sources; // the base first; std::list keeps each QPDF where it was made
    QString error;
    bool open = false;
};

PdfAppend::PdfAppend(const QByteArray &base) : m_state(std::make_unique<State>())
{
    Source &source = m_state->sources.emplace_back();
    source.bytes = base;
    m_state->error = open(source, "document");
    m_state->open = m_state->error.isEmpty();
}

PdfAppend::~PdfAppend() = default;

bool PdfAppend::isOpen() const
{
    return m_state->open;
}

QString PdfAppend::error() const
{
    return m_state->error;
}

int PdfAppend::pageCount() const
{
    if (!m_state->open)
        return 0;
    try {
        return int(QPDFPageDocumentHelper(m_state->sources.front().pdf).getAllPages().size());
    } catch (const std::exception &) {
        return 0;
    }
}

int PdfAppend::appendPages(const QByteArray &document)
{
    if (!m_state->open) {
        m_state->error = u"The document to append to could not be read."_s;
        return 0;
    }
    Source &source = m_state->sources.emplace_back();
    source.bytes = document;
    if (QString reason = open(source, "attachment"); !reason.isEmpty()) {
        m_state->sources.pop_back();
        m_state->error = reason;
        return 0;
    }
    QPDF &target = m_state->sources.front().pdf;
    QPDFPageDocumentHelper targetPages(target);
    int added = 0;
    try {
        const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(source.pdf).getAllPages();
        if (pages.empty()) {
            m_state->sources.pop_back();
            m_state->error = u"The document has no pages."_s;
            return 0;
        }
        for (const QPDFPageObjectHelper &page : pages) {
            // A page of another document is copied with everything it refers to.
            targetPages.addPage(page, false);
            ++added;
        }
    } catch (const std::exception &e) {
        // Copying stops at the page that failed; pages already copied stay, complete in
        // themselves.
        m_state->error = QString::fromUtf8(e.what());
        return added;
    }
    m_state->error.clear();
    return added;
}

QByteArray PdfAppend::save(Objects objects)
{
    if (!m_state->open) {
        m_state->error = u"The document to append to could not be read."_s;
        return {};
    }
    try {
        QPDFWriter writer(m_state->sources.front().pdf);
        writer.setOutputMemory();
        writer.setObjectStreamMode(objects == Objects::compact ? qpdf_o_generate : qpdf_o_disable);
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        m_state->error.clear();
        return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const std::exception &e) {
        m_state->error = QString::fromUtf8(e.what());
        return {};
    }
}
