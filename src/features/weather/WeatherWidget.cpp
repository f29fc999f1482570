/*
 * Shows the state of the weather and tide services as a card that is thrown away and built anew
 * whenever either service reports a change. What must outlive a card, namely the place draft, its
 * cursor position and the editing flag, sits in members that rebuild() reads back into the new
 * one. Clicks and typed text go to the services or to those members, followed by a rebuild where
 * the card must change at once. The station picker is a separate dialog that survives rebuilds;
 * its list is filled from the last results, and its list pointers are cleared when it is
 * destroyed. Coroutines check that the widget still exists before they touch it after a wait.
 */
#include "features/weather/WeatherWidget.h"

#include "app/ui/Backdrop.h"
#include "app/ui/Label.h"
#include "app/ui/Painting.h"
#include "app/ui/PillButton.h"
#include "app/ui/Spinner.h"
#include "app/ui/Theme.h"
#include "features/weather/TideCurveView.h"
#include "features/weather/WeatherService.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "platform/gui/Symbols.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace Text = ui::Text;

namespace {

// Channels run from 0 to 1, not 0 to 255: rgb(0.08, 0.38, 0.72) is about 20, 97, 184 in bytes.
QColor rgb(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}

ui::Ink white(double alpha)
{
    return ui::Ink(QColor(Qt::white)).withAlpha(alpha);
}

// The label is made without a parent; it gets one when the layout it is put in belongs to a
// widget, so a caller must add it to a layout.
ui::Label *whiteLabel(const QString &text, const ui::TextStyle &style, double alpha = 1.0)
{
    auto *label = new ui::Label(text, style, white(alpha));
    // QLabel's default format guesses rich text from the content. Descriptions and error messages
    // come from outside the widget, so they are shown literally, with a "<" left as a "<".
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The common look of the two buttons that name a choice, the place and the tide station. As with
// whiteLabel(), the parent comes from the layout.
ui::PillButton *chip(const QString &symbol, const QString &text, const QString &tooltip)
{
    auto *button = new ui::PillButton(text, white(0.8), ui::Fill::plain);
    button->setSymbol(symbol, 9);
    button->setTextStyle(Text::footnote.medium());
    button->setPadding(8, 3);
    button->setWash(0.12);
    button->setToolTip(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A time of day in the locale's short style, without seconds.
QString shortTime(const QTime &time)
{
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // Works on the format and not on the finished text: "h:mm:ss AP" becomes "h:mm AP", and a
    // format without that part stays as it is.
    format.remove(u":ss"_s);
    return locale.toString(time, format);
}

// Resolves "accent" and "gray" here and leaves other names to ui::tintNamed. Gray turns into a
// strong white so that the symbol stands out against the sky.
ui::Ink tintOf(const QString &name)
{
    if (name == u"accent"_s)
        return ui::ColorRole::accent;
    if (name == u"gray"_s)
        return white(0.85);
    return ui::tintNamed(name);
}

// A station of the picker: its label over "Station #<id>  ·  <state>", and a checkmark on the
// chosen station's row.
class StationRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // 46 is what paint() uses: 6 above and 6 below, 18 for the label, 1 between the lines and 15
    // for the second line. Change them together.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), 46};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const ui::Theme theme = ui::Theme::of(option.widget);
        // The view hands the same painter to row after row, so its state is put back at the end.
        painter->save();
        ui::paintRowWash(*painter, option);
        const QRectF row = QRectF(option.rect).adjusted(18, 6, -18, -6);
        // The room for the checkmark is kept on unchecked rows too, so text does not shift when
        // the choice moves. In a row 480 wide the content spans 18 to 462, text ends at 438 and
        // the mark starts at 446.
        const qreal right = row.right() - 24;
        ui::paintText(*painter, QRectF(row.left(), row.top(), right - row.left(), 18),
            index.data(WeatherWidget::stationLabelRole).toString(), Text::body.medium(),
            theme.color(ui::ColorRole::text));
        ui::paintText(*painter, QRectF(row.left(), row.top() + 19, right - row.left(), 15),
            u"Station #"_s + index.data(WeatherWidget::stationIDRole).toString() + u"  ·  "_s
                + index.data(WeatherWidget::stationStateRole).toString(),
            Text::footnote, theme.color(ui::ColorRole::secondaryText));
        if (index.data(WeatherWidget::currentStationRole).toBool())
            Symbols::paint(*painter, QRectF(row.right() - 16, row.center().y() - 8, 16, 16), u"checkmark.circle.fill"_s,
                theme.color(ui::ColorRole::accent));
        painter->restore();
    }
};

} // namespace

// Both services are held by reference and must outlive the widget. The layout has to exist before
// the first rebuild(), which puts the card into it.
WeatherWidget::WeatherWidget(WeatherService &weather, TideService &tides, QWidget *parent)
    : QWidget(parent), m_weather(weather), m_tides(tides)
{
    setObjectName(u"weatherWidget"_s);
    setMinimumHeight(170);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(&m_weather, &WeatherService::changed, this, &WeatherWidget::rebuild);
    connect(&m_tides, &TideService::changed, this, [this] {
        rebuild();
        // The checkmark follows the chosen station.
        if (m_stationList) {
            // Rewrites one role on the existing rows and does not refill the list, so the scroll
            // position stays where the user left it. With the picker gone the pointer is null and
            // this is skipped.
            for (int row = 0; row < m_stationList->count(); ++row) {
                QListWidgetItem *item = m_stationList->item(row);
                item->setData(currentStationRole, item->data(stationIDRole).toString() == m_tides.stationID());
            }
        }
    });
    rebuild();
}

WeatherWidget::WeatherWidget(UserDefaults &defaults, QWidget *parent)
    : WeatherWidget(WeatherService::shared(defaults), TideService::shared(defaults), parent)
{
}

// The two colours are the ends of the horizontal backdrop that rebuild() makes. Without a reading
// there is a dark pair of its own; a code that matches none of the groups gets the last pair.
std::pair<QColor, QColor> WeatherWidget::cardGradient(const std::optional<WeatherData> &weather, int hour)
{
    if (!weather)
        return {rgb(0.08, 0.14, 0.28), rgb(0.04, 0.10, 0.20)};
    // Two characters are enough: "01d" and "01n" both give "01", and day or night is decided by
    // the hour passed in, not by the rest of the icon name.
    const QString code = weather->icon.left(2);
    if (code == u"01"_s) {
        if (hour >= 6 && hour <= 19)
            return {rgb(0.08, 0.38, 0.72), rgb(0.14, 0.56, 0.88)};
        return {rgb(0.04, 0.04, 0.18), rgb(0.08, 0.08, 0.32)};
    }
    if (code == u"02"_s || code == u"03"_s)
        return {rgb(0.16, 0.36, 0.62), rgb(0.38, 0.54, 0.74)};
    if (code == u"04"_s)
        return {rgb(0.20, 0.22, 0.28), rgb(0.30, 0.32, 0.38)};
    if (code == u"09"_s || code == u"10"_s)
        return {rgb(0.14, 0.18, 0.28), rgb(0.24, 0.30, 0.44)};
    if (code == u"11"_s)
        return {rgb(0.08, 0.08, 0.20), rgb(0.22, 0.16, 0.34)};
    return {rgb(0.10, 0.24, 0.46), rgb(0.16, 0.38, 0.62)};
}

QString WeatherWidget::ageLabel(const WeatherData &weather, const QDateTime &now)
{
    // Integer division drops the started minute: 59 seconds give 0 and so "now", 119 seconds give
    // "1m".
    const qint64 minutes = weather.fetchedAt.secsTo(now) / 60;
    return minutes == 0 ? u"now"_s : QString::number(minutes) + u"m"_s;
}

QString WeatherWidget::beaufortWord(int force)
{
    static const QStringList names {u"Calm"_s, u"Light Air"_s, u"Light Breeze"_s, u"Gentle Breeze"_s,
        u"Moderate Breeze"_s, u"Fresh Breeze"_s, u"Strong Breeze"_s, u"Near Gale"_s, u"Gale"_s, u"Strong Gale"_s,
        u"Storm"_s, u"Violent Storm"_s, u"Hurricane"_s};
    // The clamp keeps the index inside the list of 13 names, so -1 reads as "Calm" and 14 as
    // "Hurricane". Forces 6 and 9 both shorten to "Strong"; the card prints the number beside the
    // word, which tells them apart.
    return names.at(std::clamp(force, 0, 12)).section(u' ', 0, 0);
}

// The id alone decides whether a station is set, so a leftover name without an id still gives "Set
// Station". "Miami, FL" becomes "Miami"; a name without a comma is shown whole.
QString WeatherWidget::stationChipText(const QString &stationID, const QString &stationName)
{
    if (stationID.isEmpty())
        return u"Set Station"_s;
    return stationName.section(u',', 0, 0);
}

void WeatherWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 14, 14);
    // The mask is made from the current size, so it must be renewed on each resize or the card
    // would be cut to its old outline. It clips the child widgets as well, which lets the card
    // fill the whole rectangle and still have round corners. A mask has no partial transparency,
    // hence the conversion to whole pixels.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

