#include "features/auth/DarkPasswordSheet.h"

#include "app/ShellStyle.h"
#include "features/auth/AuthStyle.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

DarkPasswordSheet::DarkPasswordSheet(const QString &symbol, qreal symbolOpacity, const QString &title,
    const QString &subtitle, int spacing, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *backdrop = new GradientBackground(AuthStyle::sheetTop(), AuthStyle::sheetBottom(), this);
    outer->addWidget(backdrop);
    auto *column = new QVBoxLayout(backdrop);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(spacing);

    auto *header = new QVBoxLayout;
    header->setSpacing(10);
    QLabel *icon = ShellStyle::symbolLabel(symbol, 44, ShellStyle::white(symbolOpacity), backdrop, QFont::Thin);
    icon->setAlignment(Qt::AlignCenter);
    header->addWidget(icon);
    QLabel *titleLabel = AuthStyle::label(title, 24, QFont::Light, Qt::white, backdrop);
    titleLabel->setAlignment(Qt::AlignCenter);
    header->addWidget(titleLabel);
    QLabel *line = AuthStyle::label(subtitle, 13, QFont::Normal, ShellStyle::white(symbolOpacity - 0.3), backdrop);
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
    formHost->addWidget(formBox, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_pages->addWidget(formPage);
    m_successPage = new QWidget(pagesHost);
    m_pages->addWidget(m_successPage);
    column->addWidget(pagesHost, 1);
}

void DarkPasswordSheet::setSuccessPage(const QString &headline, const QString &text)
{
    auto *layout = new QVBoxLayout(m_successPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    QLabel *check = ShellStyle::symbolLabel(u"checkmark.circle.fill"_s, 48, QColor(52, 199, 89), m_successPage);
    check->setAlignment(Qt::AlignCenter);
    layout->addWidget(check);
    m_headline = AuthStyle::label(headline, 18, QFont::Medium, Qt::white, m_successPage);
    m_headline->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_headline);
    m_successText = AuthStyle::label(text, 13, QFont::Normal, ShellStyle::white(0.6), m_successPage);
    m_successText->setObjectName(u"successText"_s);
    m_successText->setAlignment(Qt::AlignCenter);
    m_successText->setWordWrap(true);
    layout->addWidget(m_successText);
    m_done = AuthStyle::prominentButton(u"Done"_s, m_successPage);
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

bool DarkPasswordSheet::isShowingSuccess() const
{
    return m_pages->currentWidget() == m_successPage;
}
