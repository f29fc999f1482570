#include "app/AboutWindow.h"

#include "app/AppearanceScheme.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"

#include <QGraphicsDropShadowEffect>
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
        const ui::Theme theme = ui::Theme::of(this);
        QLinearGradient fill(rect().topLeft(), rect().bottomRight());
        fill.setColorAt(0, theme.color(ui::ColorRole::brandEmblemTop));
        fill.setColorAt(1, theme.color(ui::ColorRole::brandEmblemBottom));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(rect());
        const QString glyph = ui::symbolGlyph(u"helm"_s);
        if (glyph.isEmpty())
            return;
        // The helm in white that fades from 95 % at the top to 65 % at the bottom.
        QLinearGradient ink(rect().topLeft(), rect().bottomLeft());
        ink.setColorAt(0, ui::withAlpha(Qt::white, 0.95));
        ink.setColorAt(1, ui::withAlpha(Qt::white, 0.65));
        p.setFont(ui::symbolFont(54, QFont::Thin));
        p.setPen(QPen(QBrush(ink), 1));
        p.drawText(rect(), Qt::AlignCenter, glyph);
    }
};

ui::Label *line(const QString &text, const ui::TextStyle &style, ui::ColorRole ink, QWidget *parent)
{
    auto *label = new ui::Label(text, style, ink, parent);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

QWidget *divider(QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(60, 0, 60, 0);
    row->addWidget(new ui::Divider(holder));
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
    // The window keeps the desktop's look whatever the main window's appearance setting says.
    setPalette(ui::Theme::of(appearanceFor(AppearanceScheme::system)).palette());

    using ui::ColorRole;
    namespace Text = ui::Text;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(24);
    column->addStretch(1);
    auto *emblem = new Emblem(this);
    column->addWidget(emblem, 0, Qt::AlignHCenter);

    ui::Label *version = line(u"Version 1.0"_s, Text::body, ColorRole::secondaryText, this);
    version->setContentsMargins(0, 4, 0, 0);
    column->addWidget(block(6, this,
        {line(u"Corvanta"_s, Text::display.withWeight(QFont::Thin).spaced(4), ColorRole::text, this),
            line(u"Yacht Management"_s, Text::title3.light().spaced(2), ColorRole::secondaryText, this), version}));
    column->addWidget(divider(this));

    ui::Label *details
        = line(u"Track maintenance, crew certifications, ISM compliance,\nvoyage planning, fuel bunkering, and more."_s,
            Text::subheadline, ColorRole::secondaryText, this);
    column->addWidget(block(8, this,
        {line(u"Professional maintenance and management software for yachts"_s, Text::callout.medium(), ColorRole::text,
             this),
            details}));
    column->addWidget(divider(this));
    column->addWidget(block(6, this,
        {line(u"Powered by Supabase Cloud Sync"_s, Text::footnote, ColorRole::secondaryText, this),
            line(u"Weather data by OpenWeatherMap"_s, Text::footnote, ColorRole::secondaryText, this),
            line(u"Tide data by NOAA Tides & Currents"_s, Text::footnote, ColorRole::secondaryText, this)}));
    column->addStretch(1);
    column->addWidget(line(u"© Corvanta. All rights reserved."_s, Text::caption, ColorRole::secondaryText, this));
}