// Runs again whenever the widget is shown again, not just the first time. The test for held tides
// keeps such a return from fetching them once more.
void WeatherWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_weather.startWeatherAutoRefresh();
    if (!m_tides.stationID().isEmpty() && m_tides.tides().isEmpty())
        m_tides.fetchTides();
}

void WeatherWidget::openLocationEditor()
{
    m_locationDraft = m_weather.location();
    // The cursor starts behind the last character. Draft, cursor and flag must be set before
    // rebuild(), which fills the new field from them.
    m_draftCursor = int(m_locationDraft.size());
    m_editingLocation = true;
    rebuild();
}

void WeatherWidget::commitLocation(const QString &text)
{
    // As typed: the service decides what it can fetch (an empty place fetches nothing).
    m_editingLocation = false;
    // The editing flag is already down at this point, so a rebuild set off by the service during
    // this call shows the place chip and not the editor again.
    m_weather.setLocation(text);
    // Closes the editor at once, without relying on the service to report a change, and before the
    // fetch begins.
    rebuild();
    m_weather.fetchWeather();
}

// Fetches one after the other: the tides are asked for when the weather fetch has ended. The
// widget may be destroyed during that wait, in which case the guard is null and the tides are left
// alone.
QCoro::Task<> WeatherWidget::refreshBoth()
{
    QPointer<WeatherWidget> guard(this);
    WeatherService &weather = m_weather;
    TideService &tides = m_tides;
    co_await weather.fetchWeather();
    if (!guard)
        co_return;
    co_await tides.fetchTides();
}

