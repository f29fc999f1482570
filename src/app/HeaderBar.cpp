#include "app/HeaderBar.h"

#include "app/SyncStatus.h"
#include "app/ui/Label.h"
#include "app/ui/Spinner.h"
#include "app/ui/TextRuns.h"
#include "cloud/UserSentences.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

VesselSwitcherButton::VesselSwitcherButton(QWidget *parent) : ui::Card(parent)
{
    setObjectName(u"vesselSwitcher"_s);
    setCursor(Qt::PointingHandCursor);
    setToolTip(u"Click to switch between vessels in your fleet"_s);
    setFill(ui::Ink(ColorRole::onBrand).withAlpha(0.10));
    setOutline(ui::Ink(ColorRole::accent).withAlpha(0.65), 1.2);
    setRadius(ui::Metrics::radiusCard);
    auto *row = new QHBoxLayout(this);
    m_row = row;
    setCompact(false);
    row->setSpacing(10);
    row->addWidget(new ui::SymbolLabel(u"helm"_s, 15, ColorRole::accent, this));
    m_text = new ui::TextRuns(this);
    row->addWidget(m_text);

    auto *badge = new ui::Card(this);
    badge->setObjectName(u"switchBadge"_s);
    badge->setFill(ui::Ink(ColorRole::accent).withAlpha(0.85));
    badge->setOutline(std::nullopt);
    badge->setRadius(ui::Metrics::radiusBadge);
    auto *badgeRow = new QHBoxLayout(badge);
    badgeRow->setContentsMargins(8, 4, 8, 4);
    badgeRow->setSpacing(4);
    badgeRow->addWidget(new ui::Label(u"Switch"_s, Text::footnote.semibold().spaced(0.4), ColorRole::onAccent, badge));
    badgeRow->addWidget(new ui::SymbolLabel(u"chevron.down"_s, 11, ColorRole::onAccent, badge));
    row->addWidget(badge);
}

void VesselSwitcherButton::setVessel(const QString &name, const QString &registrationNumber)
{
    QList<ui::TextRuns::Run> runs {
        {u"Viewing Vessel: "_s, Text::body.medium(), ColorRole::onBrandSecondary},
        {name, Text::callout.bold(), ColorRole::onBrand},
    };
    if (!registrationNumber.isEmpty()) {
        runs.append({u"  ·  "_s, Text::body.medium(), ColorRole::onBrandTertiary});
        runs.append({registrationNumber, Text::body.medium(), ColorRole::onBrandSecondary});
    }
    m_text->setRuns(runs);
}

void VesselSwitcherButton::setCompact(bool compact)
{
    m_row->setContentsMargins(14, compact ? 4 : 8, 14, compact ? 4 : 8);
}

QString VesselSwitcherButton::text() const
{
    return m_text->text();
}

void VesselSwitcherButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    ui::Card::mouseReleaseEvent(event);
}

