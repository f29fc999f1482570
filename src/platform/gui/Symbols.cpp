/*
 * Symbols are drawn as characters of an icon font: a name is looked up in a fixed table, and the
 * code point found is painted as text in the wanted colour. When the name is unknown or the font
 * cannot be loaded, a rounded frame with the name's first letter is drawn instead, so a symbol
 * still leaves a visible mark. Pixmaps and icons go through the same painting routine. The lookup
 * index, the font family and the set of names already warned about are built up on use and kept
 * for the life of the process.
 */
#include "platform/gui/Symbols.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <cmath>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace {

// Both warnings here go through this category, so logging rules can filter them by its name.
Q_LOGGING_CATEGORY(lcSymbols, "corvanta.symbols")

struct SymbolGlyph {
    // The key callers pass. It is matched exactly, including case and dots, so "bell" and
    // "bell.fill" are separate entries. Several names may share one code point.
    const char *name;
    char32_t codepoint; // Material Design Icons 1.6 code point
};

// Symbol name -> glyph. The comment names the icon the code point stands for.
constexpr SymbolGlyph glyphs[] = {
    {"allergens", 0xF5F3}, // food-off
    {"anchor", 0xF031}, // anchor
    {"antenna.radiowaves.left.and.right", 0xF43B}, // radio-tower
    {"antenna.radiowaves.left.and.right.circle.fill", 0xF43B}, // radio-tower
    {"app.badge.fill", 0xF09E}, // bell-ring
    {"archivebox", 0xF03C}, // archive
    {"arrow.clockwise", 0xF450}, // refresh
    {"arrow.clockwise.circle", 0xF450}, // refresh
    {"arrow.clockwise.circle.fill", 0xF450}, // refresh
    {"arrow.counterclockwise", 0xF54C}, // undo
    {"arrow.counterclockwise.circle.fill", 0xF54C}, // undo
    {"arrow.down", 0xF045}, // arrow-down
    {"arrow.down.arrow.up", 0xF4E2}, // swap-vertical
    {"arrow.down.circle", 0xF048}, // arrow-down-bold-circle-outline
    {"arrow.down.to.line", 0xF1DA}, // download
    {"arrow.left.arrow.right", 0xF4E1}, // swap-horizontal
    {"arrow.right", 0xF054}, // arrow-right
    {"arrow.right.circle.fill", 0xF056}, // arrow-right-bold-circle
    {"arrow.triangle.2.circlepath", 0xF4E6}, // sync
    {"arrow.triangle.branch", 0xF62C}, // source-branch
    {"arrow.up", 0xF05D}, // arrow-up
    {"arrow.up.and.down", 0xF4E2}, // swap-vertical
    {"arrow.up.and.down.and.arrow.left.and.right", 0xF041}, // arrow-all
    {"arrow.up.and.down.circle.fill", 0xF4E2}, // swap-vertical
    {"arrow.up.arrow.down", 0xF4E2}, // swap-vertical
    {"arrow.up.arrow.down.circle", 0xF4E2}, // swap-vertical
    {"arrow.up.circle", 0xF060}, // arrow-up-bold-circle-outline
    {"arrow.up.circle.fill", 0xF05F}, // arrow-up-bold-circle
    {"arrow.up.doc.fill", 0xF21D}, // file-export
    {"arrow.up.left.and.arrow.down.right", 0xF616}, // arrow-expand
    {"arrow.up.right.square", 0xF3CC}, // open-in-new
    {"basket.fill", 0xF076}, // basket
    {"bell", 0xF09C}, // bell-outline
    {"bell.fill", 0xF09A}, // bell
    {"bell.slash.fill", 0xF09B}, // bell-off
    {"binoculars.fill", 0xF0A5}, // binoculars
    {"birthday.cake.fill", 0xF0EB}, // cake-variant
    {"bolt.circle.fill", 0xF241}, // flash
    {"bolt.fill", 0xF241}, // flash
    {"book.closed", 0xF0BA}, // book
    {"book.closed.fill", 0xF0BA}, // book
    {"book.pages", 0xF5DA}, // book-open-page-variant
    {"book.pages.fill", 0xF5DA}, // book-open-page-variant
    {"books.vertical", 0xF0BB}, // book-multiple
    {"books.vertical.fill", 0xF0BB}, // book-multiple
    {"briefcase", 0xF0D6}, // briefcase
    {"bubble.left.and.bubble.right.fill", 0xF28C}, // forum
    {"building.2.fill", 0xF1D7}, // domain
    {"cable.connector", 0xF201}, // ethernet-cable
    {"calendar", 0xF0ED}, // calendar
    {"calendar.badge.clock", 0xF0F0}, // calendar-clock
    {"calendar.badge.plus", 0xF0F3}, // calendar-plus
    {"calendar.day.timeline.left", 0xF0F5}, // calendar-text
    {"cart.fill", 0xF110}, // cart
    {"chart.bar", 0xF128}, // chart-bar
    {"chart.bar.doc.horizontal.fill", 0xF215}, // file-chart
    {"chart.bar.fill", 0xF128}, // chart-bar
    {"chart.bar.xaxis", 0xF128}, // chart-bar
    {"chart.pie", 0xF12B}, // chart-pie
    {"checklist", 0xF14C}, // clipboard-check
    {"checkmark", 0xF12C}, // check
    {"checkmark.circle", 0xF5E1}, // check-circle-outline
    {"checkmark.circle.fill", 0xF5E0}, // check-circle
    {"checkmark.seal", 0xF47A}, // seal
    {"checkmark.seal.fill", 0xF47A}, // seal
    {"checkmark.shield", 0xF499}, // shield-outline
    {"checkmark.shield.fill", 0xF565}, // verified
    {"checkmark.square", 0xF135}, // checkbox-marked-outline
    {"checkmark.square.fill", 0xF132}, // checkbox-marked
    {"chevron.down", 0xF140}, // chevron-down
    {"chevron.down.circle", 0xF140}, // chevron-down
    {"chevron.left", 0xF141}, // chevron-left
    {"chevron.left.circle.fill", 0xF141}, // chevron-left
    {"chevron.right", 0xF142}, // chevron-right
    {"chevron.right.circle.fill", 0xF142}, // chevron-right
    {"chevron.up", 0xF143}, // chevron-up
    {"chevron.up.chevron.down", 0xF54F}, // unfold-more
    {"circle", 0xF130}, // checkbox-blank-circle-outline
    {"circle.fill", 0xF12F}, // checkbox-blank-circle
    {"clock", 0xF150}, // clock
    {"clock.arrow.2.circlepath", 0xF2DA}, // history
    {"clock.arrow.circlepath", 0xF2DA}, // history
    {"clock.badge.exclamationmark", 0xF5CE}, // clock-alert
    {"clock.badge.exclamationmark.fill", 0xF5CE}, // clock-alert
    {"clock.badge.fill", 0xF150}, // clock
    {"clock.fill", 0xF150}, // clock
    {"cloud.bolt.rain.fill", 0xF593}, // weather-lightning
    {"cloud.drizzle.fill", 0xF597}, // weather-rainy
    {"cloud.fill", 0xF590}, // weather-cloudy
    {"cloud.fog.fill", 0xF591}, // weather-fog
    {"cloud.rain.fill", 0xF596}, // weather-pouring
    {"cloud.sun", 0xF595}, // weather-partlycloudy
    {"cloud.sun.fill", 0xF595}, // weather-partlycloudy
    {"cpu", 0xF61A}, // chip
    {"cpu.fill", 0xF61A}, // chip
    {"creditcard", 0xF19B}, // credit-card
    {"creditcard.fill", 0xF19B}, // credit-card
    {"cross.case.fill", 0xF2E0}, // hospital
    {"cross.circle.fill", 0xF2E0}, // hospital
    {"crown.fill", 0xF1A5}, // crown
    {"cup.and.saucer.fill", 0xF176}, // coffee
    {"doc.badge.checkmark", 0xF216}, // file-check
    {"doc.badge.plus", 0xF21A}, // file-document-box
    {"doc.fill", 0xF219}, // file-document
    {"doc.on.doc", 0xF18F}, // content-copy
    {"doc.richtext", 0xF21A}, // file-document-box
    {"doc.richtext.fill", 0xF21A}, // file-document-box
    {"doc.text", 0xF219}, // file-document
    {"doc.text.below.ecg", 0xF215}, // file-chart
    {"doc.text.fill", 0xF219}, // file-document
    {"doc.text.image", 0xF21F}, // file-image
    {"doc.text.magnifyingglass", 0xF21E}, // file-find
    {"doc.viewfinder", 0xF21E}, // file-find
    {"dollarsign.circle", 0xF1B3}, // currency-usd
    {"dollarsign.circle.fill", 0xF1B3}, // currency-usd
    {"dot.radiowaves.left.and.right", 0xF002}, // access-point
    {"drop.fill", 0xF58C}, // water
    {"drop.triangle", 0xF58D}, // water-off
    {"drop.triangle.fill", 0xF58D}, // water-off
    {"engine.combustion", 0xF1FA}, // engine
    {"engine.combustion.fill", 0xF1FA}, // engine
    {"envelope", 0xF1F0}, // email-outline
    {"envelope.badge", 0xF1EE}, // email
    {"envelope.badge.person.crop", 0xF1F1}, // email-secure
    {"envelope.fill", 0xF1EE}, // email
    {"exclamationmark.circle", 0xF5D6}, // alert-circle-outline
    {"exclamationmark.circle.fill", 0xF028}, // alert-circle
    {"exclamationmark.shield.fill", 0xF498}, // shield
    {"exclamationmark.triangle", 0xF02A}, // alert-outline
    {"exclamationmark.triangle.fill", 0xF026}, // alert
    {"eye", 0xF208}, // eye
    {"eye.fill", 0xF208}, // eye
    {"eye.slash", 0xF209}, // eye-off
    {"ferry", 0xF213}, // ferry
    {"ferry.fill", 0xF213}, // ferry
    {"figure.open.water.swim", 0xF4E3}, // swim
    {"figure.pool.swim", 0xF606}, // pool
    {"figure.walk", 0xF583}, // walk
    {"flag", 0xF23D}, // flag-outline
    {"flag.fill", 0xF23B}, // flag
    {"flame.circle.fill", 0xF238}, // fire
    {"flame.fill", 0xF238}, // fire
    {"flask", 0xF093}, // flask
    {"folder", 0xF256}, // folder-outline
    {"folder.badge.plus", 0xF257}, // folder-plus
    {"folder.fill", 0xF24B}, // folder
    {"folder.fill.badge.person.crop", 0xF24C}, // folder-account
    {"fork.knife", 0xF5F2}, // food-fork-drink
    {"fork.knife.circle.fill", 0xF5F2}, // food-fork-drink
    {"fuelpump", 0xF298}, // gas-station
    {"fuelpump.fill", 0xF298}, // gas-station
    {"fuelpump.slash", 0xF298}, // gas-station
    {"gauge.with.needle", 0xF4C5}, // speedometer
    {"gearshape.fill", 0xF493}, // settings
    {"gift.fill", 0xF2A1}, // gift
    {"globe", 0xF1E7}, // earth
    {"globe.americas.fill", 0xF1E7}, // earth
    {"hammer.fill", 0xF5B7}, // wrench
    {"hand.thumbsup.fill", 0xF513}, // thumb-up
    {"heart.text.square.fill", 0xF5F6}, // heart-pulse
    {"helm", 0xF4D4}, // steering
    {"house", 0xF2DC}, // home
    {"house.fill", 0xF2DC}, // home
    {"humidity.fill", 0xF58E}, // water-percent
    {"icloud.slash", 0xF164}, // cloud-outline-off
    {"info.circle", 0xF2FD}, // information-outline
    {"iphone", 0xF11C}, // cellphone
    {"key.fill", 0xF306}, // key
    {"largecircle.fill.circle", 0xF43E}, // radiobox-marked
    {"leaf.circle.fill", 0xF32A}, // leaf
    {"leaf.fill", 0xF32A}, // leaf
    {"lifepreserver", 0xF43D}, // radiobox-blank
    {"line.3.horizontal.decrease.circle", 0xF236}, // filter-variant
    {"link", 0xF337}, // link
    {"list.bullet", 0xF279}, // format-list-bulleted
    {"list.bullet.circle.fill", 0xF279}, // format-list-bulleted
    {"list.bullet.clipboard", 0xF14E}, // clipboard-text
    {"list.bullet.clipboard.fill", 0xF14E}, // clipboard-text
    {"list.bullet.rectangle", 0xF572}, // view-list
    {"list.bullet.rectangle.portrait", 0xF14E}, // clipboard-text
    {"list.clipboard.fill", 0xF14E}, // clipboard-text
    {"location.north.fill", 0xF390}, // navigation
    {"lock", 0xF33E}, // lock
    {"lock.fill", 0xF33E}, // lock
    {"lock.rotation", 0xF340}, // lock-open-outline
    {"lock.shield.fill", 0xF483}, // security
    {"magnifyingglass", 0xF349}, // magnify
    {"magnifyingglass.circle.fill", 0xF349}, // magnify
    {"map", 0xF34D}, // map
    {"map.fill", 0xF34D}, // map
    {"mappin", 0xF34E}, // map-marker
    {"mappin.and.ellipse", 0xF352}, // map-marker-radius
    {"mappin.circle", 0xF34F}, // map-marker-circle
    {"mappin.circle.fill", 0xF34F}, // map-marker-circle
    {"megaphone.fill", 0xF0E6}, // bullhorn
    {"minus.circle", 0xF377}, // minus-circle-outline
    {"minus.circle.fill", 0xF376}, // minus-circle
    {"minus.magnifyingglass", 0xF34A}, // magnify-minus
    {"note.text", 0xF39E}, // note-text
    {"note.text.badge.plus", 0xF39C}, // note-plus
    {"number.circle.fill", 0xF423}, // pound
    {"paintbrush.fill", 0xF0E3}, // brush
    {"paperclip", 0xF3E2}, // paperclip
    {"pencil", 0xF3EB}, // pencil
    {"pencil.circle", 0xF3EB}, // pencil
    {"pencil.circle.fill", 0xF3EB}, // pencil
    {"person", 0xF004}, // account
    {"person.2", 0xF00F}, // account-multiple-outline
    {"person.2.badge.gearshape", 0xF630}, // account-settings
    {"person.2.fill", 0xF00E}, // account-multiple
    {"person.3.fill", 0xF00E}, // account-multiple
    {"person.3.sequence", 0xF00E}, // account-multiple
    {"person.3.sequence.fill", 0xF00E}, // account-multiple
    {"person.badge.key.fill", 0xF00B}, // account-key
    {"person.badge.plus", 0xF014}, // account-plus
    {"person.badge.shield.checkmark", 0xF008}, // account-check
    {"person.circle", 0xF009}, // account-circle
    {"person.circle.fill", 0xF009}, // account-circle
    {"person.crop.circle", 0xF009}, // account-circle
    {"person.crop.circle.badge.checkmark", 0xF008}, // account-check
    {"person.crop.circle.badge.exclamationmark", 0xF005}, // account-alert
    {"person.crop.circle.badge.pencil", 0xF631}, // account-settings-variant
    {"person.crop.circle.badge.plus", 0xF014}, // account-plus
    {"person.crop.circle.badge.xmark.fill", 0xF015}, // account-remove
    {"person.crop.circle.fill", 0xF009}, // account-circle
    {"person.crop.circle.fill.badge.checkmark", 0xF008}, // account-check
    {"person.crop.rectangle", 0xF006}, // account-box
    {"person.crop.square", 0xF006}, // account-box
    {"person.fill", 0xF004}, // account
    {"person.fill.checkmark", 0xF008}, // account-check
    {"person.fill.questionmark", 0xF64C}, // human-handsup
    {"person.text.rectangle", 0xF5D2}, // account-card-details
    {"person.text.rectangle.fill", 0xF5D2}, // account-card-details
    {"phone", 0xF3F2}, // phone
    {"phone.fill", 0xF3F2}, // phone
    {"photo", 0xF2E9}, // image
    {"photo.badge.plus", 0xF2EF}, // image-filter
    {"photo.fill", 0xF2E9}, // image
    {"photo.on.rectangle.angled", 0xF2F9}, // image-multiple
    {"photo.stack", 0xF2F9}, // image-multiple
    {"pin.fill", 0xF403}, // pin
    {"pin.slash", 0xF404}, // pin-off
    {"play.tv", 0xF502}, // television
    {"play.tv.fill", 0xF502}, // television
    {"plus", 0xF415}, // plus
    {"plus.circle", 0xF419}, // plus-circle-outline
    {"plus.circle.fill", 0xF417}, // plus-circle
    {"plus.magnifyingglass", 0xF34B}, // magnify-plus
    {"point.topleft.down.curvedto.point.bottomright.up", 0xF559}, // vector-curve
    {"printer.fill", 0xF42A}, // printer
    {"puzzlepiece.extension", 0xF431}, // puzzle
    {"questionmark.circle", 0xF625}, // help-circle-outline
    {"radio.fill", 0xF439}, // radio
    {"rectangle.3.group", 0xF56E}, // view-dashboard
    {"rectangle.on.rectangle", 0xF191}, // content-duplicate
    {"rectangle.stack", 0xF328}, // layers
    {"rosette", 0xF47A}, // seal
    {"ruler", 0xF46D}, // ruler
    {"safari", 0xF18B}, // compass
    {"sailboat", 0xF031}, // anchor
    {"sailboat.fill", 0xF031}, // anchor
    {"satellite", 0xF471}, // satellite-variant
    {"scissors", 0xF190}, // content-cut
    {"seal.fill", 0xF47A}, // seal
    {"shield.checkered", 0xF483}, // security
    {"shield.fill", 0xF498}, // shield
    {"shield.lefthalf.filled", 0xF483}, // security
    {"shield.slash", 0xF499}, // shield-outline
    {"shippingbox", 0xF3D6}, // package-variant
    {"shippingbox.fill", 0xF3D7}, // package-variant-closed
    {"signature", 0xF3EA}, // pen
    {"slider.horizontal.3", 0xF62E}, // tune
    {"smoke.fill", 0xF4B4}, // smoking
    {"snowflake", 0xF598}, // weather-snowy
    {"sofa.fill", 0xF4B9}, // sofa
    {"sos.circle.fill", 0xF029}, // alert-octagon
    {"sparkles", 0xF068}, // auto-fix
    {"square", 0xF131}, // checkbox-blank-outline
    {"square.and.arrow.down", 0xF1DA}, // download
    {"square.and.arrow.up", 0xF207}, // export
    {"square.grid.2x2", 0xF570}, // view-grid
    {"square.grid.2x2.fill", 0xF570}, // view-grid
    {"star", 0xF4D2}, // star-outline
    {"star.circle", 0xF4CF}, // star-circle
    {"star.circle.fill", 0xF4CF}, // star-circle
    {"star.fill", 0xF4CE}, // star
    {"sun.max.fill", 0xF599}, // weather-sunny
    {"sunrise.fill", 0xF59C}, // weather-sunset-up
    {"sunset.fill", 0xF59B}, // weather-sunset-down
    {"tablecells", 0xF4EB}, // table
    {"tablecells.fill", 0xF4EB}, // table
    {"tag", 0xF4FC}, // tag-outline
    {"tag.fill", 0xF4F9}, // tag
    {"textformat", 0xF284}, // format-text
    {"thermometer.medium", 0xF50F}, // thermometer
    {"trash", 0xF1C0}, // delete
    {"trash.circle", 0xF1C0}, // delete
    {"trash.fill", 0xF1C0}, // delete
    {"tray", 0xF2FB}, // inbox
    {"tray.and.arrow.down.fill", 0xF1DA}, // download
    {"tray.and.arrow.up", 0xF552}, // upload
    {"tv.and.hifispeaker.fill", 0xF502}, // television
    {"tv.fill", 0xF502}, // television
    {"washer.fill", 0xF2C8}, // hanger
    {"water.waves", 0xF58C}, // water
    {"wind", 0xF59D}, // weather-windy
    {"wrench.and.screwdriver", 0xF5B7}, // wrench
    {"wrench.and.screwdriver.fill", 0xF5B7}, // wrench
    {"wrench.fill", 0xF5B7}, // wrench
    {"xmark", 0xF156}, // close
    {"xmark.circle", 0xF15A}, // close-circle-outline
    {"xmark.circle.fill", 0xF159}, // close-circle
    {"xmark.octagon.fill", 0xF15C}, // close-octagon
};