QWidget *WeatherWidget::openStationPicker()
{
    // One picker at a time: a second call gives back the open one. The pointer turns null by
    // itself when the dialog is deleted, and the next call then builds a new one.
    if (m_picker)
        return m_picker;
    auto *dialog = new QDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"Select NOAA Tide Station"_s);
    dialog->resize(480, 520);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *title = new QHBoxLayout;
    title->setContentsMargins(18, 18, 18, 18);
    title->setSpacing(8);
    title->addWidget(new ui::SymbolLabel(u"water.waves"_s, 15, ui::ColorRole::accentText));
    title->addWidget(new ui::Label(u"Select NOAA Tide Station"_s, Text::headline));
    title->addStretch(1);
    auto *dismiss = new ui::PillButton(QString(), ui::ColorRole::secondaryText, ui::Fill::plain);
    dismiss->setSymbol(u"xmark.circle.fill"_s, 14);
    connect(dismiss, &QPushButton::clicked, dialog, &QDialog::reject);
    title->addWidget(dismiss);
    layout->addLayout(title);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(12, 8, 12, 8);
    searchRow->setSpacing(8);
    searchRow->addWidget(new ui::SymbolLabel(u"magnifyingglass"_s, 13, ui::ColorRole::secondaryText));
    auto *search = new QLineEdit(dialog);
    search->setObjectName(u"stationSearch"_s);
    search->setPlaceholderText(u"Search by city or state (e.g. Miami, FL)…"_s);
    search->setClearButtonEnabled(true);
    // Set before textChanged is connected further down, so restoring the old text starts no
    // search.
    search->setText(m_stationSearch); // the last search, until the user edits it
    searchRow->addWidget(search, 1);
    layout->addLayout(searchRow);
    m_stationCount = new ui::Label(QString(), Text::footnote, ui::ColorRole::secondaryText);
    m_stationCount->setObjectName(u"stationCount"_s);
    m_stationCount->setContentsMargins(18, 10, 18, 4);
    layout->addWidget(m_stationCount);
    m_stationList = new QListWidget(dialog);
    m_stationList->setObjectName(u"stationList"_s);
    m_stationList->setFrameShape(QFrame::NoFrame);
    // A view does not take ownership of its delegate, so the list is made its parent and deletes
    // it.
    m_stationList->setItemDelegate(new StationRowDelegate(m_stationList));
    layout->addWidget(m_stationList, 1);
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(18, 18, 18, 18);
    footer->addWidget(new ui::Label(u"Full list at "_s + m_tides.stationsPageURL(), Text::footnote, ui::ColorRole::secondaryText));
    footer->addStretch(1);
    auto *close = new QPushButton(u"Close"_s, dialog);
    connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    footer->addWidget(close);
    layout->addLayout(footer);
    connect(search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_stationSearch = text;
        loadStations(text);
    });
    // Id and label are read from the roles, so the layout of the display text does not matter
    // here. The choice goes to the service first and the dialog closes after it.
    connect(m_stationList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_tides.selectTideStation(item->data(stationIDRole).toString(), item->data(stationLabelRole).toString());
        if (m_picker)
            m_picker->accept();
    });
    // Both are plain pointers to widgets inside the dialog and would dangle once it is deleted. At
    // null, showStationResults() returns early and the tides handler skips its loop, so an answer
    // that arrives late does no harm to them.
    connect(dialog, &QObject::destroyed, this, [this] {
        m_stationList = nullptr;
        m_stationCount = nullptr;
    });
    m_picker = dialog;
    showStationResults(); // the previous list until the new load answers
    // Asks for the whole list even when the field shows an earlier search; that text filters again
    // once it is edited.
    loadStations(QString());
    // open() makes the dialog modal to its window but returns at once, so the caller gets the
    // dialog while it is on screen.
    dialog->open();
    return dialog;
}

