#include "app/AppearanceScheme.h"
#include "app/ui/Badge.h"
#include "app/ui/Card.h"
#include "app/ui/ElidedLabel.h"
#include "app/ui/EmptyState.h"
#include "app/ui/FormRow.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/RowList.h"
#include "app/ui/Style.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Theme.h"
#include "app/ui/Typography.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMetaEnum>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTextDocument>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Theme;
using ui::Tint;

namespace {

QString appearanceName(const Theme &theme)
{
    return theme.isDark() ? u"dark"_s : u"light"_s;
}

template <typename E>
const char *nameOf(E value)
{
    return QMetaEnum::fromType<E>().valueToKey(int(value));
}

QList<Tint> allTints()
{
    const QMetaEnum tints = QMetaEnum::fromType<Tint>();
    QList<Tint> all;
    for (int i = 0; i < tints.keyCount(); ++i)
        all.append(Tint(tints.value(i)));
    return all;
}

// The colour of the first solid pixel of a tinted symbol on a transparent background.
QColor inkOf(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200)
                return QColor(c.red(), c.green(), c.blue());
        }
    }
    return {};
}

// Rows 20 pixels high, 40 for a text that says "tall".
class HeightByText : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        return {100, index.data().toString() == u"tall"_s ? 40 : 20};
    }
};

// The region each paint of a widget covered.
class PaintedRegions : public QObject {
public:
    QList<QRegion> regions;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            regions.append(static_cast<QPaintEvent *>(event)->region());
        return false;
    }
};
} // namespace

