/*
 * Turns task counts and one vessel's records into summary widgets: a grid and a table of task
 * counts per category, and three cards for equipment, documents and contacts. The figures of the
 * first two are painted rather than built from child widgets: a placing function lays out a list
 * of Piece values for a width, PaintedPieces keeps that list until the width changes, and
 * painting, tooltips and paintedTexts all read it. The three cards are ordinary labels in layouts,
 * filled once in their constructors through shared helpers. Nothing here listens for changes, so
 * new figures need a new widget. Each constructor returns early when it has no data, leaving a
 * short hint.
 */
#include "features/statistics/StatisticsCards.h"

#include "app/ui/Divider.h"
#include "app/ui/ElidedLabel.h"
#include "app/ui/Label.h"
#include "app/ui/Style.h"
#include "features/statistics/StatisticsFigures.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "model/RawEnum.h"
#include "store/AppViewModel.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;
using StatisticsFigures::CategoryTaskCounts;

namespace {

ui::Label *plainLabel(const QString &text, const ui::TextStyle &style, const ui::Ink &ink = ColorRole::text)
{
    // Used for text that comes from the records, such as a component name or a phone number. Plain
    // text format makes characters like < and & show as typed instead of being read as markup.
    auto *label = new ui::Label(text, style, ink);
    label->setTextFormat(Qt::PlainText);
    return label;
}

ui::Card *tile(const ui::Ink &fill, std::optional<ui::Ink> outline, double radius, double outlineWidth = 1)
{
    // The card starts without a parent. The layout it is later added to gives it one, so a caller
    // that drops the result without placing it leaks it.
    auto *card = new ui::Card;
    card->setFill(fill);
    card->setOutline(outline, outlineWidth);
    card->setRadius(radius);
    return card;
}

// The worst state wins, whatever the sizes: 1 overdue and 5 due soon gives red, 0 overdue and 5
// due soon gives orange. A category with neither is green, even when it holds no open tasks at
// all.
Tint statusTint(const CategoryTaskCounts &c)
{
    return c.overdue > 0 ? Tint::red : c.dueSoon > 0 ? Tint::orange : Tint::green;
}

// The two stretches, one before the symbol and one after the text, share the spare width equally
// and so keep the pair centred.
QWidget *emptyPanel(const QString &symbol, const QString &text)
{
    auto *panel = tile(ui::Ink(ColorRole::secondaryText).withAlpha(0.04), std::nullopt, 10);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->setSpacing(8);
    layout->addStretch(1);
    layout->addWidget(new ui::SymbolLabel(symbol, 13, ColorRole::secondaryText));
    layout->addWidget(new ui::Label(text, Text::body, ColorRole::secondaryText));
    layout->addStretch(1);
    return panel;
}

// The capsule has no size policy of its own, so the callers add it with Qt::AlignLeft; without
// that, a vertical layout would stretch the wash across the full column.
QWidget *badge(const QString &symbol, const QString &text, Tint tint, double wash = 0.08)
{
    auto *capsule = tile(ui::Ink(tint).withAlpha(wash), std::nullopt, 9);
    auto *layout = new QHBoxLayout(capsule);
    layout->setContentsMargins(8, 3, 8, 3);
    layout->setSpacing(5);
    layout->addWidget(new ui::SymbolLabel(symbol, 10, tint));
    layout->addWidget(new ui::Label(text, Text::footnote.semibold(), tint));
    return capsule;
}

// The fixed widths passed in are half of a contract: the rows of the health table are painted, not
// laid out, and repeat the same numbers to stand under these cells.
ui::Label *headerCell(const QString &text, int width, Qt::Alignment alignment)
{
    auto *label = new ui::Label(text, Text::caption.medium(), ColorRole::secondaryText);
    label->setFixedWidth(width);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// The frame the three register cards share: the window colour and an outline in the card colour.
void frameRegisterCard(ui::Card *card, const ui::Ink &colour, double outlineAlpha)
{
    card->setFill(ColorRole::window);
    card->setOutline(colour.withAlpha(outlineAlpha), 1);
    card->setRadius(10);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Installs the card's layout, so it must run once per card and before anything else is added. The
// header row is already in the returned layout, and callers append their content below it.
QVBoxLayout *registerHeader(
    ui::Card *card, const QString &symbol, const ui::Ink &colour, const QString &title, const QString &count)
{
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new ui::SymbolLabel(symbol, 14, colour));
    header->addWidget(new ui::Label(title, Text::body.medium(), ColorRole::secondaryText));
    header->addStretch(1);
    header->addWidget(new ui::Label(count, Text::footnote, ColorRole::secondaryText));
    layout->addLayout(header);
    return layout;
}

ui::Label *emptyText(const QString &text)
{
    auto *label = new ui::Label(text, Text::subheadline, ColorRole::secondaryText);
    // These hints are whole sentences. Wrapping lets a narrow card break them over lines instead
    // of being held open to the length of the text.
    label->setWordWrap(true);
    return label;
}

ui::Label *bigCount(qsizetype count, const ui::Ink &colour)
{
    return new ui::Label(LocaleFormat::count(count), Text::count, colour);
}

ui::Label *listHeading(const QString &text)
{
    return new ui::Label(text, Text::caption2.semibold(), ColorRole::secondaryText);
}

QWidget *verticalDivider(int height)
{
    auto *line = new ui::Divider(nullptr, Qt::Vertical);
    line->setFixedHeight(height);
    return line;
}

// Lays the pairs out two to a row in the order given, each with its symbol, name and count. The
// icon and rawValue calls are unqualified and depend on E, so the grid serves any enum for which
// both can be called. An empty list gives an empty widget.
template <typename E>
QWidget *chipGrid(const QList<std::pair<E, int>> &pairs, const ui::Ink &colour, int rowSpacing)
{
    auto *grid = new QWidget;
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setVerticalSpacing(rowSpacing);
    layout->setHorizontalSpacing(8);
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        auto *chip = new QWidget;
        auto *line = new QHBoxLayout(chip);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(5);
        line->addWidget(new ui::SymbolLabel(icon(pairs[i].first), 10, colour.withAlpha(0.7)));
        auto *name = new ui::ElidedLabel(rawValue(pairs[i].first), Text::caption);
        // The name takes the spare width of the chip and is the part that shrinks, down to 48, so
        // the symbol and the count beside it keep their size.
        name->setMinimumWidth(48);
        line->addWidget(name, 1);
        auto *count = tile(colour.withAlpha(0.10), std::nullopt, 7);
        // A fixed policy holds the count's tile to the size of its figure; otherwise it could grow
        // with the row and lose its pill shape.
        count->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto *countLayout = new QHBoxLayout(count);
        countLayout->setContentsMargins(5, 1, 5, 1);
        countLayout->addWidget(new ui::Label(LocaleFormat::count(pairs[i].second), Text::caption.semibold(), colour));
        line->addWidget(count);
        // Fills row by row: five pairs land at (0,0), (0,1), (1,0), (1,1) and (2,0).
        layout->addWidget(chip, int(i / 2), int(i % 2));
    }
    // Equal stretch divides the spare width evenly between the columns, and setting it for column
    // 1 too keeps that half reserved when there is only one chip.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return grid;
}

} // namespace