// The text is taken by value because the coroutine outlives the signal that started it, and a
// reference to the signal's argument would dangle after the first wait.
QCoro::Task<> WeatherWidget::loadStations(QString text)
{
    QPointer<WeatherWidget> guard(this);
    TideService &tides = m_tides;
    const std::optional<QList<TideStation>> stations = co_await tides.fetchTideStations(text);
    // A search overtaken by a newer one leaves the list to the newer one's answer.
    if (!guard || !stations)
        co_return;
    // Kept even if the picker was closed during the wait; the next one opens with these results.
    m_stationResults = *stations;
    showStationResults();
}

void WeatherWidget::showStationResults()
{
    if (!m_stationList || !m_stationCount)
        return;
    m_stationList->clear();
    for (const TideStation &station : std::as_const(m_stationResults)) {
        // StationRowDelegate paints from the roles set below and not from this text, which carries
        // the same facts for whatever else reads the item.
        auto *item = new QListWidgetItem(station.label + u"\nStation #"_s + station.id + u"  ·  "_s + station.state);
        item->setData(stationIDRole, station.id);
        item->setData(stationLabelRole, station.label);
        item->setData(stationStateRole, station.state);
        // Right at the time of filling; a later change of station is carried over by the handler
        // in the constructor.
        item->setData(currentStationRole, station.id == m_tides.stationID());
        m_stationList->addItem(item);
    }
    m_stationCount->setText(
        LocaleFormat::counted(m_stationResults.size(), u"station") + u" — select the one closest to your vessel"_s);
}

