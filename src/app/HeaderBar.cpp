#include "app/HeaderBar.h"

#include "app/ShellStyle.h"
#include "app/SyncStatus.h"
#include "store/AppViewModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QTextDocumentFragment>

using namespace Qt::Literals::StringLiterals;
using ShellStyle::css;
using ShellStyle::white;

namespace {
QLabel *textLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setStyleSheet(u"color: %1; background: transparent;"_s.arg(css(color)));
    return label;
}

// A tooltip that shows `text` as typed, line by line (server messages may hold "<").
QString plainToolTip(const QString &text)
{
    return u"<p style='white-space:pre-wrap'>"_s + text.toHtmlEscaped() + u"</p>"_s;
}

QFont spaced(QFont font, qreal spacing)
{
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}
} // namespace

VesselSwitcherButton::VesselSwitcherButton(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"vesselSwitcher"_s);
    setCursor(Qt::PointingHandCursor);
    setToolTip(u"Click to switch between vessels in your fleet"_s);
    QColor outline = ShellStyle::accent();
    outline.setAlphaF(0.65f);
    setStyleSheet(u"QFrame#vesselSwitcher { background: %1; border: 1.2px solid %2; border-radius: 8px; }"_s.arg(
        css(white(0.10)), css(outline)));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(10);
    row->addWidget(ShellStyle::symbolLabel(u"helm"_s, 15, ShellStyle::accent(), this, QFont::Medium));
    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::RichText);
    m_text->setStyleSheet(u"background: transparent;"_s);
    row->addWidget(m_text);

    auto *badge = new QFrame(this);
    badge->setObjectName(u"switchBadge"_s);
    QColor badgeColor = ShellStyle::accent();
    badgeColor.setAlphaF(0.85f);
    badge->setStyleSheet(
        u"QFrame#switchBadge { background: %1; border-radius: 5px; border: none; }"_s.arg(css(badgeColor)));
    auto *badgeRow = new QHBoxLayout(badge);
    badgeRow->setContentsMargins(8, 4, 8, 4);
    badgeRow->setSpacing(4);
    badgeRow->addWidget(textLabel(u"Switch"_s, spaced(ShellStyle::font(11, QFont::DemiBold), 0.4), white(1), badge));
    badgeRow->addWidget(ShellStyle::symbolLabel(u"chevron.down"_s, 11, white(1), badge, QFont::Bold));
    row->addWidget(badge);
}

void VesselSwitcherButton::setVessel(const QString &name, const QString &registrationNumber)
{
    const auto run = [](const QString &text, int px, int weight, const QColor &color) {
        return u"<span style=\"font-family:'Inter'; font-size:%1px; font-weight:%2; color:%3;\">%4</span>"_s.arg(px)
            .arg(weight)
            .arg(css(color), text.toHtmlEscaped());
    };
    QString html = run(u"Viewing Vessel: "_s, 13, 500, white(0.70)) + run(name, 14, 700, white(1));
    if (!registrationNumber.isEmpty())
        html += run(u"  ·  "_s, 13, 500, white(0.35)).replace(u"  "_s, u"&nbsp;&nbsp;"_s)
            + run(registrationNumber, 13, 500, white(0.75));
    m_text->setText(html);
}

QString VesselSwitcherButton::text() const
{
    return QTextDocumentFragment::fromHtml(m_text->text()).toPlainText();
}

void VesselSwitcherButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