// What a painted panel draws: tiles and cards, symbols, texts, dividers and progress bars, each at
// its place. The pieces are placed once per width and only drawn by a paint.
struct Piece {
    // The kind decides which fields are read. A tile uses the ink, outline and radius; a symbol
    // its name, size and ink; a divider just the rect and ink; a progress bar the ink and
    // fraction; a text the style, alignment, elide and wash. The badge is not painted from: it is
    // only reported by texts(), and the badge's own background is a separate tile.
    enum class Kind { tile, symbol, text, divider, progress };
    Kind kind = Kind::text;
    QRectF rect;
    ui::Ink ink = ColorRole::text; // a tile's fill, a text's or symbol's colour, a bar's
    std::optional<ui::Ink> outline;
    double outlineWidth = 1;
    double radius = 0;
    QString text; // a text, or the name of a symbol
    ui::TextStyle style;
    // The side of the square the symbol is drawn in, centred in rect; rect itself may be larger,
    // as with the tinted tile behind it.
    int symbolSize = 12;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool elide = false;
    // A text's: the wash it sits on, over the panel's ground (made readable on the two), and the
    // badge around it.
    std::optional<ui::Ink> on;
    QRectF badge;
    double fraction = 0; // a progress bar's
};

// A panel of pieces placed by `place` for a width; as high as it says.
class PaintedPieces : public QWidget {
public:
    using Place = std::function<double(double width, QList<Piece> &pieces)>;
    // The placing function must give the same height for every width, because the widget's height
    // is fixed once from a trial run. It must also own its data, since it runs again after the
    // constructor whenever the width has changed; both users capture their list by value.
    explicit PaintedPieces(Place place, QWidget *parent = nullptr) : QWidget(parent), m_place(std::move(place))
    {
        QList<Piece> placed;
        // 600 is only a trial width, as the widget has no real one yet. Rounding up keeps a
        // fractional height from cutting off the last row. m_place is used here, not the
        // parameter, which has been moved from.
        setFixedHeight(int(std::ceil(m_place(600, placed))));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The texts are painted, not labels: a screen reader reads them from the panel's name, in
        // the order they are placed (a card's name before its figures).
        QStringList texts;
        for (const Piece &piece : std::as_const(placed)) {
            if (piece.kind == Piece::Kind::text && !piece.text.isEmpty())
                texts << piece.text;
        }
        setAccessibleName(texts.join(u", "_s));
    }

    // Places the pieces on the first call and again only when the width differs from the last one,
    // so repeated paints and tooltip requests reuse the list. The reference stays good until a
    // call at another width refills the list, so don't hold on to it across a resize.
    const QList<Piece> &pieces() const
    {
        if (m_placedWidth != width()) {
            m_placedWidth = width();
            // The placing function only appends, so without this the pieces of the old width would
            // stay and be drawn beneath the new ones.
            m_pieces.clear();
            m_place(width(), m_pieces);
        }
        return m_pieces;
    }