void WeatherWidget::rebuild()
{
    // The old card may be the sender of the signal that asked for this (Return in the place
    // field): it goes once control is back in the event loop.
    if (m_card) {
        m_layout->removeWidget(m_card);
        // Leaving the layout does not hide a widget, and deleteLater() takes effect later. Without
        // this the old card would stay visible until then.
        m_card->hide();
        m_card->deleteLater();
    }
    // Everything sits on one row over the sky: the summary, the details and the tides. The text
    // is read against the sky, so it stays white in both appearances.
    const auto [from, to] = cardGradient(m_weather.weather(), Clock::now().toTimeZone(Clock::timeZone()).time().hour());
    auto *host = new ui::Backdrop(ui::Ink::fixed(from), ui::Ink::fixed(to), Qt::Horizontal, this);
    m_card = host;
    auto *row = new QHBoxLayout(host);
    row->setContentsMargins(18, 14, 18, 14);
    row->setSpacing(20);
    const auto &weather = m_weather.weather();

    auto *summary = new QVBoxLayout;
    summary->setSpacing(4);
    // A held reading comes before the loading state, so a refresh keeps the old figures on the
    // card. The spinner appears when there is nothing to show yet, and the crossed cloud when
    // nothing is loading either.
    if (weather) {
        auto *top = new QHBoxLayout;
        top->setSpacing(8);
        top->addWidget(new ui::SymbolLabel(weather->weatherSymbolName(), 30, tintOf(weather->weatherSymbolColor())));
        // The fraction is cut, not rounded: 71.9 shows as 71 and -3.7 as -3. Going through an
        // integer also turns -0.5 into "0" where a double could print "-0".
        auto *temp = whiteLabel(QString::number(qint64(std::trunc(weather->temp))) + u"°F"_s, Text::largeTitle);
        temp->setObjectName(u"temperature"_s);
        top->addWidget(temp);
        top->addStretch(1);
        summary->addLayout(top);
        summary->addWidget(whiteLabel(weather->description, Text::subheadline.medium(), 0.9));
        summary->addWidget(whiteLabel(
            u"Feels like "_s + QString::number(qint64(std::trunc(weather->feelsLike))) + u"°F"_s, Text::caption, 0.7));
    } else if (m_weather.isLoading()) {
        summary->addWidget(new ui::Spinner(22, white(0.8)), 0, Qt::AlignLeft);
    } else {
        summary->addWidget(new ui::SymbolLabel(u"icloud.slash"_s, 28, white(0.6)));
    }
    // A fetch that failed says why, also over the last reading of the same place.
    if (const std::optional<QString> &error = m_weather.errorMsg(); error && !m_weather.isLoading()) {
        auto *problem = whiteLabel(u"Weather unavailable: "_s + *error, Text::caption, 0.85);
        problem->setObjectName(u"weatherError"_s);
        problem->setWordWrap(true);
        summary->addWidget(problem);
    }
    if (m_editingLocation) {
        auto *editor = new QHBoxLayout;
        editor->setSpacing(6);
        auto *field = new QLineEdit(host);
        field->setObjectName(u"locationField"_s);
        field->setPlaceholderText(u"City, Country"_s);
        // The order matters. setText() moves the cursor to the end, so the position is restored
        // after it; and the signals are connected after both, or that move would overwrite
        // m_draftCursor. With the draft "Oslo" and cursor 2, the cursor goes to 4 and then back to
        // 2.
        field->setText(m_locationDraft);
        field->setCursorPosition(m_draftCursor);
        field->setFixedWidth(130);
        connect(field, &QLineEdit::textEdited, this, [this](const QString &text) { m_locationDraft = text; });
        connect(field, &QLineEdit::cursorPositionChanged, this, [this](int, int at) { m_draftCursor = at; });
        editor->addWidget(field);
        auto *go = new ui::PillButton(u"Go"_s, white(0.9), ui::Fill::plain);
        go->setWash(0.2);
        go->setPadding(7, 3);
        editor->addWidget(go);
        auto *cancel = new ui::PillButton(QString(), white(0.7), ui::Fill::plain);
        cancel->setSymbol(u"xmark"_s, 9);
        editor->addWidget(cancel);
        // Commits the draft, which follows the field edit by edit, so the button and the Return
        // key store the same text.
        connect(go, &QPushButton::clicked, this, [this] { commitLocation(m_locationDraft); });
        connect(field, &QLineEdit::returnPressed, this, [this] { commitLocation(m_locationDraft); });
        // The draft is left as it is: the next openLocationEditor() replaces it with the current
        // place.
        connect(cancel, &QPushButton::clicked, this, [this] {
            m_editingLocation = false;
            rebuild();
        });
        editor->addStretch(1);
        summary->addLayout(editor);
        // A redraw makes a new field, so it must take the focus again, or typing would break off
        // whenever a service reports a change.
        field->setFocus();
    } else {
        auto *place = chip(u"mappin"_s, m_weather.location(), u"Change weather location"_s);
        place->setObjectName(u"locationChip"_s);
        connect(place, &QPushButton::clicked, this, &WeatherWidget::openLocationEditor);
        summary->addWidget(place, 0, Qt::AlignLeft);
    }
    // The age is worked out as the card is built and stands still until the next rebuild. Without
    // a reading the button shows just its symbol.
    auto *refresh = new ui::PillButton(weather ? ageLabel(*weather, Clock::now()) : QString(), white(0.55), ui::Fill::plain);
    refresh->setSymbol(u"arrow.clockwise"_s, 11);
    refresh->setTextStyle(Text::caption2);
    refresh->setToolTip(u"Refresh weather and tides"_s);
    connect(refresh, &QPushButton::clicked, this, [this] { refreshBoth(); });
    summary->addWidget(refresh, 0, Qt::AlignLeft);
    summary->addStretch(1);
    // Stretch 3 against 4 each for details and tides. Without a reading there are no details, and
    // the two remaining columns share the width 3 to 4.
    row->addLayout(summary, 3);

    if (weather) {
        auto *details = new QGridLayout;
        details->setHorizontalSpacing(18);
        details->setVerticalSpacing(8);
        // Label, symbol, colour name and value of each cell, in reading order: two cells to a row.
        const QList<std::tuple<QString, QString, QString, QString>> cells {
            {u"Wind"_s, u"wind"_s, u"cyan"_s,
                QString::number(qint64(std::trunc(weather->windSpeed))) + u" mph "_s + weather->compassPoint()},
            {u"Beaufort"_s, u"water.waves"_s, u"blue"_s,
                u"B"_s + QString::number(weather->beaufortForce()) + u" · "_s + beaufortWord(weather->beaufortForce())},
            {u"Humidity"_s, u"humidity.fill"_s, u"teal"_s, QString::number(weather->humidity) + u"%"_s},
            {u"Visibility"_s, u"eye.fill"_s, u"white"_s, LocaleFormat::number(weather->visibility, 0) + u" mi"_s},
            {u"Sunrise"_s, u"sunrise.fill"_s, u"yellow"_s,
                shortTime(weather->sunrise.toTimeZone(Clock::timeZone()).time())},
            {u"Sunset"_s, u"sunset.fill"_s, u"orange"_s,
                shortTime(weather->sunset.toTimeZone(Clock::timeZone()).time())}};
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const auto &[label, symbol, colour, value] = cells[i];
            auto *cell = new QHBoxLayout;
            cell->setSpacing(6);
            // "white" is settled here because tintOf() has no case of its own for it.
            cell->addWidget(new ui::SymbolLabel(symbol, 12, colour == u"white"_s ? white(0.9) : tintOf(colour)));
            auto *texts = new QVBoxLayout;
            texts->setSpacing(0);
            texts->addWidget(whiteLabel(label.toUpper(), Text::caption2.semibold(), 0.6));
            auto *text = whiteLabel(value, Text::subheadline.semibold());
            // The label completes the object name, as in "detailWind", so renaming a label renames
            // the widget too.
            text->setObjectName(u"detail"_s + label);
            texts->addWidget(text);
            cell->addLayout(texts);
            cell->addStretch(1);
            // Index 3, Visibility, lands in row 1, column 1.
            details->addLayout(cell, int(i / 2), int(i % 2));
        }
        row->addLayout(details, 4);
    }

    auto *tides = new QVBoxLayout;
    tides->setSpacing(6);
    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new ui::SymbolLabel(u"water.waves"_s, 11, white(0.75)));
    header->addWidget(whiteLabel(u"TIDES"_s, Text::caption.bold().spaced(2), 0.75));
    header->addStretch(1);
    auto *station = chip(u"mappin"_s, stationChipText(m_tides.stationID(), m_tides.stationName()), u"Change tide station"_s);
    station->setObjectName(u"stationChip"_s);
    connect(station, &QPushButton::clicked, this, [this] { openStationPicker(); });
    header->addWidget(station);
    tides->addLayout(header);
    // The order of the tests decides the message: no station, then loading, then nothing held.
    // Unlike the weather, held tides give way to the spinner during a fetch.
    if (m_tides.stationID().isEmpty()) {
        tides->addWidget(whiteLabel(u"Select a NOAA station to see tides"_s, Text::footnote, 0.65));
    } else if (m_tides.isLoading()) {
        tides->addWidget(new ui::Spinner(18, white(0.8)), 0, Qt::AlignLeft);
    } else if (m_tides.tides().isEmpty()) {
        tides->addWidget(whiteLabel(u"No tide data"_s, Text::footnote, 0.65));
    } else {
        auto *curve = new TideCurveView(m_tides.tides());
        curve->setObjectName(u"tideCurve"_s);
        tides->addWidget(curve);
        tides->addSpacing(6);
        // The axis gets the same list as the curve above it, so both cover the same tides.
        tides->addWidget(new TideTimeAxisView(m_tides.tides()));
    }
    tides->addStretch(1);
    row->addLayout(tides, 4);
    m_layout->addWidget(host);
    update();
}
