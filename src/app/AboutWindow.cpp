#include "app/AboutWindow.h"

#include "app/ShellStyle.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
// The 110-point round emblem with the helm.
class Emblem : public QWidget {
public:
    explicit Emblem(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(110, 110);
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor(0, 0, 0, 89));
        shadow->setBlurRadius(24);
        shadow->setOffset(0, 6);
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(rect().topLeft(), rect().bottomRight());
        fill.setColorAt(0, ShellStyle::rgb(0.06, 0.16, 0.36));
        fill.setColorAt(1, ShellStyle::rgb(0.04, 0.10, 0.24));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(rect());
        const QString glyph = ShellStyle::symbolGlyph(u"helm"_s);
        if (glyph.isEmpty())
            return;
        QLinearGradient ink(rect().topLeft(), rect().bottomLeft());
        ink.setColorAt(0, ShellStyle::white(0.95));
        ink.setColorAt(1, ShellStyle::white(0.65));
        QFont f = ShellStyle::symbolFont(54);
        f.setWeight(QFont::Thin);
        p.setFont(f);
        p.setPen(QPen(QBrush(ink), 1));
        p.drawText(rect(), Qt::AlignCenter, glyph);
    }
};

QLabel *line(const QString &text, const QFont &font, qreal alpha, QWidget *parent, qreal spacing = 0)
{
    auto *label = new QLabel(text, parent);
    QFont f = font;
    if (spacing > 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    label->setFont(f);
    label->setAlignment(Qt::AlignHCenter);
    QColor color = label->palette().color(QPalette::WindowText);
    color.setAlphaF(float(alpha));
    label->setStyleSheet(u"color: %1;"_s.arg(ShellStyle::css(color)));
    return label;
}

QWidget *divider(QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(60, 0, 60, 0);
    auto *rule = new QFrame(holder);
    rule->setFixedHeight(1);
    rule->setStyleSheet(u"background: rgba(0,0,0,0.12); border: none;"_s);
    row->addWidget(rule);
    return holder;
}

QWidget *block(int spacing, QWidget *parent, std::initializer_list<QWidget *> items)
{
    auto *holder = new QWidget(parent);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    for (QWidget *item : items) {
        item->setParent(holder);
        column->addWidget(item);
    }
    return holder;
}
} // namespace

AboutWindow::AboutWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(u"aboutWindow"_s);
    setWindowTitle(u"About Corvanta"_s);
    setFixedSize(fixedWidth, fixedHeight);
    setAutoFillBackground(true);

    constexpr qreal secondary = 0.55;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(24);
    column->addStretch(1);
    auto *emblem = new Emblem(this);
    column->addWidget(emblem, 0, Qt::AlignHCenter);

    QLabel *version = line(u"Version 1.0"_s, ShellStyle::font(13), secondary, this);
    version->setContentsMargins(0, 4, 0, 0);
    column->addWidget(block(6, this,
        {line(u"Corvanta"_s, ShellStyle::font(32, QFont::Thin), 1.0, this, 4),
            line(u"Derod Idazava"_s, ShellStyle::font(16, QFont::Light), secondary, this, 2), version}));
    column->addWidget(divider(this));

    QLabel *details
        = line(u"Track maintenance, crew certifications, ISM compliance,\nvoyage planning, fuel bunkering, and more."_s,
            ShellStyle::font(12), secondary, this);
    column->addWidget(block(8, this,
        {line(u"Professional maintenance and management software for yachts"_s, ShellStyle::font(14, QFont::Medium),
             1.0, this),
            details}));
    column->addWidget(divider(this));
    column->addWidget(block(6, this,
        {line(u"Powered by Supabase Cloud Sync"_s, ShellStyle::font(11), secondary, this),
            line(u"Weather data by OpenWeatherMap"_s, ShellStyle::font(11), secondary, this),
            line(u"Tide data by NOAA Tides & Currents"_s, ShellStyle::font(11), secondary, this)}));
    column->addStretch(1);
    column->addWidget(line(u"© Corvanta. All rights reserved."_s, ShellStyle::font(10), secondary * 0.6, this));
}