    // Reports the texts as placed for the present width. The string is the full one even where
    // painting cuts it short; the elide flag tells the caller that this may happen.
    QList<PaintedText> texts() const
    {
        QList<PaintedText> out;
        for (const Piece &piece : pieces()) {
            if (piece.kind == Piece::Kind::text)
                out.append({piece.rect, piece.badge, piece.text, piece.style, piece.elide});
        }
        return out;
    }

protected:
    // Draws the pieces in list order, so whatever is appended later covers what came before. A
    // placing function must therefore append a card before its contents and a badge's tile before
    // its words.
    void paintEvent(QPaintEvent *event) override
    {
        const ui::Theme theme = ui::Theme::of(this);
        const QColor ground = ui::Style::backdrop(this);
        QPainter painter(this);
        // One unit of slack on each side catches pieces whose fractional edges round or smooth
        // into the neighbouring pixel.
        const QRectF dirty = QRectF(event->rect()).adjusted(-1, -1, 1, 1);
        ui::KitOption option;
        option.initFrom(this);
        // Remembers the font now set on the painter, so a run of texts in one style sets it once.
        // It starts empty, which equals no style, and so the first text drawn sets its font.
        std::optional<ui::TextStyle> fontStyle;
        for (const Piece &piece : pieces()) {
            // Besides skipping what lies outside the damaged area, this drops pieces without width
            // or height, as QRectF counts an empty rect as intersecting nothing. A name squeezed
            // to zero width in a very narrow card is simply not drawn.
            if (!piece.rect.intersects(dirty))
                continue;
            switch (piece.kind) {
            case Piece::Kind::tile:
                // The one option object is reused for tiles and symbols, so each case must set
                // every field its control reads or it would inherit the previous piece's value.
                option.rect = piece.rect.toRect();
                option.cardFill = piece.ink;
                option.cardOutline = piece.outline;
                option.outlineWidth = piece.outlineWidth;
                option.radius = piece.radius;
                ui::Style::of(this)->drawControl(QStyle::ControlElement(ui::CE_KitCard), &option, &painter, this);
                break;
            case Piece::Kind::symbol:
                option.rect = QStyle::alignedRect(
                    layoutDirection(), Qt::AlignCenter, QSize(piece.symbolSize, piece.symbolSize), piece.rect.toRect());
                option.symbol = piece.text;
                option.ink = piece.ink;
                ui::Style::of(this)->drawControl(QStyle::ControlElement(ui::CE_KitSymbol), &option, &painter, this);
                break;
            case Piece::Kind::divider: painter.fillRect(piece.rect, piece.ink.in(theme)); break;
            case Piece::Kind::progress: {
                // Saving and restoring keeps the smoothing, the missing pen and the brush of the
                // bar from carrying over to the pieces drawn after it.
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(ui::withAlpha(theme.color(ColorRole::secondaryText), 0.12));
                painter.drawRoundedRect(piece.rect, 3, 3);
                if (piece.fraction > 0) {
                    painter.setBrush(piece.ink.in(theme));
                    QRectF done = piece.rect;
                    // The filled part is laid over the full-width track: a fraction of 0.5 on a
                    // bar 88 wide fills 44 from the left. At zero the track stays bare.
                    done.setWidth(piece.rect.width() * piece.fraction);
                    painter.drawRoundedRect(done, 3, 3);
                }
                painter.restore();
                break;
            }
            case Piece::Kind::text: {
                if (fontStyle != piece.style) {
                    painter.setFont(ui::font(piece.style));
                    fontStyle = piece.style;
                }
                // A text on a wash is seen against the wash blended over the ground, not against
                // the ground alone, so that blend is what its ink is made readable on. Forgetting
                // to set `on` for a text inside a badge would pick the colour for the wrong
                // background.
                const QColor behind = piece.on ? ui::composite(piece.on->in(theme), ground) : ground;
                painter.setPen(piece.ink.textIn(theme, behind));
                // Dropping the fraction of the width makes the elided text fit strictly inside the
                // rect.
                const QString shown = piece.elide
                    ? painter.fontMetrics().elidedText(piece.text, Qt::ElideRight, int(piece.rect.width()))
                    : piece.text;
                painter.drawText(piece.rect, int(piece.alignment), shown);
                break;
            }
            }
        }
    }

    bool event(QEvent *event) override
    {
        // A name cut short shows whole in its tooltip, as a label cut short does.
        if (event->type() == QEvent::ToolTip) {
            const auto *help = static_cast<QHelpEvent *>(event);
            for (const Piece &piece : pieces()) {
                if (piece.kind != Piece::Kind::text || !piece.elide || !piece.rect.contains(help->pos()))
                    continue;
                // Measured in the font the text is painted with. A name that fits gets no tooltip,
                // as it would only repeat what is on screen.
                if (QFontMetricsF(ui::font(piece.style)).horizontalAdvance(piece.text) > piece.rect.width()) {
                    QToolTip::showText(help->globalPos(), ui::plainToolTip(piece.text), this);
                    return true;
                }
            }
            QToolTip::hideText();
            // Ignoring the event while returning true lets Qt offer the tooltip request to the
            // parent widget, so a tooltip set further up still works over the painted area.
            event->ignore();
            return true;
        }
        return QWidget::event(event);
    }

private:
    Place m_place;
    // Both cache fields are mutable because pieces() is const and fills them on demand. No widget
    // has a width of -1, so the first call is sure to place the pieces.
    mutable int m_placedWidth = -1;
    mutable QList<Piece> m_pieces;
};

