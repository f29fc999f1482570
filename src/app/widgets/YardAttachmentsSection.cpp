/*
 * Keeps two lists of stored file names, photos and documents, and draws them as tiles and rows. A
 * picked file passes from pick through importFiles to importFilesQuietly, which writes its bytes
 * to the store under a new name and lists that name. A change to the lists or to editing ends in
 * rebuild, which throws the old widgets away and makes new ones from the lists. Imports and
 * removals then emit pathsChanged, while the setters stay silent. Opening reads the bytes back
 * from the store by name.
 */
#include "app/widgets/YardAttachmentsSection.h"

#include "app/export/ExportFile.h"
#include "app/ui/Card.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/OpenPanel.h"
#include "app/widgets/PickedFile.h"
#include "app/widgets/YardReportPhotoThumb.h"
#include "platform/AttachmentStore.h"
#include "platform/gui/AttachmentOpener.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

ui::Label *placeholder(const QString &text, QWidget *parent)
{
    auto *label = new ui::Label(text, Text::footnote, ColorRole::secondaryText, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(8, 8, 8, 8);
    label->setAutoFillBackground(false);
    return label;
}

// Returns the row for the layout and passes its button out through buttonOut, which is written
// without a check and so must not be null.
QWidget *blockHeader(const QString &title, const QString &button, const QString &symbol, QWidget *parent,
    ui::PillButton **buttonOut)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ui::Label(title, Text::footnote, ColorRole::secondaryText, row));
    layout->addStretch(1);
    auto *add = new ui::PillButton(button, ColorRole::accent, ui::Fill::bordered, row);
    add->setSymbol(symbol, 11);
    add->setTextStyle(Text::footnote);
    add->setPadding(8, 3);
    layout->addWidget(add);
    *buttonOut = add;
    return row;
}

} // namespace

// The store is kept by reference and has to outlive the section. rebuild comes last because it
// uses the photo row, the document list and both notes without testing them for null.
YardAttachmentsSection::YardAttachmentsSection(const QString &label, const QString &userKey, const QUuid &itemID,
    Folders folders, AttachmentStore &store, QWidget *parent)
    : QWidget(parent), m_userKey(userKey), m_itemID(itemID), m_folders(std::move(folders)), m_store(store)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new ui::Card(this);
    card->setFill(ColorRole::control);
    card->setOutline(ui::Ink(ColorRole::secondaryText).withAlpha(0.15), 1);
    card->setRadius(8);
    outer->addWidget(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto *caption = new ui::Label(label, Text::subheadline.medium(), ColorRole::secondaryText, card);
    caption->setTextFormat(Qt::PlainText);
    column->addWidget(caption);

    ui::PillButton *addPhoto = nullptr;
    column->addWidget(blockHeader(u"Photos"_s, u"Add Photo"_s, u"photo.badge.plus"_s, card, &addPhoto));
    m_noPhotos = placeholder(u"No photos attached"_s, card);
    column->addWidget(m_noPhotos);
    auto *scroll = new QScrollArea(card);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // The tiles are 72 high and grow by 12 with the remove mark (4 + 16 / 2 in
    // YardReportPhotoThumb), so the tallest takes 84 of these 98 pixels. The vertical bar is off,
    // so a larger tile needs a larger sum here.
    scroll->setFixedHeight(72 + 12 + 14);
    m_photoStrip = scroll;
    auto *strip = new QWidget(scroll);
    m_photoRow = new QHBoxLayout(strip);
    m_photoRow->setContentsMargins(0, 0, 0, 0);
    m_photoRow->setSpacing(8);
    scroll->setWidget(strip);
    column->addWidget(scroll);

    ui::PillButton *addDocument = nullptr;
    column->addWidget(blockHeader(u"Documents"_s, u"Add Document"_s, u"doc.badge.plus"_s, card, &addDocument));
    m_noDocuments = placeholder(u"No documents attached"_s, card);
    column->addWidget(m_noDocuments);
    m_documentList = new QVBoxLayout;
    m_documentList->setSpacing(4);
    column->addLayout(m_documentList);

    connect(addPhoto, &QPushButton::clicked, this, [this] { pick(Kind::photo); });
    connect(addDocument, &QPushButton::clicked, this, [this] { pick(Kind::document); });
    m_addPhoto = addPhoto;
    m_addDocument = addDocument;
    rebuild();
}

