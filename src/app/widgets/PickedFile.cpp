/*
 * Reads a chosen file into memory and shows the choice in a row with a button. A click leads from
 * choose through the open panel to pick, which reads the file and stores its bytes and name only
 * on success. The row's text comes from two names, the picked file and the current one, and
 * refresh has to follow a change to either.
 */
#include "app/widgets/PickedFile.h"

#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/widgets/OpenPanel.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>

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
    // readAll cannot report a failure itself, so the file's error state is checked. An empty file
    // gives empty bytes and no error.
    if (file.error() != QFileDevice::NoError)
        picked.error = u"Could not read file: "_s + file.errorString();
    return picked;
}

PickedFileRow::PickedFileRow(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_button = new ui::PillButton(QString(), ui::ColorRole::text, ui::Fill::bordered, this);
    m_button->setSymbol(u"paperclip"_s, 12);
    connect(m_button, &QPushButton::clicked, this, &PickedFileRow::choose);
    row->addWidget(m_button);
    m_name = new ui::Label(QString(), ui::Text::subheadline, ui::ColorRole::secondaryText, this);
    // A label would otherwise guess the format and could render a file name containing tags as
    // rich text.
    m_name->setTextFormat(Qt::PlainText);
    row->addWidget(m_name, 1);
    m_error = new ui::Label(QString(), ui::Text::footnote, ui::Tint::red, this);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->hide();
    refresh();
}

void PickedFileRow::choose()
{
    // The panel answers after choose has returned, so the callback checks that the row still
    // exists.
    QPointer<PickedFileRow> self(this);
    OpenPanel::askForFile(this, u"Choose a File"_s,
        u"Documents and images (*.pdf *.png *.jpg *.jpeg *.heic *.heif *.tif *.tiff *.gif *.bmp)"_s,
        [self](const QString &path) {
            if (self)
                self->pick(path);
        });
}

void PickedFileRow::pick(const QString &path)
{
    const PickedFile picked = PickedFile::read(path);
    // Runs for success too, where the empty text clears an earlier message. After a failed read
    // the previous pick stays: with a.pdf held, a failing b.pdf shows its error and a.pdf remains.
    showError(picked.error);
    if (!picked.isRead())
        return;
    m_bytes = picked.bytes;
    m_fileName = picked.fileName;
    refresh();
}

void PickedFileRow::setCurrent(const QString &path)
{
    m_current = path;
    refresh();
}

void PickedFileRow::showError(const QString &text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

QString PickedFileRow::error() const
{
    // isHidden looks at the label's own state; isVisible would also be false while the window
    // around it is not shown.
    return m_error->isHidden() ? QString() : m_error->text();
}

QString PickedFileRow::line() const
{
    return m_name->text();
}

void PickedFileRow::refresh()
{
    // A picked file takes precedence over the current one, so setCurrent after a pick does not
    // change the text.
    if (!m_fileName.isEmpty())
        m_name->setText(m_fileName);
    else if (!m_current.isEmpty())
        m_name->setText(u"Current: "_s + m_current);
    else
        m_name->setText(QString());
    m_button->setText(m_fileName.isEmpty() && m_current.isEmpty() ? u"Choose file…"_s : u"Replace file"_s);
}
