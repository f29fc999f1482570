/*
 * Lays out a label with its controls, and wraps a single field in a Card that serves as its
 * border. A FormRow keeps its controls in an inner row; while that row ends in a spacer, new
 * controls go before it, and setControlsStretched(true) removes it so that the controls fill the
 * width. A FieldFrame sets the colours of its card, symbol and field together.
 */
#include "app/ui/FormRow.h"

#include "app/ui/Label.h"
#include "app/ui/Metrics.h"
#include "app/ui/Style.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ui {

FormRow::FormRow(const QString &label, QList<QWidget *> controls, QWidget *parent, LabelPlace place) : QWidget(parent)
{
    if (place == LabelPlace::leading)
        m_line = new QHBoxLayout(this);
    else
        m_line = new QVBoxLayout(this);
    m_line->setContentsMargins(0, 0, 0, 0);
    m_line->setSpacing(place == LabelPlace::leading ? Metrics::space : Metrics::spaceSmall);
    m_label = new Label(label, Text::subheadline, ColorRole::secondaryText, this);
    if (place == LabelPlace::leading) {
        m_label->setFixedWidth(110);
        m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_line->addWidget(m_label);
    m_controls = new QHBoxLayout;
    m_controls->setSpacing(Metrics::space);
    m_line->addLayout(m_controls, 1);
    // Takes the spare width, so the controls keep their own size next to the label.
    if (place == LabelPlace::leading)
        m_controls->addStretch(1);
    for (QWidget *control : controls)
        addControl(control);
}

void FormRow::addControl(QWidget *control)
{
    // The row becomes the control's parent, so the control is deleted with it.
    control->setParent(this);
    // With two controls and the spacer the count is 3, so a new control goes in at index 2; with
    // no spacer at the end it is appended.
    const int stretchAt = m_controls->count() > 0 && m_controls->itemAt(m_controls->count() - 1)->spacerItem()
        ? m_controls->count() - 1
        : m_controls->count();
    m_controls->insertWidget(stretchAt, control, m_stretched ? 1 : 0);
}

void FormRow::setLabelWidth(int width)
{
    m_label->setFixedWidth(width);
}

void FormRow::setControlSpacing(int spacing)
{
    m_controls->setSpacing(spacing);
}

void FormRow::setControlsStretched(bool stretched)
{
    m_stretched = stretched;
    for (int i = 0; i < m_controls->count(); ++i) {
        if (QWidget *w = m_controls->itemAt(i)->widget())
            m_controls->setStretchFactor(w, stretched ? 1 : 0);
    }
    // A spacer left at the end would compete with the controls for the width. takeAt gives up the
    // layout's ownership, hence the delete.
    if (stretched && m_controls->count() > 0) {
        QLayoutItem *last = m_controls->itemAt(m_controls->count() - 1);
        if (last->spacerItem())
            delete m_controls->takeAt(m_controls->count() - 1);
    }
}

FieldFrame::FieldFrame(const QString &symbol, QWidget *field, QWidget *parent) : Card(parent), m_field(field)
{
    setRadius(Metrics::radiusCard);
    setOutline(Ink(ColorRole::outline), Metrics::hairline);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(Metrics::space, Metrics::spaceSmall, Metrics::space, Metrics::spaceSmall);
    m_row->setSpacing(Metrics::spaceMedium);
    // With no symbol m_symbol stays null, which is why setOnBrand tests it.
    if (!symbol.isEmpty()) {
        m_symbol = new SymbolLabel(symbol, 14, ColorRole::secondaryText, this);
        m_symbol->setFixedWidth(20);
        m_row->addWidget(m_symbol);
    }
    field->setParent(this);
    // These two kinds would otherwise draw a border of their own inside the frame's.
    if (qobject_cast<QLineEdit *>(field) || qobject_cast<QComboBox *>(field))
        makePlain(field);
    m_row->addWidget(field, 1);
}

void FieldFrame::setOnBrand(bool onBrand)
{
    if (!onBrand) {
        setFill(ColorRole::surface);
        setOutline(Ink(ColorRole::outline), Metrics::hairline);
        if (m_symbol)
            m_symbol->setInk(ColorRole::secondaryText);
        return;
    }
    setFill(ColorRole::brandField);
    setOutline(Ink(ColorRole::brandFieldOutline), 1);
    if (m_symbol)
        m_symbol->setInk(ColorRole::onBrandPlaceholder);
    // The navy is the same in both appearances, so the field's colours are fixed.
    const Theme theme = Theme::light();
    // Starts from the field's own palette to keep the other roles. Line edits read Text, labels
    // WindowText and buttons ButtonText, so the colour is set for each.
    QPalette p = m_field->palette();
    p.setColor(QPalette::Text, theme.color(ColorRole::onBrand));
    p.setColor(QPalette::WindowText, theme.color(ColorRole::onBrand));
    p.setColor(QPalette::ButtonText, theme.color(ColorRole::onBrand));
    p.setColor(QPalette::PlaceholderText, theme.color(ColorRole::onBrandPlaceholder));
    m_field->setPalette(p);
}

void FieldFrame::setMargins(int horizontal, int vertical)
{
    m_row->setContentsMargins(horizontal, vertical, horizontal, vertical);
}

} // namespace ui
