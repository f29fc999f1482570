#include "app/ui/Label.h"

#include "app/ui/Style.h"

#include <QEvent>
#include <QHash>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

// What QLabel's measure of a plain text depends on.
struct MeasureKey {
    QString text;
    QString font; // QFont::key()
    int kind = 0; // a width, or sizeHintKind, minimumSizeHintKind
    int flags = 0; // alignment, word wrap
    int indent = 0;
    int margin = 0;
    QMargins contents;
    int frame = 0;
    int maximumWidth = 0; // a wrapped text's natural width is bounded by it

    bool operator==(const MeasureKey &other) const = default;
};

size_t qHash(const MeasureKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.kind, key.flags, key.indent, key.margin, key.contents.left(),
        key.contents.top(), key.contents.right(), key.contents.bottom(), key.frame, key.maximumWidth);
}

constexpr int sizeHintKind = -1;
constexpr int minimumSizeHintKind = -2;
// Past this many the kept measures start afresh: a bound on memory, far above one window's texts.
constexpr qsizetype keptMeasures = 16'384;

QHash<MeasureKey, QSize> &measures()
{
    static QHash<MeasureKey, QSize> kept;
    return kept;
}

} // namespace

Label::Label(const QString &text, const TextStyle &style, const Ink &ink, QWidget *parent)
    : QLabel(text, parent), m_ink(ink)
{
    // Not the role its parent suggests (a label inside a button would take the button's text
    // colour): the label's own ink.
    setForegroundRole(QPalette::WindowText);
    setTextFormat(Qt::PlainText);
    ui::setTextStyle(this, style);
    refreshColor();
}

Label::Label(QWidget *parent) : Label(QString(), Text::body, ColorRole::text, parent)
{
}

QString plainToolTip(const QString &text)
{
    if (text.isEmpty())
        return text;
    return u"<p style='white-space:pre-wrap'>"_s + text.toHtmlEscaped() + u"</p>"_s;
}

void Label::setInk(const Ink &ink)
{
    if (ink == m_ink)
        return;
    m_ink = ink;
    refreshColor();
}

void Label::setTextStyle(const TextStyle &style)
{
    ui::setTextStyle(this, style);
}

void Label::setCustomFont(const QFont &font)
{
    ui::clearTextStyle(this);
    setFont(font);
}

void Label::refreshColor()
{
    const QColor color = m_ink.textIn(Theme::of(palette()), Style::backdrop(this));
    if (palette().color(QPalette::WindowText) == color && palette().color(QPalette::Text) == color)
        return;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void Label::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refreshColor();
}

bool Label::event(QEvent *event)
{
    // A new parent may put the label on a card, and the first polish is when its place is known.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Polish)
        refreshColor();
    return QLabel::event(event);
}

QSize Label::measured(int kind, const std::function<QSize()> &measure) const
{
    ensurePolished(); // the style's font is part of the key
    // A rich text, a selectable one (both laid out as a document), a picture or a mnemonic is
    // measured as QLabel measures it, every time.
    constexpr Qt::TextInteractionFlags selectable = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    if (textFormat() != Qt::PlainText || (textInteractionFlags() & selectable) || !pixmap().isNull() || buddy())
        return measure();
    MeasureKey key {text(), font().key(), kind, int(alignment()) | (wordWrap() ? 1 << 30 : 0), indent(), margin(),
        contentsMargins(), frameWidth(), maximumWidth()};
    QHash<MeasureKey, QSize> &kept = measures();
    if (const auto found = kept.constFind(key); found != kept.constEnd())
        return *found;
    const QSize size = measure();
    if (kept.size() >= keptMeasures)
        kept.clear();
    kept.insert(std::move(key), size);
    return size;
}

QSize Label::sizeHint() const
{
    return measured(sizeHintKind, [this] { return QLabel::sizeHint(); });
}

QSize Label::minimumSizeHint() const
{
    return measured(minimumSizeHintKind, [this] { return QLabel::minimumSizeHint(); });
}

int Label::heightForWidth(int width) const
{
    if (width < 0)
        return QLabel::heightForWidth(width);
    return measured(width, [this, width] { return QSize(0, QLabel::heightForWidth(width)); }).height();
}

SymbolLabel::SymbolLabel(const QString &symbol, int size, const Ink &ink, QWidget *parent)
    : QLabel(parent), m_symbol(symbol), m_size(size), m_ink(ink)
{
    setObjectName(u"symbol:"_s + symbol);
    setAlignment(Qt::AlignCenter);
}

void SymbolLabel::setSymbol(const QString &symbol)
{
    m_symbol = symbol;
    update();
}

void SymbolLabel::setInk(const Ink &ink)
{
    m_ink = ink;
    update();
}

void SymbolLabel::setRotation(double degrees)
{
    m_rotation = degrees;
    update();
}

QSize SymbolLabel::sizeHint() const
{
    return {m_size, m_size};
}

void SymbolLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitOption option;
    option.initFrom(this);
    option.symbol = m_symbol;
    option.ink = m_ink;
    option.symbolRotation = m_rotation;
    const QRect box = QStyle::alignedRect(layoutDirection(), alignment(), QSize(m_size, m_size), rect());
    option.rect = box;
    Style::of(this)->drawControl(QStyle::ControlElement(CE_KitSymbol), &option, &painter, this);
}

} // namespace ui
