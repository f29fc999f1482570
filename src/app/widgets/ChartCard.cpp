#include "app/widgets/ChartCard.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

ChartCard::ChartCard(const QString &title, QWidget *content, QWidget *parent) : QFrame(parent)
{
    setObjectName(u"chartCard"_s);
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    setStyleSheet(u"QFrame#chartCard { background: palette(window); border: 1px solid rgba(%1, %2, %3, 0.15);"
                  " border-radius: 10px; }"_s.arg(secondary.red())
                      .arg(secondary.green())
                      .arg(secondary.blue()));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(12);
    auto *t = new QLabel(title, this);
    QFont f = t->font();
    f.setPixelSize(13);
    f.setWeight(QFont::Medium);
    t->setFont(f);
    t->setStyleSheet(u"color: palette(placeholder-text);"_s);
    col->addWidget(t);
    if (content) {
        content->setParent(this);
        col->addWidget(content);
    }
}