namespace {

// Measures with the same ui::font that paintEvent sets, so a rect sized from this fits the text
// that is later drawn in it. Callers round the result up to keep the last glyph whole.
double advance(const QString &text, const ui::TextStyle &style)
{
    return QFontMetricsF(ui::font(style)).horizontalAdvance(text);
}

double lineHeight(const ui::TextStyle &style)
{
    return QFontMetricsF(ui::font(style)).height();
}

Piece tilePiece(
    const QRectF &rect, const ui::Ink &fill, std::optional<ui::Ink> outline, double radius, double outlineWidth = 1)
{
    Piece piece;
    piece.kind = Piece::Kind::tile;
    piece.rect = rect;
    piece.ink = fill;
    piece.outline = outline;
    piece.outlineWidth = outlineWidth;
    piece.radius = radius;
    return piece;
}

// The symbol's name goes in the text field. The accessible name and texts() therefore pick pieces
// by kind, or they would list symbol names among the words.
Piece symbolPiece(const QRectF &rect, const QString &symbol, int size, const ui::Ink &ink)
{
    Piece piece;
    piece.kind = Piece::Kind::symbol;
    piece.rect = rect;
    piece.text = symbol;
    piece.symbolSize = size;
    piece.ink = ink;
    return piece;
}

// Leaves elide, the wash and the badge at their defaults; callers that need them set them on the
// returned piece before appending it.
Piece textPiece(const QRectF &rect, const QString &text, const ui::TextStyle &style, const ui::Ink &ink,
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    Piece piece;
    piece.kind = Piece::Kind::text;
    piece.rect = rect;
    piece.text = text;
    piece.style = style;
    piece.ink = ink;
    piece.alignment = alignment;
    return piece;
}

// The tinted tile of a category's symbol.
void addIconTile(
    QList<Piece> &pieces, const QRectF &box, TaskCategory category, Tint tint, double radius, int symbolSize)
{
    // The tile comes first so that the symbol is painted on top of it.
    pieces.append(tilePiece(box, ui::Ink(tint).withAlpha(0.12), std::nullopt, radius));
    pieces.append(symbolPiece(box, icon(category), symbolSize, tint));
}

// A small badge of a count and a word ("12 due"), its left edge at `left`; returns its width.
double addMiniBadge(
    QList<Piece> &pieces, double left, double top, double height, int value, Tint tint, const QString &label)
{
    const ui::TextStyle countStyle = Text::footnote.bold();
    const ui::TextStyle wordStyle = Text::caption;
    const QString count = LocaleFormat::count(value);
    const double countWidth = std::ceil(advance(count, countStyle));
    const double wordWidth = std::ceil(advance(label, wordStyle));
    // Padding of 6 at each end and 3 between the two parts: a count 14 wide and a word 18 wide
    // give 6 + 14 + 3 + 18 + 6 = 47. The text rects below repeat these offsets and must change
    // with them.
    const QRectF box(left, top, 6 + countWidth + 3 + wordWidth + 6, height);
    const ui::Ink wash = ui::Ink(tint).withAlpha(0.10);
    pieces.append(tilePiece(box, wash, std::nullopt, 8));
    Piece number = textPiece(QRectF(left + 6, top, countWidth, height), count, countStyle, tint);
    // Both texts carry the wash and the whole badge's rect, so each can be made readable on the
    // tint and traced to the tile it belongs to.
    number.on = wash;
    number.badge = box;
    pieces.append(number);
    Piece word = textPiece(
        QRectF(left + 6 + countWidth + 3, top, wordWidth, height), label, wordStyle, ui::Ink(tint).withAlpha(0.7));
    word.on = wash;
    word.badge = box;
    pieces.append(word);
    return box.width();
}

// A count in a filled circle, or a faint dash for none, centred in its cell. A count too wide for
// the circle stretches it into a capsule around the figure, so a fleet's five-digit counts show
// whole.
void addCountCell(QList<Piece> &pieces, const QRectF &cell, int value, Tint tint)
{
    // Callers also pass 0 on purpose to get the dash; the tint has no effect in that case.
    if (value < 1) {
        pieces.append(textPiece(
            cell, u"—"_s, Text::subheadline, ui::Ink(ColorRole::secondaryText).withAlpha(0.35), Qt::AlignCenter));
        return;
    }
    constexpr double side = 24;
    constexpr double padding = 7;
    const ui::TextStyle style = Text::subheadline.semibold();
    const QString text = LocaleFormat::count(value);
    const double textWidth = std::ceil(advance(text, style)) + 1;
    // Text up to 10 wide keeps the circle, since 10 + 14 = 24. Text 36 wide gives a capsule of 50.
    // Either way the box less its padding is at least as wide as the text, so the figure is not
    // squeezed.
    const double width = std::max(side, textWidth + 2 * padding);
    const QRectF box(cell.center().x() - width / 2, cell.center().y() - side / 2, width, side);
    // A radius of half the height makes a circle at the minimum width and round ends on anything
    // wider.
    pieces.append(tilePiece(box, tint, std::nullopt, side / 2));
    Piece number = textPiece(box.adjusted(padding, 0, -padding, 0), text, style, ColorRole::onAccent, Qt::AlignCenter);
    number.on = tint;
    number.badge = box;
    pieces.append(number);
}

} // namespace

