#include "features/auth/PasteableTextField.h"

#include "app/ShellStyle.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>

using namespace Qt::Literals::StringLiterals;

PasteableTextField::PasteableTextField(const QString &placeholder, QWidget *parent) : QLineEdit(parent)
{
    setPlaceholderText(placeholder);
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFont(ShellStyle::font(14));
    setStyleSheet(u"QLineEdit { background: transparent; border: none; padding: 0; }"_s);
}

void PasteableTextField::setMonospaced(bool monospaced)
{
    QFont f = monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : ShellStyle::font(14);
    f.setPixelSize(14);
    f.setWeight(QFont::Normal);
    setFont(f);
}

void PasteableTextField::setDarkScheme(bool dark)
{
    if (dark) {
        setStyleSheet(u"QLineEdit { background: transparent; border: none; padding: 0; color: white; }"_s);
        QPalette p = palette();
        p.setColor(QPalette::PlaceholderText, ShellStyle::white(0.35));
        setPalette(p);
    } else {
        setStyleSheet(u"QLineEdit { background: transparent; border: none; padding: 0; }"_s);
    }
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