class TestUiKit : public QObject {
    Q_OBJECT
private slots:
    // Every text role reads on every background it is drawn on, in both appearances.
    void textRolesReadOnTheirBackgrounds_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::addColumn<int>("pairing");
        const QList<Theme::TextPairing> pairings = Theme::textPairings();
        for (const Theme &theme : {Theme::light(), Theme::dark()}) {
            for (qsizetype i = 0; i < pairings.size(); ++i) {
                const Theme::TextPairing &p = pairings[i];
                QTest::addRow("%s: %s on %s over %s, %s at %.2f", qPrintable(appearanceName(theme)), nameOf(p.text),
                    nameOf(p.background), nameOf(p.under), p.wash ? nameOf(*p.wash) : "no wash", p.washAlpha)
                    << int(theme.appearance()) << int(i);
            }
        }
    }
    void textRolesReadOnTheirBackgrounds()
    {
        QFETCH(int, appearance);
        QFETCH(int, pairing);
        const Theme theme = Theme::of(ui::Appearance(appearance));
        const Theme::TextPairing p = Theme::textPairings()[pairing];
        const double ratio = ui::contrast(p.textIn(theme), p.backgroundIn(theme));
        QVERIFY2(ratio >= ui::minimumTextContrast, qPrintable(u"contrast %1"_s.arg(ratio, 0, 'f', 2)));
    }

    // Check boxes and radio buttons, on or off, stand out from the window and from a card in both
    // appearances: the indicator drawn by the kit holds a mark at 3:1 or better against its ground.
    void togglesStandOutOnTheirBackgrounds_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("radio");
        QTest::addColumn<bool>("on");
        QTest::addColumn<ColorRole>("ground");
        for (bool dark : {false, true}) {
            for (bool radio : {false, true}) {
                for (bool on : {false, true}) {
                    for (ColorRole ground : {ColorRole::window, ColorRole::surface}) {
                        QTest::addRow("%s %s %s on %s", dark ? "dark" : "light", radio ? "radio" : "check box",
                            on ? "on" : "off", nameOf(ground))
                            << dark << radio << on << ground;
                    }
                }
            }
        }
    }
    void togglesStandOutOnTheirBackgrounds()
    {
        QFETCH(bool, dark);
        QFETCH(bool, radio);
        QFETCH(bool, on);
        QFETCH(ColorRole, ground);
        const Theme theme = dark ? Theme::dark() : Theme::light();
        ui::Style style;
        std::unique_ptr<QAbstractButton> button;
        if (radio)
            button = std::make_unique<QRadioButton>(u"Decimal degrees"_s);
        else
            button = std::make_unique<QCheckBox>(u"Has generator"_s);
        button->setStyle(&style);
        QPalette palette = theme.palette();
        palette.setColor(QPalette::Window, theme.color(ground));
        button->setPalette(palette);
        button->setChecked(on);
        button->resize(button->sizeHint());
        QStyleOptionButton option;
        option.initFrom(button.get());
        const QRect indicator = style.subElementRect(
            radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button.get());
        QImage image(button->size(), QImage::Format_RGB32);
        image.fill(theme.color(ground));
        button->render(&image, {}, {}, QWidget::DrawChildren);
        double strongest = 1;
        for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
            for (int x = indicator.left(); x <= indicator.right(); ++x)
                strongest = std::max(strongest, ui::contrast(image.pixelColor(x, y), theme.color(ground)));
        }
        QVERIFY2(strongest >= ui::minimumControlContrast, qPrintable(u"contrast %1"_s.arg(strongest, 0, 'f', 2)));
    }

    // A control that is off looks off in both appearances: nothing of it reaches the contrast at
    // which text reads against what it sits on (a faded primary button on a dark window, where the
    // faded fill alone kept a white label, was taken for a live one), while the same control on
    // reads at that contrast.
    void disabledControlsLookDisabled_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<ColorRole>("ground");
        for (bool dark : {false, true}) {
            for (const char *kind : {"solid", "tinted", "plain", "bordered", "chip", "symbol", "check box"}) {
                for (ColorRole ground : {ColorRole::window, ColorRole::surface}) {
                    QTest::addRow("%s %s on %s", dark ? "dark" : "light", kind, nameOf(ground))
                        << dark << QString::fromLatin1(kind) << ground;
                }
            }
        }
    }
    void disabledControlsLookDisabled()
    {
        QFETCH(bool, dark);
        QFETCH(QString, kind);
        QFETCH(ColorRole, ground);
        const Theme theme = dark ? Theme::dark() : Theme::light();
        ui::Style style;
        std::unique_ptr<QAbstractButton> button;
        if (kind == u"symbol"_s)
            button = std::make_unique<ui::SymbolButton>(u"trash"_s, 14, ColorRole::accentText);
        else if (kind == u"check box"_s)
            button = std::make_unique<QCheckBox>(u"Has generator"_s);
        else if (kind == u"chip"_s)
            button = std::make_unique<ui::Chip>(u"Engine"_s);
        else {
            const ui::Fill fill = kind == u"solid"_s ? ui::Fill::solid
                : kind == u"tinted"_s                ? ui::Fill::tinted
                : kind == u"plain"_s                 ? ui::Fill::plain
                                                     : ui::Fill::bordered;
            // As screens give them: the accent behind a solid button's white, accent text elsewhere.
            button = std::make_unique<ui::PillButton>(u"Export Trip Reports PDF"_s,
                fill == ui::Fill::solid ? ColorRole::accent : ColorRole::accentText, fill);
        }
        button->setStyle(&style);
        QPalette palette = theme.palette();
        palette.setColor(QPalette::Window, theme.color(ground));
        button->setPalette(palette);
        button->resize(button->sizeHint());
        const auto strongest = [&] {
            QImage image(button->size(), QImage::Format_RGB32);
            image.fill(theme.color(ground));
            button->render(&image, {}, {}, QWidget::DrawChildren);
            double most = 1;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    most = std::max(most, ui::contrast(image.pixelColor(x, y), theme.color(ground)));
            }
            return most;
        };
        const double on = strongest();
        button->setEnabled(false);
        const double off = strongest();
        QVERIFY2(off < ui::disabledContrastBelow, qPrintable(u"off: contrast %1"_s.arg(off, 0, 'f', 2)));
        QVERIFY2(on >= ui::disabledContrastBelow, qPrintable(u"on: contrast %1"_s.arg(on, 0, 'f', 2)));
    }

    // Text in a tint is made readable on the window, a surface, the tint's own wash and a hot card;
    // white on a tint's solid fill reads too.
    void tintsAsTextRead()
    {
        for (const Theme &theme : {Theme::light(), Theme::dark()}) {
            for (Tint tint : allTints()) {
                const QColor ink = theme.tint(tint);
                const QColor window = theme.color(ColorRole::window);
                const QList<QColor> grounds {window, theme.color(ColorRole::surface),
                    ui::composite(ui::withAlpha(ink, 0.12), window), ui::composite(ui::withAlpha(ink, 0.13), window)};
                for (const QColor &ground : grounds) {
                    const QColor text = theme.readable(ink, ground);
                    QVERIFY2(ui::contrast(text, ground) >= ui::minimumTextContrast,
                        qPrintable(
                            u"%1 %2 on %3"_s.arg(appearanceName(theme), QLatin1String(nameOf(tint)), ground.name())));
                }
                const QColor fill = theme.solidFill(ink);
                QVERIFY2(ui::contrast(theme.color(ColorRole::onAccent), fill) >= ui::minimumTextContrast,
                    qPrintable(u"%1 white on %2"_s.arg(appearanceName(theme), QLatin1String(nameOf(tint)))));
            }
        }
    }

    // A colour that already reads is left as it is: dark keeps the system colours.
    void readableKeepsWhatAlreadyReads()
    {
        const Theme dark = Theme::dark();
        const QColor window = dark.color(ColorRole::window);
        QCOMPARE(dark.readable(dark.tint(Tint::orange), window), dark.tint(Tint::orange));
        const Theme light = Theme::light();
        QCOMPARE(
            light.readable(light.color(ColorRole::text), light.color(ColorRole::window)), light.color(ColorRole::text));
        // A light orange on white is darkened, not replaced by grey: red still leads.
        const QColor orange = light.readable(light.tint(Tint::orange), light.color(ColorRole::surface));
        QVERIFY(orange.red() > orange.green() && orange.green() > orange.blue());
    }

    // Every role and tint has its colours in both appearances.
    void everyRoleAndTintHasColours()
    {
        const QMetaEnum roles = QMetaEnum::fromType<ColorRole>();
        const QMetaEnum tints = QMetaEnum::fromType<Tint>();
        for (const Theme &theme : {Theme::light(), Theme::dark()}) {
            for (int i = 0; i < roles.keyCount(); ++i)
                QVERIFY2(theme.color(ColorRole(roles.value(i))).isValid(), roles.key(i));
            for (int i = 0; i < tints.keyCount(); ++i)
                QVERIFY2(theme.tint(Tint(tints.value(i))).isValid(), tints.key(i));
        }
    }

    void appearanceIsReadFromThePalette()
    {
        QCOMPARE(Theme::of(Theme::dark().palette()).appearance(), ui::Appearance::dark);
        QCOMPARE(Theme::of(Theme::light().palette()).appearance(), ui::Appearance::light);
        QCOMPARE(ui::tintNamed(u"purple"_s), Tint::purple);
        QCOMPARE(ui::tintNamed(u"chartreuse"_s), Tint::gray);
    }

    // A label made in a light window follows it into dark: the fault of text drawn black on the
    // dark window.
    void labelFollowsAChangeOfAppearance()
    {
        QWidget window;
        window.setPalette(Theme::light().palette());
        auto *layout = new QVBoxLayout(&window);
        auto *title = new ui::Label(u"Change impeller"_s, ui::Text::callout.medium(), ColorRole::text);
        auto *caption = new ui::Label(u"Engine"_s, ui::Text::footnote, ColorRole::secondaryText);
        layout->addWidget(title);
        layout->addWidget(caption);
        QCOMPARE(title->textColor(), Theme::light().color(ColorRole::text));
        window.setPalette(Theme::dark().palette());
        QCOMPARE(title->textColor(), Theme::dark().color(ColorRole::text));
        QCOMPARE(caption->textColor(), Theme::dark().color(ColorRole::secondaryText));
        QVERIFY(ui::contrast(title->textColor(), Theme::dark().color(ColorRole::window)) >= ui::minimumTextContrast);
    }

    // Tinted text inside a card reads on the card's fill, whatever the fill.
    void tintedLabelReadsOnItsCard()
    {
        ui::Card card;
        card.setPalette(Theme::light().palette());
        card.setFill(ui::Ink(Tint::statusRed).withAlpha(0.13));
        auto *layout = new QVBoxLayout(&card);
        auto *count = new ui::Label(u"12"_s, ui::Text::count, Tint::statusRed);
        layout->addWidget(count);
        const QColor ground = ui::composite(
            ui::withAlpha(Theme::light().tint(Tint::statusRed), 0.13), Theme::light().color(ColorRole::window));
        QVERIFY(ui::contrast(count->textColor(), ground) >= ui::minimumTextContrast);
    }

    // Chips, pill buttons and badges size to their text and symbol.
    void controlsSizeToTheirContent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("short") << u"All"_s << QString();
        QTest::newRow("long") << u"Deficiency / Squawk"_s << QString();
        QTest::newRow("with symbol") << u"Warranty"_s << u"shield.checkered"_s;
    }
    void controlsSizeToTheirContent()
    {
        QFETCH(QString, text);
        QFETCH(QString, symbol);
        const QFontMetrics metrics(ui::font(ui::Text::subheadline.medium()));
        const int symbolWidth = symbol.isEmpty() ? 0 : 10 + 4;

        ui::Chip chip(text, Tint::blue);
        if (!symbol.isEmpty())
            chip.setSymbol(symbol, 10);
        QCOMPARE(chip.sizeHint().width(), metrics.horizontalAdvance(text) + symbolWidth + 2 * 10);
        QCOMPARE(chip.sizeHint().height(), metrics.height() + 2 * 5);

        ui::Badge badge(text, Tint::red);
        badge.setTextStyle(ui::Text::subheadline.medium());
        if (!symbol.isEmpty())
            badge.setSymbol(symbol, 10);
        QCOMPARE(badge.sizeHint().width(), metrics.horizontalAdvance(text) + symbolWidth + 2 * 8);
        const int before = badge.sizeHint().width();
        badge.setText(text + u" (in 12d)"_s);
        QVERIFY(badge.sizeHint().width() > before);
    }

    // The style gives a widget its text style's font when it polishes it, and menus the interface
    // font: no screen falls back to the platform's font.
    void styleAppliesTextStyles()
    {
        ui::Style style;
        QLabel label(u"Due Soon"_s);
        ui::setTextStyle(&label, ui::Text::footnote.medium());
        label.setFont(QFont(u"DejaVu Sans"_s, 9)); // anything that would replace it meanwhile
        style.polish(&label);
        QCOMPARE(label.font().family(), ui::fontFamily());
        QCOMPARE(label.font().pixelSize(), 11);
        QCOMPARE(label.font().weight(), QFont::Medium);

        QMenu menu;
        style.polish(&menu);
        QCOMPARE(menu.font().family(), ui::fontFamily());
        QCOMPARE(menu.font().pixelSize(), ui::Text::body.pixels);

        ui::Label styled(u"Task Status"_s, ui::Text::headline);
        QVERIFY(ui::hasTextStyle(&styled));
        QCOMPARE(ui::textStyle(&styled), ui::Text::headline);
    }

    // The appearance colours the whole application, so sheets and menus (windows of their own) follow
    // the main window; "Match System" takes the platform's light or dark.
    void appearanceColoursEveryWindow()
    {
        const QPalette before = QApplication::palette();
        QWidget sheet(nullptr, Qt::Dialog);
        sheet.show();
        applyAppearance(AppearanceScheme::dark);
        QCoreApplication::processEvents();
        QCOMPARE(sheet.palette().color(QPalette::Window), Theme::dark().color(ColorRole::window));
        QCOMPARE(QMenu().palette().color(QPalette::Text), Theme::dark().color(ColorRole::text));
        applyAppearance(AppearanceScheme::system);
        QCOMPARE(appearanceFor(AppearanceScheme::system), Theme::of(before).appearance());
        QCOMPARE(QApplication::palette().color(QPalette::Window),
            Theme::of(appearanceFor(AppearanceScheme::system)).color(ColorRole::window));
        QApplication::setPalette(before);
    }

    // Menu icons are coloured when drawn, in the appearance of that moment.
    void symbolIconsFollowTheAppearance()
    {
        const QPalette before = QApplication::palette();
        const QIcon icon = ui::symbolIcon(u"trash"_s, ColorRole::text);
        QApplication::setPalette(Theme::light().palette());
        const QColor inLight = inkOf(icon.pixmap(24, 24).toImage());
        QApplication::setPalette(Theme::dark().palette());
        const QColor inDark = inkOf(icon.pixmap(24, 24).toImage());
        QApplication::setPalette(before);
        QVERIFY(inLight.isValid() && inDark.isValid());
        QVERIFY(inLight.lightness() < 80);
        QVERIFY(inDark.lightness() > 180);
    }

    // A message held to a width wraps, and every line of it shows in a wide empty state.
    void emptyStateShowsAWrappedMessageWhole()
    {
        ui::EmptyState empty(u"clock"_s, u"No service history yet"_s,
            u"When you complete a maintenance task and assign it to this equipment, it'll appear here."_s);
        empty.setMessageWidth(380);
        empty.resize(880, 420);
        empty.show();
        QVERIFY(QTest::qWaitForWindowExposed(&empty));
        const ui::Label *message = empty.messageLabel();
        QVERIFY(message->width() <= 380);
        QVERIFY2(message->height() >= message->heightForWidth(message->width()),
            qPrintable(u"%1 px high, the text needs %2"_s.arg(message->height())
                           .arg(message->heightForWidth(message->width()))));
        QVERIFY(message->height() > 1.5 * QFontMetrics(message->font()).height()); // more than one line
    }

    // A row whose text changed is painted again alone while it keeps its height; one whose height
    // changed moves the rows below it.
    void rowListPaintsAChangedRowAlone()
    {
        QStringListModel model(QStringList(40, u"row"_s));
        ui::RowList list;
        list.setItemDelegate(new HeightByText(&list));
        list.setModel(&model);
        list.resize(200, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTRY_VERIFY(list.visualRect(model.index(1)).isValid());
        PaintedRegions painted;
        list.viewport()->installEventFilter(&painted);

        model.setData(model.index(2), u"wide row"_s);
        QTRY_VERIFY(!painted.regions.isEmpty());
        QCoreApplication::processEvents();
        for (const QRegion &region : std::as_const(painted.regions))
            QCOMPARE(region.boundingRect(), list.visualRect(model.index(2)));

        model.setData(model.index(2), u"tall"_s);
        QTRY_COMPARE(list.visualRect(model.index(2)).height(), 40);
        QCOMPARE(list.visualRect(model.index(3)).top(), list.visualRect(model.index(2)).bottom() + 1);
    }

    void elidedLabelMarksACutText()
    {
        QWidget row;
        auto *layout = new QHBoxLayout(&row);
        auto *name = new ui::ElidedLabel(u"MRCC Falmouth Coastguard"_s, ui::Text::body);
        layout->addWidget(name, 1);
        layout->addWidget(new ui::Label(u"+44 1326 317575"_s, ui::Text::body));
        row.resize(200, 40);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QVERIFY2(name->shownText().endsWith(u'…'), qPrintable(name->shownText()));
        QVERIFY(u"MRCC Falmouth Coastguard"_s.startsWith(name->shownText().chopped(1)));
        // The tooltip reads the whole name, as typed.
        QTextDocument tip;
        tip.setHtml(name->toolTip());
        QCOMPARE(tip.toPlainText(), u"MRCC Falmouth Coastguard"_s);

        row.resize(800, 40);
        QTRY_COMPARE(name->shownText(), u"MRCC Falmouth Coastguard"_s);
        QCOMPARE(name->toolTip(), QString());
    }

    // The field with the keyboard focus has a ring around it (around its frame, for a plain field)
    // that stands out at 3:1 from what it sits on, in both appearances and on the navy of the
    // sign-in screens; the ring goes with the focus.
    void focusRingStandsOutAroundTheFocusedField_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("kind");
        for (bool dark : {false, true}) {
            for (const char *kind : {"line", "framed", "on navy", "notes"})
                QTest::addRow("%s %s", dark ? "dark" : "light", kind) << dark << QString::fromLatin1(kind);
        }
    }
    void focusRingStandsOutAroundTheFocusedField()
    {
        QFETCH(bool, dark);
        QFETCH(QString, kind);
        const Theme theme = dark ? Theme::dark() : Theme::light();
        ui::Style style;
        QWidget window;
        window.setPalette(theme.palette());
        window.setAutoFillBackground(true);
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(24);
        QWidget *field = nullptr;
        QWidget *ringed = nullptr; // what the ring goes around
        if (kind == u"notes"_s) {
            field = new QPlainTextEdit;
            ringed = field;
            column->addWidget(field);
        } else if (kind == u"line"_s) {
            field = new QLineEdit;
            ringed = field;
            column->addWidget(field);
        } else {
            field = new QLineEdit;
            auto *frame = new ui::FieldFrame(u"magnifyingglass"_s, field);
            frame->setOnBrand(kind == u"on navy"_s);
            ringed = frame;
            column->addWidget(frame);
        }
        if (kind == u"on navy"_s) {
            QPalette navy = window.palette();
            navy.setColor(QPalette::Window, theme.color(ColorRole::brandBar));
            window.setPalette(navy);
        }
        auto *other = new QPushButton(u"Next"_s);
        column->addWidget(other);
        for (QWidget *w : {field, static_cast<QWidget *>(other)})
            w->setStyle(&style);
        window.resize(360, kind == u"notes"_s ? 200 : 140);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QColor ground = window.palette().color(QPalette::Window);
        // The strongest contrast with the ground in the band just outside what the ring goes around.
        const auto strongestAround = [&] {
            const QImage image = window.grab().toImage();
            const QRect inner(ringed->mapTo(&window, QPoint(0, 0)), ringed->size());
            const QRect outer = inner.adjusted(-3, -3, 3, 3);
            double strongest = 1;
            for (int y = outer.top(); y <= outer.bottom(); ++y) {
                for (int x = outer.left(); x <= outer.right(); ++x) {
                    if (!inner.contains(x, y))
                        strongest = std::max(strongest, ui::contrast(image.pixelColor(x, y), ground));
                }
            }
            return strongest;
        };
        field->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(field->hasFocus());
        QVERIFY2(strongestAround() >= ui::minimumControlContrast,
            qPrintable(u"ring at %1:1"_s.arg(strongestAround(), 0, 'f', 2)));
        other->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(other->hasFocus());
        QVERIFY2(strongestAround() < 1.5, qPrintable(u"left behind at %1:1"_s.arg(strongestAround(), 0, 'f', 2)));
    }

    // Tab and Shift+Tab leave a multi-line field for the next and the previous control, and so do
    // Ctrl+Tab and Ctrl+Shift+Tab; none of them types a tab character into the notes.
    void tabLeavesAMultiLineField_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("forward");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << true;
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                        << false;
    }
    void tabLeavesAMultiLineField()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, forward);
        ui::Style style;
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *before = new QLineEdit;
        auto *notes = new QPlainTextEdit;
        auto *after = new QLineEdit;
        for (QWidget *w :
            {static_cast<QWidget *>(before), static_cast<QWidget *>(notes), static_cast<QWidget *>(after)}) {
            column->addWidget(w);
            w->setStyle(&style);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        notes->setFocus();
        QTRY_VERIFY(notes->hasFocus());
        QTest::keyClicks(notes, u"Impeller"_s);
        QTest::keyClick(notes, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY((forward ? after : before)->hasFocus());
        QCOMPARE(notes->toPlainText(), u"Impeller"_s);
    }

    // The kit's label keeps its measures, and still measures as a plain label does after each change
    // of what they depend on, and for a second label of the same text.
    void labelMeasuresFollowTheirText()
    {
        ui::Label label(u"Overdue"_s, ui::Text::body);
        QLabel plain(u"Overdue"_s);
        plain.setTextFormat(Qt::PlainText);
        plain.setFont(label.font());
        const auto sameMeasures = [&](const char *what) {
            for (const QLabel *shown : {static_cast<QLabel *>(&label), &plain})
                shown->ensurePolished();
            QVERIFY2(label.sizeHint() == plain.sizeHint(), what);
            QVERIFY2(label.minimumSizeHint() == plain.minimumSizeHint(), what);
            for (int width : {40, 120, 400})
                QVERIFY2(label.heightForWidth(width) == plain.heightForWidth(width), what);
        };
        sameMeasures("as made");
        const QString longer = u"Replace the raw water impeller and inspect the pump housing for wear"_s;
        label.setText(longer);
        plain.setText(longer);
        sameMeasures("a longer text");
        label.setWordWrap(true);
        plain.setWordWrap(true);
        sameMeasures("wrapped");
        QVERIFY(label.heightForWidth(40) > label.heightForWidth(400));
        label.setTextStyle(ui::Text::screenTitle);
        plain.setFont(label.font());
        sameMeasures("another font");
        label.setContentsMargins(6, 4, 6, 4);
        plain.setContentsMargins(6, 4, 6, 4);
        sameMeasures("margins");
        ui::Label again(longer, ui::Text::screenTitle);
        again.setWordWrap(true);
        again.setContentsMargins(6, 4, 6, 4);
        QCOMPARE(again.heightForWidth(120), plain.heightForWidth(120));
        // A wrapped text's natural width is bounded by the label's widest: a narrower one of the
        // same text measures apart.
        ui::Label narrow(longer, ui::Text::screenTitle);
        QLabel plainNarrow(longer);
        plainNarrow.setTextFormat(Qt::PlainText);
        for (QLabel *bounded : {static_cast<QLabel *>(&narrow), &plainNarrow}) {
            bounded->setWordWrap(true);
            bounded->setContentsMargins(6, 4, 6, 4);
            bounded->setMaximumWidth(150);
        }
        plainNarrow.setFont(narrow.font());
        narrow.ensurePolished();
        QCOMPARE(narrow.sizeHint(), plainNarrow.sizeHint());
    }
};

QTEST_MAIN(TestUiKit)
#include "tst_ui_kit.moc"