// Turns the table into a hash so that a lookup during painting does not scan every entry.
const QHash<QString, char32_t> &glyphIndex()
{
    // Built on the first call. The language guarantees that a local static is initialised once
    // even if several threads arrive together, and the const hash is just read afterwards.
    static const QHash<QString, char32_t> index = [] {
        QHash<QString, char32_t> h;
        // Inserting a key again replaces its value, so if a name were listed twice the later entry
        // would win, while names() would return it twice.
        for (const auto &g : glyphs)
            h.insert(QString::fromUtf8(g.name), g.codepoint);
        return h;
    }();
    return index;
}

// Tried in order, and the first file that yields a font family is used. These are absolute system
// paths, so the font has to be installed on the machine and is not carried inside the application.
const QStringList fontFiles = {
    u"/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf"_s,
    u"/usr/share/fonts-materialdesignicons-webfont/fonts/materialdesignicons-webfont.ttf"_s,
};

// Painting repeats with every redraw, so an unconditional warning would flood the log. Each
// unknown name is remembered and reported once per process.
void warnUnknownOnce(QStringView name)
{
    static QMutex mutex;
    static QSet<QString> reported;
    // Held until the function returns, so that the check and the insert act as one step. Two
    // threads meeting the same new name then cannot both report it.
    QMutexLocker lock(&mutex);
    // The set outlives the call, so it needs its own copy of the text and not a view into the
    // caller's string.
    const QString text = name.toString();
    if (reported.contains(text))
        return;
    reported.insert(text);
    qCWarning(lcSymbols).noquote() << "⚠️ No glyph for symbol" << text << "- drawing a placeholder";
}