HeaderBar::HeaderBar(AppViewModel &store, SyncStatus &sync, QWidget *parent)
    : QWidget(parent), m_store(store), m_sync(sync)
{
    setObjectName(u"headerBar"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(18, 9, 18, 9);
    row->setSpacing(10);
    row->addWidget(ShellStyle::symbolLabel(u"helm"_s, 15, white(0.85), this, QFont::DemiBold));
    row->addWidget(textLabel(u"CORVANTA"_s, spaced(ShellStyle::font(11, QFont::Light), 7), white(0.55), this));
    row->addWidget(textLabel(u"Derod Idazava"_s, ShellStyle::font(13, QFont::Medium), white(0.90), this));
    row->addStretch(1);

    m_syncing = new QWidget(this);
    auto *syncingRow = new QHBoxLayout(m_syncing);
    syncingRow->setContentsMargins(0, 0, 0, 0);
    syncingRow->setSpacing(5);
    auto *spinner = new QProgressBar(m_syncing);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(20, 6);
    spinner->setStyleSheet(u"QProgressBar { background: %1; border: none; border-radius: 3px; }"
                           "QProgressBar::chunk { background: white; border-radius: 3px; }"_s.arg(css(white(0.2))));
    syncingRow->addWidget(spinner);
    syncingRow->addWidget(textLabel(u"Syncing…"_s, ShellStyle::font(11), white(0.50), m_syncing));
    row->addWidget(m_syncing);
    // Failures stand out in amber on the navy band; the time of the last good run stays beside them.
    const QColor warning = ShellStyle::rgb(1.0, 0.72, 0.35);
    m_failed = textLabel(u"Sync failed"_s, ShellStyle::font(11, QFont::DemiBold), warning, this);
    m_failed->setObjectName(u"syncFailed"_s);
    row->addWidget(m_failed);
    m_synced = textLabel(QString(), ShellStyle::font(10), white(0.35), this);
    row->addWidget(m_synced);
    m_notSaved = textLabel(u"Not saved"_s, ShellStyle::font(11, QFont::DemiBold), warning, this);
    m_notSaved->setObjectName(u"notSaved"_s);
    row->addWidget(m_notSaved);

    m_switcher = new VesselSwitcherButton(this);
    row->addWidget(m_switcher);
    connect(m_switcher, &VesselSwitcherButton::clicked, this, &HeaderBar::vesselSwitcherClicked);

    connect(&m_sync, &SyncStatus::changed, this, &HeaderBar::refreshSync);
    connect(&m_store, &AppViewModel::vesselsChanged, this, &HeaderBar::refreshVessel);
    connect(&m_store, &AppViewModel::selectedVesselIDChanged, this, &HeaderBar::refreshVessel);
    connect(&m_store, &AppViewModel::vesselProfilesChanged, this, &HeaderBar::refreshVessel);
    refreshSync();
    refreshVessel();
}

QString HeaderBar::syncStatusText() const
{
    QStringList parts;
    if (m_sync.isSyncing())
        parts.append(u"Syncing…"_s);
    for (const QLabel *label : {m_failed, m_synced, m_notSaved}) {
        if (!label->isHidden())
            parts.append(label->text());
    }
    return parts.join(u"  "_s);
}

void HeaderBar::refreshSync()
{
    const bool syncing = m_sync.isSyncing();
    m_syncing->setVisible(syncing);
    const std::optional<QString> error = m_sync.lastError();
    m_failed->setVisible(!syncing && error.has_value());
    m_failed->setToolTip(error ? plainToolTip(*error) : QString());
    const std::optional<QDateTime> last = m_sync.lastSyncDate();
    m_synced->setText(!syncing && last
            ? u"Synced "_s + QLocale().toString(last->toLocalTime().time(), QLocale::ShortFormat)
            : QString());
    m_synced->setVisible(!m_synced->text().isEmpty());
    const std::optional<QString> saveError = m_sync.saveError();
    m_notSaved->setVisible(saveError.has_value());
    m_notSaved->setToolTip(saveError ? plainToolTip(*saveError) : QString());
}

void HeaderBar::refreshVessel()
{
    const std::optional<Vessel> vessel = m_store.selectedVessel();
    m_switcher->setVisible(vessel.has_value());
    if (vessel)
        m_switcher->setVessel(vessel->name, m_store.vesselProfile(vessel->id).registrationNumber);
}

void HeaderBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient gradient(rect().topLeft(), rect().topRight());
    gradient.setColorAt(0, ShellStyle::rgb(0.06, 0.18, 0.38));
    gradient.setColorAt(1, ShellStyle::rgb(0.04, 0.12, 0.28));
    p.fillRect(rect(), gradient);
}
