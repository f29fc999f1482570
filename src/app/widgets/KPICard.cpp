#include "app/widgets/KPICard.h"

#include "platform/gui/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

KPICard::KPICard(const QString &label, const QString &value, const QString &icon, QWidget *parent) : QFrame(parent)
{
    setObjectName(u"kpiCard"_s);
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    setStyleSheet(u"QFrame#kpiCard { background: rgba(%1, %2, %3, 0.07); border-radius: 10px; }"_s.arg(secondary.red())
                      .arg(secondary.green())
                      .arg(secondary.blue()));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    auto *symbol = new QLabel(this);
    symbol->setPixmap(Symbols::pixmap(icon, 20, QColor(0, 122, 255), devicePixelRatioF()));
    symbol->setFixedWidth(32);
    symbol->setAlignment(Qt::AlignCenter);
    row->addWidget(symbol);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *l = new QLabel(label, this);
    QFont lf = l->font();
    lf.setPixelSize(10);
    lf.setWeight(QFont::Medium);
    l->setFont(lf);
    l->setStyleSheet(u"color: palette(placeholder-text);"_s);
    auto *v = new QLabel(value, this);
    QFont vf = v->font();
    vf.setPixelSize(16);
    vf.setWeight(QFont::Medium);
    v->setFont(vf);
    texts->addWidget(l);
    texts->addWidget(v);
    row->addLayout(texts);
    row->addStretch();
}
