#include "features/auth/PasteableTextField.h"

#include "app/ui/Style.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>

using namespace Qt::Literals::StringLiterals;

PasteableTextField::PasteableTextField(const QString &placeholder, QWidget *parent) : QLineEdit(parent)
{
    setPlaceholderText(placeholder);
    ui::makePlain(this);
    ui::setTextStyle(this, ui::Text::callout);
}

void PasteableTextField::setMonospaced(bool monospaced)
{
    if (!monospaced) {
        ui::setTextStyle(this, ui::Text::callout);
        return;
    }
    // A key is easier to check letter by letter in a fixed-width font.
    ui::clearTextStyle(this);
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(14);
    f.setWeight(QFont::Normal);
    setFont(f);
}

void PasteableTextField::setDarkScheme(bool dark)
{
    ui::makePlain(this);
    if (!dark)
        return;
    // The navy is the same in both appearances, so the colours on it are fixed.
    const ui::Theme theme = ui::Theme::light();
    QPalette p = palette();
    p.setColor(QPalette::Text, theme.color(ui::ColorRole::onBrand));
    p.setColor(QPalette::PlaceholderText, theme.color(ui::ColorRole::onBrandPlaceholder));
    setPalette(p);
}

void PasteableTextField::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        // Nothing to paste leaves the text and the selection alone; the key is still taken.
        if (QGuiApplication::clipboard()->text().isEmpty()) {
            event->accept();
            return;
        }
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_onSubmit) {
        m_onSubmit();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

PasteableSecureField::PasteableSecureField(const QString &placeholder, QWidget *parent)
    : PasteableTextField(placeholder, parent)
{
    setEchoMode(QLineEdit::Password);
}