HeaderBar::HeaderBar(AppViewModel &store, SyncStatus &sync, QWidget *parent)
    : QWidget(parent), m_store(store), m_sync(sync)
{
    setObjectName(u"headerBar"_s);
    auto *row = new QHBoxLayout(this);
    m_row = row;
    row->setSpacing(10);
    row->addWidget(new ui::SymbolLabel(u"helm"_s, 15, ui::Ink(ColorRole::onBrand).withAlpha(0.85), this));
    row->addWidget(new ui::Label(u"CORVANTA"_s, Text::footnote.light().spaced(7), ColorRole::onBrandTertiary, this));
    row->addWidget(new ui::Label(u"Yacht Management"_s, Text::body.medium(), ColorRole::onBrand, this));
    row->addStretch(1);

    m_syncing = new QWidget(this);
    m_syncing->setObjectName(u"syncing"_s);
    auto *syncingRow = new QHBoxLayout(m_syncing);
    syncingRow->setContentsMargins(0, 0, 0, 0);
    syncingRow->setSpacing(5);
    // The standard indicator (20 points) at 60 %.
    syncingRow->addWidget(new ui::Spinner(12, ColorRole::onBrand, m_syncing));
    m_syncingText = new ui::Label(u"Syncing…"_s, Text::footnote, ColorRole::onBrandTertiary, m_syncing);
    m_syncingText->setObjectName(u"syncProgress"_s);
    syncingRow->addWidget(m_syncingText);
    row->addWidget(m_syncing);
    // Failures stand out in amber on the navy band; the time of the last good run stays beside them.
    m_failed = new ui::Label(u"Sync failed"_s, Text::footnote.semibold(), ui::Tint::statusAmber, this);
    m_failed->setObjectName(u"syncFailed"_s);
    row->addWidget(m_failed);
    m_synced = new ui::Label(QString(), Text::caption, ColorRole::onBrandTertiary, this);
    row->addWidget(m_synced);
    m_notSaved = new ui::Label(u"Not saved"_s, Text::footnote.semibold(), ui::Tint::statusAmber, this);
    m_notSaved->setObjectName(u"notSaved"_s);
    row->addWidget(m_notSaved);

    m_switcher = new VesselSwitcherButton(this);
    row->addWidget(m_switcher);
    setCompact(false);
    connect(m_switcher, &VesselSwitcherButton::clicked, this, &HeaderBar::vesselSwitcherClicked);

    connect(&m_sync, &SyncStatus::changed, this, &HeaderBar::refreshSync);
    connect(&m_store, &AppViewModel::vesselsChanged, this, &HeaderBar::refreshVessel);
    connect(&m_store, &AppViewModel::selectedVesselIDChanged, this, &HeaderBar::refreshVessel);
    connect(&m_store, &AppViewModel::vesselProfilesChanged, this, &HeaderBar::refreshVessel);
    refreshSync();
    refreshVessel();
}

void HeaderBar::setCompact(bool compact)
{
    m_row->setContentsMargins(18, compact ? 4 : 9, 18, compact ? 4 : 9);
    m_switcher->setCompact(compact);
}

QString HeaderBar::syncStatusText() const
{
    QStringList parts;
    if (m_sync.isSyncing())
        parts.append(m_syncingText->text());
    for (const QLabel *label : {m_failed, m_synced, m_notSaved}) {
        if (!label->isHidden())
            parts.append(label->text());
    }
    return parts.join(u"  "_s);
}

QString HeaderBar::syncingText(std::optional<SyncStatus::Rows> rows, const QLocale &locale)
{
    if (!rows)
        return u"Syncing…"_s;
    return u"Syncing… %1 of %2 records"_s.arg(LocaleFormat::number(double(rows->received), 0, locale),
        LocaleFormat::number(double(rows->wanted), 0, locale));
}

void HeaderBar::refreshSync()
{
    const bool syncing = m_sync.isSyncing();
    m_syncing->setVisible(syncing);
    m_syncingText->setText(syncingText(syncing ? m_sync.rows() : std::nullopt, QLocale()));
    const std::optional<QString> error = m_sync.lastError();
    const std::optional<QDateTime> last = m_sync.lastSyncDate();
    const QString lastTime = last ? syncTimeText(last->toLocalTime().time(), QLocale()) : QString();
    m_failed->setVisible(!syncing && error.has_value());
    // After a failed or refused push the header never reads "Synced": the last good run's time
    // moves into the failure's tooltip.
    m_failed->setToolTip(
        error ? ui::plainToolTip(last ? *error + u"\n"_s + UserSentences::lastSynced(lastTime) : *error) : QString());
    m_synced->setText(!syncing && last && !error ? u"Synced "_s + lastTime : QString());
    m_synced->setVisible(!m_synced->text().isEmpty());
    const std::optional<QString> saveError = m_sync.saveError();
    m_notSaved->setVisible(saveError.has_value());
    m_notSaved->setToolTip(saveError ? ui::plainToolTip(*saveError) : QString());
}

QString HeaderBar::syncTimeText(const QTime &time, const QLocale &locale)
{
    // The seconds field with the separator before it ("HH:mm:ss", "h.mm.ss a"), whatever the
    // locale spells it with.
    static const QRegularExpression seconds(u"[^a-zA-Z]?s+"_s);
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return locale.toString(time, format.trimmed());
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
    const ui::Theme theme = ui::Theme::of(this);
    QLinearGradient gradient(rect().topLeft(), rect().topRight());
    gradient.setColorAt(0, theme.color(ColorRole::brandHeaderLeading));
    gradient.setColorAt(1, theme.color(ColorRole::brandHeaderTrailing));
    p.fillRect(rect(), gradient);
}
