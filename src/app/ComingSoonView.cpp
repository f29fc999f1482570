#include "app/ComingSoonView.h"

#include "app/ShellStyle.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
QLabel *centred(QLabel *label)
{
    label->setAlignment(Qt::AlignHCenter);
    return label;
}
} // namespace

ComingSoonView::ComingSoonView(const QString &title, QWidget *parent) : QWidget(parent), m_title(title)
{
    setObjectName(u"comingSoon"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->addStretch(1);
    QLabel *hammer = ShellStyle::symbolLabel(u"hammer.fill"_s, 40, ShellStyle::secondary(this), this);
    hammer->setAlignment(Qt::AlignHCenter);
    layout->addWidget(hammer);
    auto *titleLabel = centred(new QLabel(title, this));
    titleLabel->setObjectName(u"comingSoonTitle"_s);
    titleLabel->setFont(ShellStyle::font(18, QFont::DemiBold));
    layout->addWidget(titleLabel);
    auto *soon = centred(new QLabel(u"Coming soon"_s, this));
    soon->setFont(ShellStyle::font(14));
    soon->setStyleSheet(u"color: %1;"_s.arg(ShellStyle::css(ShellStyle::secondary(this))));
    layout->addWidget(soon);
    layout->addStretch(1);
}

NoVesselView::NoVesselView(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"noVesselState"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->addStretch(1);
    QLabel *helm = ShellStyle::symbolLabel(u"helm"_s, 48, ShellStyle::secondary(this), this);
    helm->setAlignment(Qt::AlignHCenter);
    layout->addWidget(helm);
    auto *line = centred(new QLabel(u"Add your first vessel to get started"_s, this));
    line->setFont(ShellStyle::font(13));
    line->setStyleSheet(u"color: %1;"_s.arg(ShellStyle::css(ShellStyle::secondary(this))));
    layout->addWidget(line);
    auto *add = new QPushButton(u"Add vessel"_s, this);
    add->setObjectName(u"addVesselButton"_s);
    add->setFont(ShellStyle::font(13, QFont::Medium));
    add->setStyleSheet(
        u"QPushButton { background: %1; color: white; border: none; border-radius: 6px; padding: 6px 14px; }"
        "QPushButton:hover { background: %2; }"_s.arg(
            ShellStyle::css(ShellStyle::accent()), ShellStyle::css(ShellStyle::accent().darker(110))));
    layout->addWidget(add, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    connect(add, &QPushButton::clicked, this, &NoVesselView::addVesselRequested);
}
