/*
 * Stacks a fixed header above two switchable pages on a shared backdrop. The constructor leaves
 * both pages empty: the owner fills the form through form() and the other page through
 * setSuccessPage. That call has to come before doneButton() or successText() is used, as both
 * return null until then, and before showSuccess if the page is to have any content.
 */
#include "features/auth/DarkPasswordSheet.h"

#include "app/ui/Backdrop.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Spinner.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

// spacing sets only the gap between the header and the pages; the header keeps 10 between its own
// items and the form 14.
DarkPasswordSheet::DarkPasswordSheet(const QString &symbol, qreal symbolOpacity, const QString &title,
    const QString &subtitle, int spacing, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *backdrop = new ui::Backdrop(ColorRole::brandBackdropTop, ColorRole::brandBackdropBottom, Qt::Vertical, this);
    outer->addWidget(backdrop);
    auto *column = new QVBoxLayout(backdrop);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(spacing);

    auto *header = new QVBoxLayout;
    header->setSpacing(10);
    header->addWidget(new ui::SymbolLabel(symbol, 44, ui::Ink(ColorRole::onBrand).withAlpha(symbolOpacity), backdrop));
    auto *titleLabel = new ui::Label(title, Text::heroSmall, ColorRole::onBrand, backdrop);
    titleLabel->setAlignment(Qt::AlignCenter);
    header->addWidget(titleLabel);
    auto *line = new ui::Label(subtitle, Text::body, ColorRole::onBrandSecondary, backdrop);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    header->addWidget(line);
    column->addLayout(header);

    auto *pagesHost = new QWidget(backdrop);
    m_pages = new QStackedLayout(pagesHost);
    auto *formPage = new QWidget(pagesHost);
    auto *formHost = new QHBoxLayout(formPage);
    formHost->setContentsMargins(0, 0, 0, 0);
    auto *formBox = new QWidget(formPage);
    m_formBox = formBox;
    formBox->setFixedWidth(360);
    m_form = new QVBoxLayout(formBox);
    m_form->setContentsMargins(0, 0, 0, 0);
    m_form->setSpacing(14);
    // Aligned to the top centre, so the box keeps its own height and fixed width instead of being
    // stretched over the page.
    formHost->addWidget(formBox, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_pages->addWidget(formPage);
    m_successPage = new QWidget(pagesHost);
    m_pages->addWidget(m_successPage);
    // The stretch factor gives the pages the height left over by the header.
    column->addWidget(pagesHost, 1);
}

// Call it once per sheet: a widget holds a single layout, so Qt would not install a second one on
// m_successPage.
void DarkPasswordSheet::setSuccessPage(const QString &headline, const QString &text)
{
    auto *layout = new QVBoxLayout(m_successPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(new ui::SymbolLabel(u"checkmark.circle.fill"_s, 48, ui::Tint::green, m_successPage));
    m_headline = new ui::Label(headline, Text::sheetTitle, ColorRole::onBrand, m_successPage);
    m_headline->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_headline);
    m_successText = new ui::Label(text, Text::body, ColorRole::onBrandSecondary, m_successPage);
    m_successText->setObjectName(u"successText"_s);
    m_successText->setAlignment(Qt::AlignCenter);
    m_successText->setWordWrap(true);
    layout->addWidget(m_successText);
    auto *done = new ui::PillButton(u"Done"_s, ColorRole::accent, ui::Fill::solid, m_successPage);
    done->setTextStyle(Text::body.medium());
    done->setRadius(ui::Metrics::radiusControl);
    done->setPadding(14, 5);
    // No click handler is attached in this class; the owner connects one through doneButton().
    m_done = done;
    m_done->setObjectName(u"doneButton"_s);
    layout->addWidget(m_done, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

void DarkPasswordSheet::setFormWidth(int width)
{
    m_formBox->setFixedWidth(width);
}

void DarkPasswordSheet::showSuccess()
{
    m_pages->setCurrentWidget(m_successPage);
}

// Read from the stack itself, so there is no separate flag to keep in step with showSuccess.
bool DarkPasswordSheet::isShowingSuccess() const
{
    return m_pages->currentWidget() == m_successPage;
}