// Changes the pen, the brush and possibly the font without restoring them, so the caller has to
// save the painter first, as paint() does.
void paintFallback(QPainter &painter, const QRectF &rect, QStringView name, const QColor &color)
{
    // The placeholder is the largest centred square that fits. In a 40 x 24 rectangle the side is
    // 24, with 8 units left free on either side.
    const qreal side = std::min(rect.width(), rect.height());
    const QRectF box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    // The inset of 12% on each edge leaves room for the pen, which straddles the outline. A side
    // of 24 is inset by 2.88 and leaves a frame of 18.24.
    const QRectF inner = box.adjusted(side * 0.12, side * 0.12, -side * 0.12, -side * 0.12);
    // The line grows with the symbol but does not get thinner than 1: a side of 28 gives a width
    // of 2, while 14 and anything smaller give 1.
    QPen pen(color, std::max<qreal>(1.0, side / 14));
    painter.setPen(pen);
    // The painter may arrive with a brush set by the caller, which would fill the frame and could
    // hide the letter.
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(inner, side * 0.18, side * 0.18);
    // An empty name has no letter to show, so the frame alone is drawn.
    if (!name.isEmpty()) {
        QFont font = painter.font();
        // QFont does not accept a pixel size of 0 or less. A side of 24 gives 12, while a side of
        // 1 would be truncated to 0 and is raised to 1.
        font.setPixelSize(std::max(1, int(side * 0.5)));
        font.setBold(true);
        painter.setFont(font);
        // For an unknown name such as "kite" the letter is "K", which helps to tell placeholders
        // apart on screen.
        painter.drawText(inner, Qt::AlignCenter, name.left(1).toString().toUpper());
    }
}

} // namespace