// m_cards is assigned only when there are counts; the empty case shows a hint and returns before
// reaching it, which is why paintedTexts tests the pointer.
CategoryCountGrid::CategoryCountGrid(const QList<CategoryTaskCounts> &counts, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"categoryCountGrid"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new ui::Label(u"Tasks by category"_s, Text::body.medium(), ColorRole::secondaryText));
    if (counts.isEmpty()) {
        layout->addWidget(emptyPanel(u"tray"_s, u"Add tasks to see category counts"_s));
        return;
    }
    // Four cards a row, 10 apart: the tinted tile and the name, the open count, then a badge for
    // each of overdue, due soon and on track.
    m_cards = new PaintedPieces([counts](double width, QList<Piece> &pieces) {
        constexpr int columns = 4;
        constexpr double spacing = 10;
        constexpr double margin = 10;
        constexpr double tileSide = 28;
        const ui::TextStyle countStyle {22, QFont::Bold};
        const double countHeight = lineHeight(countStyle);
        const double badgeHeight = 2 + std::max(lineHeight(Text::footnote.bold()), lineHeight(Text::caption)) + 2;
        // Three gaps lie between four cards: at a width of 600 each card gets (600 - 30) / 4 =
        // 142.5, and they start at 0, 152.5, 305 and 457.5. The lower bound stops a width under 30
        // from giving negative cards.
        const double cardWidth = std::max(0.0, (width - spacing * (columns - 1)) / columns);
        double top = 0;
        // Goes a row at a time, because the height is settled per row: five categories make one
        // pass over 0 to 3 and one over 4 alone.
        for (qsizetype first = 0; first < counts.size(); first += columns) {
            const qsizetype last = std::min<qsizetype>(counts.size(), first + columns);
            bool anyBadge = false;
            // A single badge in the row makes all its cards taller, so their bottom edges stay
            // level; a row without badges leaves that space out.
            for (qsizetype i = first; i < last; ++i)
                anyBadge = anyBadge || counts[i].overdue > 0 || counts[i].dueSoon > 0 || counts[i].onSchedule > 0;
            // This sum must match the steps by which y advances below, or the contents would run
            // past the card. It uses no width, as the panel's fixed height requires.
            const double cardHeight = margin + tileSide + 8 + countHeight + (anyBadge ? 8 + badgeHeight : 0) + margin;
            for (qsizetype i = first; i < last; ++i) {
                const CategoryTaskCounts &c = counts[i];
                const Tint tint = statusTint(c);
                // Overdue work also gets a stronger and thicker outline, 0.4 at 1.5 against 0.15
                // at 0.5, so it stands out by more than its hue.
                const bool red = c.overdue > 0;
                const QRectF card(double(i - first) * (cardWidth + spacing), top, cardWidth, cardHeight);
                pieces.append(
                    tilePiece(card, ColorRole::window, ui::Ink(tint).withAlpha(red ? 0.4 : 0.15), 8, red ? 1.5 : 0.5));
                const double left = card.left() + margin;
                const double right = card.right() - margin;
                double y = card.top() + margin;
                addIconTile(pieces, QRectF(left, y, tileSide, tileSide), c.category, tint, 6, 13);
                Piece name
                    = textPiece(QRectF(left + tileSide + 6, y, std::max(0.0, right - left - tileSide - 6), tileSide),
                        rawValue(c.category), Text::subheadline.semibold(), ColorRole::text);
                name.elide = true;
                pieces.append(name);
                y += tileSide + 8;
                const QString open = LocaleFormat::count(c.open);
                const double openWidth = std::ceil(advance(open, countStyle));
                pieces.append(textPiece(
                    QRectF(left, y, openWidth, countHeight), open, countStyle, tint, Qt::AlignLeft | Qt::AlignBottom));
                const double wordWidth = std::ceil(advance(u"tasks"_s, Text::caption));
                // Both texts are aligned to the bottom of their rects. Ending this one 3 higher
                // lifts the small word towards the baseline of the large figure.
                pieces.append(textPiece(QRectF(left + openWidth + 4, y, wordWidth, countHeight - 3), u"tasks"_s,
                    Text::caption, ColorRole::secondaryText, Qt::AlignLeft | Qt::AlignBottom));
                y += countHeight + 8;
                double x = left;
                // Only counts above zero get a badge, and x moves on only then, so the badges
                // close up to the left. With 0 overdue, 2 due soon and 4 on track, the orange
                // badge stands first.
                for (const auto &[value, badgeTint, word] :
                    {std::tuple {c.overdue, Tint::red, u"due"_s}, std::tuple {c.dueSoon, Tint::orange, u"soon"_s},
                        std::tuple {c.onSchedule, Tint::green, u"ok"_s}}) {
                    if (value > 0)
                        x += addMiniBadge(pieces, x, y, badgeHeight, value, badgeTint, word) + 5;
                }
            }
            top += cardHeight + spacing;
        }
        // Each row adds a gap after itself; the one after the last row is taken off so the panel
        // ends at the cards' edge.
        return std::max(0.0, top - spacing);
    });
    layout->addWidget(m_cards);
}

QList<PaintedText> CategoryCountGrid::paintedTexts() const
{
    return m_cards ? m_cards->texts() : QList<PaintedText>();
}

