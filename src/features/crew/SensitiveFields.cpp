/*
 * Shows personal numbers masked until an eye button reveals them, once as an editable field and
 * once as read-only text. Both keep the real value, the field in its line edit and the read-only
 * one in a member, and both redraw through a refresh() that derives text, icon and tooltip from
 * the value and the reveal flag. Masking itself is left to CrewRules::maskSensitiveValue().
 */
#include "features/crew/SensitiveFields.h"

#include "app/ui/Card.h"
#include "app/ui/Label.h"
#include "app/ui/SymbolButton.h"
#include "features/crew/CrewRules.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStackedWidget>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {
QFont monospaced()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(Text::body.pixels);
    return font;
}
} // namespace

SensitiveField::SensitiveField(const QString &label, const QString &placeholder, int showLast, QWidget *parent)
    : QWidget(parent), m_label(label), m_placeholder(placeholder), m_showLast(showLast)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_stack = new QStackedWidget(this);
    auto *box = new ui::Card(m_stack);
    box->setFill(ui::Ink(ColorRole::secondaryText).withAlpha(0.08));
    box->setOutline(std::nullopt);
    box->setRadius(5);
    auto *boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(7, 4, 7, 4);
    m_masked = new ui::Label(QString(), Text::body, ColorRole::text, box);
    m_masked->setObjectName(u"sensitiveMasked"_s);
    m_masked->setCustomFont(monospaced());
    // Keeps a value that looks like markup from being rendered as rich text.
    m_masked->setTextFormat(Qt::PlainText);
    boxRow->addWidget(m_masked, 1);
    // The order of the two addWidget() calls on the stack matters: refresh() picks page 0 for the
    // masked box and page 1 for the editor.
    m_stack->addWidget(box);
    m_edit = new QLineEdit(m_stack);
    m_edit->setPlaceholderText(placeholder);
    m_edit->setFont(monospaced());
    m_stack->addWidget(m_edit);
    row->addWidget(m_stack, 1);
    m_button = new ui::SymbolButton(u"eye"_s, 11, ColorRole::secondaryText, this);
    m_button->setObjectName(u"sensitiveReveal"_s);
    row->addWidget(m_button);
    connect(m_button, &QToolButton::clicked, this, [this] { setRevealed(!m_revealed); });
    // The mask is brought up to date before the signal, so a listener calling shownText() gets the
    // new text.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        refresh();
        emit valueChanged(text);
    });
    refresh();
}

QString SensitiveField::value() const
{
    return m_edit->text();
}

// Goes through the line edit, whose textChanged updates the mask and emits valueChanged, so a
// change made in code is announced like typing. Setting the text it already has does neither.
void SensitiveField::setValue(const QString &value)
{
    m_edit->setText(value);
}

void SensitiveField::setRevealed(bool revealed)
{
    m_revealed = revealed;
    refresh();
}

void SensitiveField::setLabel(const QString &label)
{
    m_label = label;
    refresh();
}

QString SensitiveField::shownText() const
{
    return m_revealed ? value() : m_masked->text();
}

void SensitiveField::refresh()
{
    const QString value = m_edit->text();
    if (value.isEmpty()) {
        m_masked->setText(m_placeholder);
        m_masked->setInk(ColorRole::placeholder);
    } else {
        m_masked->setText(CrewRules::maskSensitiveValue(value, m_showLast));
        m_masked->setInk(ColorRole::text);
    }
    m_stack->setCurrentIndex(m_revealed ? 1 : 0);
    m_button->setSymbol(m_revealed ? u"eye.slash"_s : u"eye"_s);
    m_button->setToolTip((m_revealed ? u"Hide "_s : u"Reveal "_s) + m_label);
}

SensitiveReadOnly::SensitiveReadOnly(const QString &value, int showLast, QWidget *parent)
    : QWidget(parent), m_value(value), m_showLast(showLast)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Emptiness is judged by the same trimming the mask uses, so a value of blanks gets the dash
    // and no button. It is settled here once, as the value has no setter.
    const bool empty = CrewRules::trimBlanks(value).isEmpty();
    m_text = new ui::Label(QString(), Text::body, empty ? ColorRole::secondaryText : ColorRole::text, this);
    m_text->setTextFormat(Qt::PlainText);
    // While masked, the label holds just the masked text, so that is what a selection copies.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!empty)
        m_text->setCustomFont(monospaced());
    row->addWidget(m_text);
    if (!empty) {
        m_button = new ui::SymbolButton(u"eye"_s, 10, ColorRole::secondaryText, this);
        m_button->setObjectName(u"sensitiveReveal"_s);
        connect(m_button, &QToolButton::clicked, this, [this] { setRevealed(!m_revealed); });
        row->addWidget(m_button);
    }
    row->addStretch();
    refresh();
}

// Without a button there is nothing to reveal, and isRevealed() stays false.
void SensitiveReadOnly::setRevealed(bool revealed)
{
    if (!m_button)
        return;
    m_revealed = revealed;
    refresh();
}

QString SensitiveReadOnly::shownText() const
{
    return m_text->text();
}

void SensitiveReadOnly::refresh()
{
    if (!m_button) {
        m_text->setText(u"—"_s);
        return;
    }
    // Revealed, the value appears with any outer blanks it was stored with; the masked form has
    // them trimmed.
    m_text->setText(m_revealed ? m_value : CrewRules::maskSensitiveValue(m_value, m_showLast));
    m_button->setSymbol(m_revealed ? u"eye.slash"_s : u"eye"_s);
    m_button->setToolTip(m_revealed ? u"Hide"_s : u"Reveal"_s);
}