namespace Symbols {

// The single lookup behind both contains() and paint(), so a name reported as contained is also
// one that has a glyph to draw. An unknown name gives nothing and is not logged here, which lets
// callers probe names quietly.
std::optional<char32_t> codepoint(QStringView name)
{
    const auto &index = glyphIndex();
    // The iterator tells a missing name apart from a stored value. A plain value lookup would
    // return code point 0 for an unknown name.
    const auto it = index.constFind(name.toString());
    if (it == index.constEnd())
        return std::nullopt;
    return *it;
}

bool contains(QStringView name)
{
    return codepoint(name).has_value();
}

QStringList names()
{
    QStringList list;
    list.reserve(qsizetype(std::size(glyphs)));
    // Reads the table and not the hash, so the names come back in table order, the same on every
    // run.
    for (const auto &g : glyphs)
        list.append(QString::fromUtf8(g.name));
    return list;
}

// Loads the icon font on the first call and returns the family name found, or an empty string when
// no file could be used. Font loading needs a running QGuiApplication, so the first call must come
// after it has been created.
QString fontFamily()
{
    static std::once_flag once;
    static QString family;
    // The search runs once, whatever its outcome, and concurrent callers wait for it to finish.
    // `family` does not change after that, so it can be read without a lock. A font installed
    // later is not noticed until the application restarts.
    std::call_once(
        once, [] {
            for (const QString &file : fontFiles) {
                if (!QFile::exists(file))
                    continue;
                // A file that exists but cannot be loaded gives the id -1, for which the family
                // list is empty. The loop then moves on to the next path.
                const int id = QFontDatabase::addApplicationFont(file);
                const QStringList families = QFontDatabase::applicationFontFamilies(id);
                if (!families.isEmpty()) {
                    // The family name is taken from the font itself, so it need not be known in
                    // advance and cannot disagree with the loaded file.
                    family = families.first();
                    return;
                }
            }
            // Reached when no path produced a family. Being inside the once-block, it is logged a
            // single time and not at each paint.
            qCWarning(lcSymbols).noquote()
                << "⚠️ Material Design Icons font not found; symbols are drawn as placeholders";
        });
    return family;
}

// Draws one symbol centred in `rect`. The height and width may differ, since the shorter one sets
// the size. Nothing is reported back to the caller: an unknown name or a missing font shows up as
// the placeholder.
void paint(QPainter &painter, const QRectF &rect, QStringView name, const QColor &color)
{
    // Paired with restore() at the end, so the caller gets back its own pen, brush, font and
    // render hints whichever branch runs. An early return added between them would leave an
    // unmatched saved state.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const auto glyph = codepoint(name);
    const QString family = fontFamily();
    // Limited to names absent from the table. A missing font is a separate problem with its own
    // warning, and must not make every known name look unknown.
    if (!glyph)
        warnUnknownOnce(name);
    // Both are needed: without the family, Qt would pick some other font, and the code point would
    // come out as an empty box or an unrelated character.
    if (glyph && !family.isEmpty()) {
        QFont font(family);
        // The glyph is sized by the shorter side, so a 40 x 24 rectangle uses 24 pixels. Fractions
        // are cut off, 24.8 becoming 24, and anything below 1 is raised to 1 because QFont rejects
        // 0.
        font.setPixelSize(std::max(1, int(std::min(rect.width(), rect.height()))));
        // The code points lie in Unicode's private use area, where each font defines its own
        // characters. Without this flag Qt could fill a gap in the icon font with an unrelated
        // sign from another one.
        font.setStyleStrategy(QFont::NoFontMerging);
        painter.setFont(font);
        painter.setPen(color);
        const char32_t cp = *glyph;
        // The length of 1 is required because `cp` is a single value with no terminating zero.
        // Left out, fromUcs4() would read on past it.
        painter.drawText(rect, Qt::AlignCenter, QString::fromUcs4(&cp, 1));
    } else {
        paintFallback(painter, rect, name, color);
    }
    painter.restore();
}

// `size` is in logical units and the pixmap holds size * devicePixelRatio real pixels, so the
// symbol keeps its place in a layout and gains detail on dense screens.
QPixmap pixmap(QStringView name, int size, const QColor &color, qreal devicePixelRatio)
{
    // Rounded up so that the logical square is covered completely: 17 at a ratio of 1.5 needs 25.5
    // pixels and gets 26. The minimum of 1 avoids a null pixmap, which a painter cannot draw on.
    const int px = std::max(1, int(std::ceil(size * devicePixelRatio)));
    QPixmap pm(px, px);
    // Has to be set before the painter is created, which then works in logical units. At size 24
    // and ratio 2 the drawing uses 0 to 24 and fills all 48 pixels.
    pm.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap has undefined content, so without this the area around the glyph could show
    // leftover memory.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paint(p, QRectF(0, 0, size, size), name, color);
    return pm;
}

// The colour is painted into the pixmaps, so an icon does not follow a later change of palette and
// has to be made again for another colour.
QIcon icon(QStringView name, const QColor &color, int size)
{
    QIcon result;
    // Two versions are stored, so size 24 gives 24 and 48 real pixels. QIcon can then serve a
    // double-density screen without enlarging the small one.
    result.addPixmap(pixmap(name, size, color, 1.0));
    result.addPixmap(pixmap(name, size, color, 2.0));
    return result;
}

} // namespace Symbols