// The heading row is made of labels in a layout, while the rows under it are painted. The two line
// up only because both use the same margins and column widths, so a column must be changed in both
// places.
CategoryHealthView::CategoryHealthView(const QList<CategoryTaskCounts> &summaries, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"categoryHealth"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new ui::Label(u"Category health"_s, Text::body.medium(), ColorRole::secondaryText));
    auto *box = tile(ColorRole::window, ui::Ink(ColorRole::secondaryText).withAlpha(0.15), 10, 0.5);
    auto *rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto *header = tile(ui::Ink(ColorRole::secondaryText).withAlpha(0.05), std::nullopt, 0);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 8, 12, 8);
    headerRow->setSpacing(0);
    headerRow->addWidget(headerCell(u"Category"_s, 130, Qt::AlignLeft));
    // The stretch takes up the spare width after the category, pushing the other columns to the
    // right edge. The painted rows get the same effect by counting from the right.
    headerRow->addStretch(1);
    headerRow->addWidget(headerCell(u"Overdue"_s, 72, Qt::AlignHCenter));
    headerRow->addWidget(headerCell(u"Due soon"_s, 72, Qt::AlignHCenter));
    headerRow->addWidget(headerCell(u"On track"_s, 72, Qt::AlignHCenter));
    headerRow->addWidget(headerCell(u"Done"_s, 56, Qt::AlignHCenter));
    auto *progress = headerCell(u"Progress"_s, 130, Qt::AlignLeft);
    // Indents the heading by 12 so that it starts directly above the bars, which are painted 12 in
    // from the column's left edge.
    progress->setContentsMargins(12, 0, 0, 0);
    headerRow->addWidget(progress);
    rows->addWidget(header);
    rows->addWidget(new ui::Divider);
    if (summaries.isEmpty()) {
        auto *empty = new QWidget;
        auto *line = new QHBoxLayout(empty);
        line->setContentsMargins(0, 20, 0, 20);
        line->setSpacing(10);
        line->addStretch(1);
        line->addWidget(new ui::SymbolLabel(u"checkmark.circle"_s, 13, ColorRole::secondaryText));
        line->addWidget(new ui::Label(u"Add tasks to see category health"_s, Text::body, ColorRole::secondaryText));
        line->addStretch(1);
        rows->addWidget(empty);
        // The box has to be put in the layout on this path too, as the function returns before the
        // call at its end.
        layout->addWidget(box);
        return;
    }
    // A row per category, in the header's columns: 12 in from each side, the category's 130 at the
    // left, then the counts' 72, 72, 72 and 56 and the progress's 130 at the right.
    m_rows = new PaintedPieces([summaries](double width, QList<Piece> &pieces) {
        // Heights here are constants, so the table is equally high at any width: each row is 46,
        // plus a divider between neighbours.
        constexpr double margin = 12;
        constexpr double rowHeight = 10 + 26 + 10;
        double top = 0;
        for (qsizetype i = 0; i < summaries.size(); ++i) {
            const CategoryTaskCounts &s = summaries[i];
            const Tint tint = statusTint(s);
            const double middle = top + rowHeight / 2;
            addIconTile(pieces, QRectF(margin, middle - 13, 26, 26), s.category, tint, 5, 12);
            // Starts after the margin, the icon's 26 and a gap of 7, and takes the rest of the 130
            // column: from 45 to 142. A longer name is cut short and shown whole in the tooltip.
            Piece name = textPiece(QRectF(margin + 26 + 7, top, 130 - 26 - 7, rowHeight), rawValue(s.category),
                Text::body.medium(), ColorRole::text);
            name.elide = true;
            pieces.append(name);
            // Columns are worked out from the right edge inwards, each from the one before. At a
            // width of 600 they start at 458 for progress, 402 for done, 330 for on track, 258 for
            // due soon and 186 for overdue.
            const double progressLeft = width - margin - 130;
            const double doneLeft = progressLeft - 56;
            const double onTrackLeft = doneLeft - 72;
            const double dueSoonLeft = onTrackLeft - 72;
            const double overdueLeft = dueSoonLeft - 72;
            addCountCell(pieces, QRectF(overdueLeft, top, 72, rowHeight), s.overdue, Tint::red);
            addCountCell(pieces, QRectF(dueSoonLeft, top, 72, rowHeight), s.dueSoon, Tint::orange);
            // On-track and completed counts are plain figures, leaving the filled shapes to the
            // two states that need attention. For zero they borrow the dash from addCountCell so
            // that empty cells look alike.
            if (s.onSchedule > 0)
                pieces.append(textPiece(QRectF(onTrackLeft, top, 72, rowHeight), LocaleFormat::count(s.onSchedule),
                    Text::body.medium(), Tint::green, Qt::AlignCenter));
            else
                addCountCell(pieces, QRectF(onTrackLeft, top, 72, rowHeight), 0, Tint::green);
            if (s.completed > 0)
                pieces.append(textPiece(QRectF(doneLeft, top, 56, rowHeight), LocaleFormat::count(s.completed),
                    Text::subheadline.medium(), ColorRole::secondaryText, Qt::AlignCenter));
            else
                addCountCell(pieces, QRectF(doneLeft, top, 56, rowHeight), 0, Tint::green);
            // The total is all four states, finished tasks included: 1 overdue, 2 due soon, 3 on
            // track and 6 completed make 12, so the bar is half full. With nothing counted the
            // fraction is 0, which avoids dividing by zero.
            const int counted = s.overdue + s.dueSoon + s.onSchedule + s.completed;
            Piece bar;
            bar.kind = Piece::Kind::progress;
            bar.rect = QRectF(progressLeft + 12, middle - 3, 88, 6);
            bar.ink = tint;
            bar.fraction = std::clamp(counted < 1 ? 0.0 : double(s.completed) / counted, 0.0, 1.0);
            pieces.append(bar);
            // The percentage comes from progressPercent, not from the fraction above. If one
            // formula changes, check the other, or the bar and its figure may disagree.
            pieces.append(textPiece(QRectF(width - margin - 34, top, 34, rowHeight),
                LocaleFormat::count(StatisticsFigures::progressPercent(s)) + u"%"_s, Text::footnote.medium(),
                ColorRole::secondaryText, Qt::AlignRight | Qt::AlignVCenter));
            top += rowHeight;
            // No divider follows the last row, where the box's own outline closes the table. The
            // line's thickness is added to top, so it takes its own space instead of covering the
            // next row.
            if (i != summaries.size() - 1) {
                Piece divider;
                divider.kind = Piece::Kind::divider;
                divider.rect = QRectF(0, top, width, ui::Metrics::divider);
                divider.ink = ColorRole::separator;
                pieces.append(divider);
                top += ui::Metrics::divider;
            }
        }
        return top;
    });
    rows->addWidget(m_rows);
    layout->addWidget(box);
}

QList<PaintedText> CategoryHealthView::paintedTexts() const
{
    return m_rows ? m_rows->texts() : QList<PaintedText>();
}

