/*
 * Lays out a pill-shaped card holding a magnifying glass, a line edit and a clear button. The text
 * lives in the line edit alone: the button clears it, and the resulting textChanged hides the
 * button again.
 */
#include "app/ui/SearchField.h"

#include "app/ui/Label.h"
#include "app/ui/Metrics.h"
#include "app/ui/Style.h"
#include "app/ui/SymbolButton.h"

#include <QHBoxLayout>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace ui {

SearchField::SearchField(const QString &placeholder, QWidget *parent) : Card(parent)
{
    setFill(ColorRole::surface);
    setOutline(std::nullopt);
    setRadius(Metrics::radiusPill);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(Metrics::spaceMedium, Metrics::spaceSmall, Metrics::spaceMedium, Metrics::spaceSmall);
    row->setSpacing(Metrics::spaceSmall);
    row->addWidget(new SymbolLabel(u"magnifyingglass"_s, 12, ColorRole::secondaryText, this));
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(placeholder);
    ui::setTextStyle(m_field, Text::body);
    // The card is the visible face, so the edit drops its own frame. It must stay a direct child
    // of the card, because Style::focusRingTarget looks only at a plain field's parent when it
    // puts the ring around the card.
    makePlain(m_field);
    row->addWidget(m_field, 1);
    m_clear = new SymbolButton(u"xmark.circle.fill"_s, 13, ColorRole::secondaryText, this);
    m_clear->setToolTip(u"Clear"_s);
    m_clear->hide();
    row->addWidget(m_clear);
    connect(m_clear, &SymbolButton::clicked, m_field, &QLineEdit::clear);
    connect(m_field, &QLineEdit::textChanged, this,
        [this](const QString &text) { m_clear->setVisible(m_clearable && !text.isEmpty()); });
}

void SearchField::setClearable(bool clearable)
{
    // textChanged fires only on a change, so text already in the field needs the button updated
    // here.
    m_clearable = clearable;
    m_clear->setVisible(clearable && !m_field->text().isEmpty());
}

} // namespace ui