void YardAttachmentsSection::setEditable(bool editable)
{
    m_editable = editable;
    m_addPhoto->setVisible(editable);
    m_addDocument->setVisible(editable);
    // Tiles and rows take their remove marks from m_editable when they are made, so the change
    // needs new ones.
    rebuild();
}

void YardAttachmentsSection::setPhotoPaths(const QStringList &names)
{
    // No pathsChanged here: an owner loading its record is not told of its own values.
    m_photoPaths = names;
    rebuild();
}

void YardAttachmentsSection::setDocumentPaths(const QStringList &names)
{
    m_documentPaths = names;
    rebuild();
}

void YardAttachmentsSection::pick(Kind kind)
{
    const QString filter = kind == Kind::photo
        ? u"Images (*.jpg *.jpeg *.png *.heic *.heif *.tif *.tiff *.gif *.bmp *.webp);;All files (*)"_s
        : QString();
    // The answer can come after the section is gone; the files are then dropped.
    QPointer<YardAttachmentsSection> guard(this);
    OpenPanel::askForFiles(this, kind == Kind::photo ? u"Add Photo"_s : u"Add Document"_s, filter,
        [guard, kind](const QStringList &files) {
            if (guard)
                guard->importFiles(files, kind);
        });
}

QStringList YardAttachmentsSection::importFiles(const QStringList &paths, Kind kind)
{
    const QStringList failures = importFilesQuietly(paths, kind);
    if (!failures.isEmpty()) {
        auto *box = new QMessageBox(QMessageBox::Warning, u"Not attached"_s, failures.join(u'\n'), QMessageBox::Ok, this);
        // The lines carry file names, which must not be read as rich text.
        box->setTextFormat(Qt::PlainText);
        // open() does not wait, so the box has to delete itself, and the failures are returned
        // while it is still showing.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    return failures;
}

QStringList YardAttachmentsSection::importFilesQuietly(const QStringList &paths, Kind kind)
{
    QStringList failures;
    const QString folder = kind == Kind::photo ? m_folders.photos : m_folders.documents;
    QStringList &list = kind == Kind::photo ? m_photoPaths : m_documentPaths;
    for (const QString &path : paths) {
        const PickedFile file = PickedFile::read(path);
        if (!file.isRead()) {
            failures.append(QFileInfo(path).fileName() + u": "_s + file.error);
            continue;
        }
        // suffix() takes what follows the last dot: "plan.tar.gz" gives "gz" and "README" gives
        // nothing, hence "bin".
        QString extension = QFileInfo(file.fileName).suffix();
        if (extension.isEmpty())
            extension = u"bin"_s;
        // A new UUID for each file keeps two picks both called "IMG_1.JPG" apart; the UUID is
        // upper-cased, the extension keeps its case.
        const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + u'.' + extension;
        QString error;
        if (!m_store.writeAttachmentFile(name, folder, m_userKey, file.bytes, &error)) {
            failures.append(file.fileName + u": "_s + (error.isEmpty() ? u"The file could not be copied."_s : error));
            continue;
        }
        // Listed only after the write succeeded; a failed file leaves no name behind and the loop
        // goes on with the next.
        list.append(name);
    }
    // Once for the whole batch, and also when every file failed or none was given.
    rebuild();
    emit pathsChanged();
    return failures;
}

void YardAttachmentsSection::removeEntry(const QString &name, Kind kind)
{
    QStringList &list = kind == Kind::photo ? m_photoPaths : m_documentPaths;
    list.removeAll(name);
    rebuild();
    emit pathsChanged();
}

std::optional<QString> YardAttachmentsSection::resolve(const QString &name, Kind kind) const
{
    // Tested before the name is joined to the folder: a name that is not plain could carry a path
    // such as "../x" out of it.
    if (name.isEmpty() || !AttachmentStore::isPlainFileName(name))
        return std::nullopt;
    const std::optional<QString> folder
        = m_store.attachmentDirectory(kind == Kind::photo ? m_folders.photos : m_folders.documents, m_userKey);
    if (!folder)
        return std::nullopt;
    const QString path = QDir(*folder).filePath(name);
    // A missing file, or a folder of that name, gives nullopt: a photo tile then shows its symbol
    // and a document's open button is disabled.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

void YardAttachmentsSection::open(const QString &name, Kind kind)
{
    const std::optional<QByteArray> bytes = m_store.loadAttachmentFile(
        name, kind == Kind::photo ? m_folders.photos : m_folders.documents, m_userKey);
    if (!bytes)
        return;
    QString error;
    const AttachmentOpener::Outcome outcome = AttachmentOpener::open(*bytes, name, QString(), &error);
    if (outcome == AttachmentOpener::Outcome::notOpenable) {
        // Not a file the desktop may open for us: offer a copy instead of running it.
        const QByteArray data = *bytes;
        // The guard is for the alert alone: the copy is written from data even if the section has
        // gone by then, but a failure is shown only while it still exists.
        QPointer<YardAttachmentsSection> guard(this);
        ExportFile::askForDestination(this, name, u"All files (*)"_s, [guard, data](const QString &path) {
            if (const std::optional<QString> failure = ExportFile::writeAtomically(path, data); failure && guard)
                ExportFile::showWriteError(guard, path, *failure);
        });
    }
}

// May run inside the click of a tile or row it replaces, as after removeEntry. Each block is
// emptied, filled again from its list, and its note shown when the list is empty.
void YardAttachmentsSection::rebuild()
{
    while (QLayoutItem *item = m_photoRow->takeAt(0)) {
        // A row may be removing itself from its own click: let it finish before it goes.
        if (QWidget *widget = item->widget()) {
            // deleteLater waits for the event loop, so without hide() the old tile could stay
            // visible beside the new ones.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (const QString &name : std::as_const(m_photoPaths)) {
        auto *thumb = new YardReportPhotoThumb(resolve(name, Kind::photo), 72, 6, m_photoRow->parentWidget());
        thumb->setRemovable(m_editable);
        thumb->setToolTip(ui::plainToolTip(name));
        connect(thumb, &YardReportPhotoThumb::clicked, this, [this, name] { open(name, Kind::photo); });
        connect(thumb, &YardReportPhotoThumb::removeClicked, this, [this, name] { removeEntry(name, Kind::photo); });
        m_photoRow->addWidget(thumb);
    }
    // The loop above took the old stretch away too; a new one after the tiles keeps them at the
    // left.
    m_photoRow->addStretch(1);
    m_noPhotos->setVisible(m_photoPaths.isEmpty());
    m_photoStrip->setVisible(!m_photoPaths.isEmpty());

    while (QLayoutItem *item = m_documentList->takeAt(0)) {
        // A row may be removing itself from its own click: let it finish before it goes.
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (const QString &name : std::as_const(m_documentPaths)) {
        auto *row = new ui::Card(this);
        row->setFill(ui::Ink(ColorRole::secondaryText).withAlpha(0.05));
        row->setOutline(std::nullopt);
        row->setRadius(5);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(8, 4, 8, 4);
        layout->setSpacing(8);
        layout->addWidget(new ui::SymbolLabel(u"doc.fill"_s, 12, ui::Tint::blue, row));
        auto *label = new ui::Label(name, Text::footnote, ColorRole::text, row);
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label, 1);
        auto *openButton = new ui::SymbolButton(u"arrow.up.right.square"_s, 11, ColorRole::secondaryText, row);
        openButton->setToolTip(u"Open"_s);
        // Checked now, not at the click: a file that turns up later enables the button only at the
        // next rebuild.
        openButton->setEnabled(resolve(name, Kind::document).has_value());
        auto *remove = new ui::SymbolButton(u"xmark.circle.fill"_s, 11, ColorRole::secondaryText, row);
        remove->setToolTip(u"Remove"_s);
        remove->setVisible(m_editable);
        layout->addWidget(openButton);
        layout->addWidget(remove);
        connect(openButton, &QToolButton::clicked, this, [this, name] { open(name, Kind::document); });
        connect(remove, &QToolButton::clicked, this, [this, name] { removeEntry(name, Kind::document); });
        m_documentList->addWidget(row);
    }
    m_noDocuments->setVisible(m_documentPaths.isEmpty());
}