// Everything shown is drawn from the selected vessel's items: the total and system counts from all
// of them, the badge and the list from the critical ones. The critical list keeps the order of the
// items, so the names shown are the first found, not a ranking.
EquipmentDashboardCard::EquipmentDashboardCard(const AppViewModel &vm, QWidget *parent) : ui::Card(parent)
{
    setObjectName(u"equipmentCard"_s);
    const ui::Ink colour = ColorRole::accent;
    frameRegisterCard(this, colour, 0.18);
    const auto items = StatisticsFigures::ofVessel(vm.equipment(), vm.selectedVesselID());
    auto *layout = registerHeader(
        this, u"cpu.fill"_s, colour, u"Equipment Database"_s, StatisticsFigures::countText(items.size(), u"item"_s));
    if (items.isEmpty()) {
        layout->addWidget(
            emptyText(u"No equipment recorded — open the Equipment tab to start building your inventory."_s));
        return;
    }
    QList<EquipmentItem> critical;
    for (const EquipmentItem &item : items) {
        if (item.isCritical)
            critical.append(item);
    }
    auto *summary = new QHBoxLayout;
    summary->setSpacing(12);
    auto *totals = new QVBoxLayout;
    totals->setSpacing(4);
    auto *countLine = new QHBoxLayout;
    countLine->setSpacing(6);
    countLine->addWidget(bigCount(items.size(), colour));
    countLine->addWidget(new ui::Label(u"Total\nItems"_s, Text::caption, ColorRole::secondaryText));
    countLine->addStretch(1);
    totals->addLayout(countLine);
    if (!critical.isEmpty())
        totals->addWidget(badge(u"exclamationmark.triangle.fill"_s,
                              u"%1 Critical"_s.arg(LocaleFormat::count(critical.size())), Tint::red),
            0, Qt::AlignLeft);
    summary->addLayout(totals);
    summary->addWidget(verticalDivider(50));
    summary->addWidget(chipGrid(StatisticsFigures::systemCounts(items), colour, 6), 1);
    layout->addLayout(summary);
    // The card is complete at this point for a vessel without critical items; the divider and the
    // heading below would otherwise stand over an empty list.
    if (critical.isEmpty())
        return;
    layout->addWidget(new ui::Divider);
    layout->addWidget(listHeading(u"CRITICAL COMPONENTS"_s));
    // The explicit type is needed because the literal is an int and size() a qsizetype, which
    // std::min cannot deduce to one type.
    for (qsizetype i = 0; i < std::min<qsizetype>(3, critical.size()); ++i) {
        const EquipmentItem &item = critical[i];
        auto *line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(new ui::SymbolLabel(u"exclamationmark.triangle.fill"_s, 9, Tint::red));
        line->addWidget(plainLabel(item.component, Text::footnote.medium()));
        QStringList makeModel;
        // Empty parts are left out before joining, so a lone make or model carries no stray space
        // and an item with neither shows no dot.
        for (const QString &part : {item.make, item.model}) {
            if (!part.isEmpty())
                makeModel.append(part);
        }
        if (!makeModel.isEmpty())
            line->addWidget(
                new ui::ElidedLabel(u"·  "_s + makeModel.join(u' '), Text::caption, ColorRole::secondaryText), 1);
        else
            line->addStretch(1);
        layout->addLayout(line);
    }
    // Says how many were left out: with 5 critical items, three are listed and this line counts 2.
    if (critical.size() > 3)
        layout->addWidget(new ui::Label(u"+ "_s + LocaleFormat::counted(critical.size() - 3, u"more critical item"),
            Text::caption, ColorRole::secondaryText));
}

// One call to documentClasses splits the vessel's documents, and that result feeds both the badges
// and the list of next expiries, each of which appears only when it has something to show.
DocumentDashboardCard::DocumentDashboardCard(const AppViewModel &vm, QWidget *parent) : ui::Card(parent)
{
    setObjectName(u"documentCard"_s);
    const ui::Ink colour = Tint::purple;
    frameRegisterCard(this, colour, 0.20);
    const auto documents = StatisticsFigures::ofVessel(vm.documents(), vm.selectedVesselID());
    auto *layout = registerHeader(this, u"folder.fill.badge.person.crop"_s, colour, u"Document Database"_s,
        StatisticsFigures::countText(documents.size(), u"document"_s));
    if (documents.isEmpty()) {
        layout->addWidget(
            emptyText(u"No documents stored — open the Documents tab to upload registrations, permits, and more."_s));
        return;
    }
    const auto classes = StatisticsFigures::documentClasses(documents, Clock::now(), Clock::timeZone());
    auto *line = new QHBoxLayout;
    line->setSpacing(14);
    auto *total = new QVBoxLayout;
    total->setSpacing(3);
    total->addWidget(bigCount(documents.size(), colour));
    total->addWidget(new ui::Label(u"Total"_s, Text::footnote, ColorRole::secondaryText));
    line->addLayout(total);
    line->addWidget(verticalDivider(44));
    auto *status = new QVBoxLayout;
    status->setSpacing(5);
    if (!classes.expired.isEmpty())
        status->addWidget(
            badge(u"xmark.circle.fill"_s, u"%1 Expired"_s.arg(LocaleFormat::count(classes.expired.size())), Tint::red),
            0, Qt::AlignLeft);
    if (!classes.expiringSoon.isEmpty())
        status->addWidget(
            badge(u"clock.badge.exclamationmark"_s,
                u"%1 Expiring Soon"_s.arg(LocaleFormat::count(classes.expiringSoon.size())), Tint::orange),
            0, Qt::AlignLeft);
    // The green line stands in for the badges and appears only when both are absent, so the status
    // column is not left blank.
    if (classes.expired.isEmpty() && classes.expiringSoon.isEmpty()) {
        auto *current = new QHBoxLayout;
        current->setSpacing(4);
        current->addWidget(new ui::SymbolLabel(u"checkmark.circle.fill"_s, 11, Tint::green));
        current->addWidget(new ui::Label(u"All documents current"_s, Text::footnote.medium(), Tint::green));
        status->addLayout(current);
    }
    line->addLayout(status);
    line->addStretch(1);
    if (!classes.nextExpiring.isEmpty()) {
        auto *next = new QWidget;
        // The lower bound keeps room for titles beside dates; the upper one stops the list from
        // spreading across a wide card although it has the stretch.
        next->setMinimumWidth(180);
        next->setMaximumWidth(260);
        auto *list = new QVBoxLayout(next);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(4);
        list->addWidget(listHeading(u"NEXT EXPIRING"_s));
        for (qsizetype i = 0; i < std::min<qsizetype>(3, classes.nextExpiring.size()); ++i) {
            const ShipDocument &document = classes.nextExpiring[i];
            const auto state = document.expiryStatus();
            auto *row = new QHBoxLayout;
            row->setSpacing(6);
            // The symbol and its tint are chosen by two parallel tests of the same state, so a new
            // state must be added to both. Any state other than expired or expiring falls through
            // to the green check.
            row->addWidget(new ui::SymbolLabel(state == DocumentExpiryStatus::expired ? u"xmark.circle.fill"_s
                    : state == DocumentExpiryStatus::expiring                         ? u"clock.badge.exclamationmark"_s
                                                                                      : u"checkmark.circle.fill"_s,
                9,
                state == DocumentExpiryStatus::expired        ? Tint::red
                    : state == DocumentExpiryStatus::expiring ? Tint::orange
                                                              : Tint::green));
            row->addWidget(new ui::ElidedLabel(document.title.isEmpty() ? u"Untitled Document"_s : document.title,
                               Text::footnote.medium()),
                1);
            row->addWidget(new ui::Label(document.expiryDateText(), Text::caption, ColorRole::secondaryText));
            list->addLayout(row);
        }
        line->addWidget(next, 1);
    }
    layout->addLayout(line);
}

