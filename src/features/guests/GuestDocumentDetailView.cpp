#include "features/guests/GuestDocumentDetailView.h"

#include "app/export/ExportFile.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Spinner.h"
#include "app/ui/Theme.h"
#include "app/widgets/AttachmentSymbol.h"
#include "features/guests/GuestCardRows.h"
#include "features/guests/GuestFiles.h"
#include "features/guests/GuestLooks.h"
#include "platform/gui/AttachmentOpener.h"
#include "store/AppViewModel.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

class Dot : public QWidget {
public:
    Dot(Tint tint, QWidget *parent) : QWidget(parent), m_tint(tint) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::Theme::of(this).tint(m_tint));
        painter.drawEllipse(QRectF(rect()));
    }

private:
    Tint m_tint;
};

ui::Label *plainLabel(const QString &text, const ui::TextStyle &style, const ui::Ink &ink, QWidget *parent)
{
    auto *label = new ui::Label(text, style, ink, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

ui::Card *panel(QWidget *parent, int spacing, QVBoxLayout **layout)
{
    auto *card = new ui::Card(parent);
    card->setRadius(10);
    *layout = new QVBoxLayout(card);
    (*layout)->setContentsMargins(16, 16, 16, 16);
    (*layout)->setSpacing(spacing);
    return card;
}

void addDetail(QVBoxLayout *into, const QString &label, const QString &value, int gap, QWidget *parent)
{
    auto *block = new QVBoxLayout;
    block->setSpacing(gap);
    block->addWidget(plainLabel(label.toUpper(), Text::caption.medium(), ColorRole::secondaryText, parent));
    auto *text = plainLabel(value, Text::body, ColorRole::text, parent);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    block->addWidget(text);
    into->addLayout(block);
}

} // namespace

GuestDocumentDetailView::GuestDocumentDetailView(
    AppViewModel &vm, const GuestProfile &guest, const GuestDocument &document, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_guest(guest), m_document(document)
{
    setObjectName(u"guestDocumentDetailView"_s);
    setWindowTitle(document.displayName());
    setFixedSize(520, 580);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 20, 20, 20);
    auto *symbol = new ui::SymbolLabel(icon(document.category), 22, ColorRole::accentText, header);
    symbol->setFixedWidth(32);
    symbol->setAlignment(Qt::AlignCenter);
    row->addWidget(symbol);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = plainLabel(document.displayName(), Text::sheetTitle.semibold(), ColorRole::text, header);
    title->setObjectName(u"guestDocumentTitle"_s);
    title->setWordWrap(true);
    titles->addWidget(title);
    auto *subtitle = plainLabel(guest.displayName() + u" · "_s + rawValue(document.category), Text::subheadline,
        ColorRole::secondaryText, header);
    subtitle->setObjectName(u"guestDocumentSubtitle"_s);
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    row->addLayout(titles, 1);
    auto *close = new ui::PillButton(u"Close"_s, ColorRole::text, ui::Fill::bordered, header);
    close->setObjectName(u"guestDocumentClose"_s);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
    column->addWidget(header);
    column->addWidget(new ui::Divider(this));
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"guestDocumentScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(scroll, 1);
    rebuild();
    // The file may arrive with a sync run: look again whenever the store changes.
    const auto again = [this] {
        if (localFilePath() != m_shownFile)
            rebuild();
    };
    connect(&vm.collection<GuestProfile>(), &QAbstractItemModel::dataChanged, this, again);
    connect(&vm, &AppViewModel::guestProfilesChanged, this, again);
}

std::optional<QString> GuestDocumentDetailView::localFilePath() const
{
    return GuestFiles::localDocumentPath(m_vm, m_document);
}

void GuestDocumentDetailView::rebuild()
{
    auto *scroll = findChild<QScrollArea *>(u"guestDocumentScroll"_s);
    auto *body = new QWidget;
    body->setAutoFillBackground(true);
    body->setBackgroundRole(QPalette::Window);
    auto *stack = new QVBoxLayout(body);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(16);

    const std::optional<int> days = m_document.daysUntilExpiry();
    const GuestDocumentStatus::Level level = GuestDocumentStatus::level(days);
    auto *status = new QHBoxLayout;
    status->setSpacing(6);
    status->addWidget(new Dot(GuestDocumentStatus::tint(level), body));
    auto *statusText = new ui::Label(GuestDocumentStatus::statusText(level), Text::subheadline.medium(),
        GuestDocumentStatus::tint(level), body);
    statusText->setObjectName(u"guestDocumentStatus"_s);
    status->addWidget(statusText);
    if (days) {
        auto *count = new ui::Label(GuestDocumentStatus::dayCount(days), Text::footnote, ColorRole::secondaryText, body);
        count->setObjectName(u"guestDocumentDayCount"_s);
        status->addWidget(count);
    }
    status->addStretch();
    stack->addLayout(status);

    QVBoxLayout *details = nullptr;
    ui::Card *detailCard = panel(body, 12, &details);
    detailCard->setObjectName(u"guestDocumentDetails"_s);
    if (!m_document.issuingBody.isEmpty())
        addDetail(details, u"Issuing body"_s, m_document.issuingBody, 2, detailCard);
    if (!m_document.documentNumber.isEmpty())
        addDetail(details, u"Document number"_s, m_document.documentNumber, 2, detailCard);
    if (m_document.issueDate)
        addDetail(details, u"Issued"_s, GuestCardRows::longDate(*m_document.issueDate), 2, detailCard);
    if (m_document.expiryDate)
        addDetail(details, u"Expires"_s, GuestCardRows::longDate(*m_document.expiryDate), 2, detailCard);
    if (!m_document.notes.isEmpty())
        addDetail(details, u"Notes"_s, m_document.notes, 4, detailCard);
    stack->addWidget(detailCard);
    if (m_document.hasAttachment())
        stack->addWidget(buildAttachment(body));
    stack->addStretch();
    QWidget *old = scroll->takeWidget();
    scroll->setWidget(body);
    if (old)
        old->deleteLater();
}

QWidget *GuestDocumentDetailView::buildAttachment(QWidget *parent)
{
    QVBoxLayout *parts = nullptr;
    ui::Card *card = panel(parent, 10, &parts);
    card->setObjectName(u"guestDocumentAttachment"_s);
    auto *title = new QHBoxLayout;
    title->addWidget(new ui::SymbolLabel(u"paperclip"_s, 13, ColorRole::text, card));
    title->addWidget(new ui::Label(u"Attachment"_s, Text::body.semibold(), ColorRole::text, card));
    title->addStretch();
    parts->addLayout(title);
    m_shownFile = localFilePath();
    if (!m_shownFile) {
        auto *notice = new ui::Card(card);
        notice->setObjectName(u"guestDocumentSyncing"_s);
        notice->setFill(ui::Ink(Tint::gray).withAlpha(0.06));
        notice->setOutline(std::nullopt);
        notice->setRadius(8);
        auto *row = new QHBoxLayout(notice);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(8);
        row->addWidget(new ui::Spinner(12, ColorRole::secondaryText, notice));
        row->addWidget(new ui::Label(u"Attachment is syncing from cloud…"_s, Text::subheadline, ColorRole::secondaryText, notice));
        row->addStretch();
        parts->addWidget(notice);
        return card;
    }
    auto *file = new ui::Card(card);
    file->setObjectName(u"guestDocumentFile"_s);
    file->setFill(ui::Ink(ColorRole::accent).withAlpha(0.06));
    file->setOutline(std::nullopt);
    file->setRadius(8);
    auto *row = new QHBoxLayout(file);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(12);
    auto *symbol = new ui::SymbolLabel(attachmentSymbolName(*m_shownFile), 22, ColorRole::accentText, file);
    symbol->setObjectName(u"guestDocumentFileSymbol"_s);
    symbol->setFixedWidth(32);
    symbol->setAlignment(Qt::AlignCenter);
    row->addWidget(symbol);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    const QString name = !m_document.documentName.isEmpty() ? m_document.documentName : m_document.documentPath;
    auto *nameLabel = plainLabel(name, Text::body.medium(), ColorRole::text, file);
    nameLabel->setObjectName(u"guestDocumentFileName"_s);
    names->addWidget(nameLabel);
    const QFileInfo info(*m_shownFile);
    if (info.exists())
        names->addWidget(plainLabel(QLocale().formattedDataSize(info.size(), 0, QLocale::DataSizeSIFormat),
            Text::footnote, ColorRole::secondaryText, file));
    row->addLayout(names, 1);
    parts->addWidget(file);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    auto *open = new ui::PillButton(u"Open"_s, ColorRole::accent, ui::Fill::solid, card);
    open->setObjectName(u"guestDocumentOpen"_s);
    open->setSymbol(u"doc.viewfinder"_s, 12);
    connect(open, &QPushButton::clicked, this, [this] { openFile(); });
    actions->addWidget(open);
    auto *copy = new ui::PillButton(u"Save a copy…"_s, ColorRole::text, ui::Fill::bordered, card);
    copy->setObjectName(u"guestDocumentSaveCopy"_s);
    copy->setSymbol(u"square.and.arrow.down"_s, 12);
    connect(copy, &QPushButton::clicked, this, [this] { saveCopy(); });
    actions->addWidget(copy);
    auto *reveal = new ui::PillButton(u"Show in Folder"_s, ColorRole::text, ui::Fill::bordered, card);
    reveal->setObjectName(u"guestDocumentReveal"_s);
    reveal->setSymbol(u"folder"_s, 12);
    connect(reveal, &QPushButton::clicked, this, [this] { revealFile(); });
    actions->addWidget(reveal);
    actions->addStretch();
    parts->addLayout(actions);
    return card;
}

void GuestDocumentDetailView::openFile()
{
    const std::optional<QString> path = localFilePath();
    if (!path)
        return;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        ExportFile::showWriteError(this, *path, file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    const QString name = !m_document.documentName.isEmpty() ? m_document.documentName : m_document.documentPath;
    QString error;
    switch (AttachmentOpener::open(bytes, name, u"corvanta-guestdoc-"_s, &error)) {
    case AttachmentOpener::Outcome::opened: return;
    case AttachmentOpener::Outcome::failed:
        qWarning().noquote() << u"⚠️ guest document not opened: "_s + error;
        QApplication::beep();
        return;
    case AttachmentOpener::Outcome::notOpenable:
        // Never run a file of another kind: offer to save it instead.
        saveCopy();
        return;
    }
}

void GuestDocumentDetailView::saveCopy()
{
    const std::optional<QString> path = localFilePath();
    if (!path)
        return;
    const QString proposed = !m_document.documentName.isEmpty() ? m_document.documentName
        : !m_document.documentPath.isEmpty()                    ? m_document.documentPath
                                                                : QFileInfo(*path).fileName();
    QPointer<GuestDocumentDetailView> self(this);
    const QString source = *path;
    ExportFile::askForDestination(this, proposed, QString(), [self, source](const QString &destination) {
        QFile file(source);
        std::optional<QString> error;
        if (!file.open(QIODevice::ReadOnly))
            error = file.errorString();
        else
            error = ExportFile::writeAtomically(destination, file.readAll());
        if (error && self)
            ExportFile::showWriteError(self, destination, *error);
    });
}

void GuestDocumentDetailView::revealFile()
{
    if (const std::optional<QString> path = localFilePath())
        AttachmentOpener::reveal(*path);
}