// One pass over the vessel's contacts gathers the emergency ones and counts the favourites. The
// two are independent, so a contact that is both appears in both badges.
ContactsDashboardCard::ContactsDashboardCard(const AppViewModel &vm, QWidget *parent) : ui::Card(parent)
{
    setObjectName(u"contactsCard"_s);
    const ui::Ink colour = Tint::teal;
    frameRegisterCard(this, colour, 0.22);
    const auto contacts = StatisticsFigures::ofVessel(vm.contacts(), vm.selectedVesselID());
    auto *layout = registerHeader(this, u"person.2.fill"_s, colour, u"Ship's Contacts"_s,
        StatisticsFigures::countText(contacts.size(), u"contact"_s));
    if (contacts.isEmpty()) {
        layout->addWidget(emptyText(u"No contacts yet — open the Contacts tab to build your vessel's contact list."_s));
        return;
    }
    QList<ShipContact> emergency;
    int favourites = 0;
    for (const ShipContact &contact : contacts) {
        if (isEmergency(contact.role))
            emergency.append(contact);
        favourites += contact.isFavorite ? 1 : 0;
    }
    auto *line = new QHBoxLayout;
    line->setSpacing(14);
    auto *totals = new QVBoxLayout;
    totals->setSpacing(6);
    auto *countLine = new QHBoxLayout;
    countLine->setSpacing(6);
    countLine->addWidget(bigCount(contacts.size(), colour));
    countLine->addWidget(new ui::Label(u"Total"_s, Text::footnote, ColorRole::secondaryText));
    countLine->addStretch(1);
    totals->addLayout(countLine);
    if (!emergency.isEmpty())
        totals->addWidget(
            badge(u"sos.circle.fill"_s, u"%1 Emergency"_s.arg(LocaleFormat::count(emergency.size())), Tint::red), 0,
            Qt::AlignLeft);
    if (favourites > 0)
        totals->addWidget(
            badge(u"star.fill"_s, u"%1 Favourites"_s.arg(LocaleFormat::count(favourites)), Tint::yellow, 0.10), 0,
            Qt::AlignLeft);
    line->addLayout(totals);
    line->addWidget(verticalDivider(54));
    line->addWidget(chipGrid(StatisticsFigures::roleCounts(contacts), colour, 5), 1);
    // The divider belongs to the list and is added with it, so a card without emergency contacts
    // does not end in a loose line.
    if (!emergency.isEmpty()) {
        line->addWidget(verticalDivider(54));
        auto *list = new QVBoxLayout;
        list->setSpacing(4);
        list->addWidget(listHeading(u"EMERGENCY"_s));
        // Shows the first three in the order of the contacts. There is no line for the rest, but
        // the badge gives the full number.
        for (qsizetype i = 0; i < std::min<qsizetype>(3, emergency.size()); ++i) {
            auto *row = new QHBoxLayout;
            row->setSpacing(5);
            row->addWidget(new ui::SymbolLabel(u"sos.circle.fill"_s, 9, Tint::red));
            row->addWidget(new ui::ElidedLabel(emergency[i].displayName(), Text::footnote.medium()), 1);
            // A contact without a number gets no second label, and the name takes the whole row.
            if (!emergency[i].phone.isEmpty())
                row->addWidget(plainLabel(emergency[i].phone, Text::caption, ColorRole::secondaryText));
            list->addLayout(row);
        }
        auto *host = new QWidget;
        host->setMinimumWidth(190);
        // Setting the finished layout on the host makes the host the parent of the labels already
        // in it. The host exists to carry the minimum width, which a bare layout cannot hold.
        host->setLayout(list);
        line->addWidget(host);
    }
    layout->addLayout(line);
}
