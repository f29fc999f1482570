#include "app/widgets/ExportFilterSheet.h"

#include "model/Clock.h"
#include "model/Formatting.h"
#include "platform/gui/Symbols.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString allCategories = u"All"_s;

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(u"color: palette(mid);"_s);
    line->setFixedHeight(1);
    return line;
}

QLabel *symbolLabel(const QString &name, int size, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(Symbols::pixmap(name, size, color, parent->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

QLabel *textLabel(
    const QString &text, int pixelSize, QFont::Weight weight, QWidget *parent, const QString &colorRole = QString())
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    label->setFont(f);
    if (!colorRole.isEmpty())
        label->setStyleSheet(u"color: palette(%1);"_s.arg(colorRole));
    return label;
}

// A section label: symbol and semibold text.
QWidget *sectionLabel(const QString &symbol, const QString &text, const QColor &color, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(symbolLabel(symbol, 13, color, w));
    row->addWidget(textLabel(text, 13, QFont::DemiBold, w));
    row->addStretch();
    return w;
}

} // namespace

ExportFilterSheet::ExportFilterSheet(QString title, ExportFormat format, bool showCategoryFilter,
    QStringList categories, ExportCallback onExport, QWidget *parent)
    : QDialog(parent), m_title(std::move(title)), m_format(format), m_showCategoryFilter(showCategoryFilter),
      m_categories(std::move(categories)), m_onExport(std::move(onExport)), m_selectedCategory(allCategories)
{
    // The custom range starts one calendar month back, same time of day.
    const QDateTime now = Clock::now().toTimeZone(Clock::timeZone());
    m_customEnd = now;
    m_customStart = now.addMonths(-1);

    setWindowModality(Qt::WindowModal);
    setWindowTitle(u"Export "_s + m_title);
    setFixedWidth(420);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(divider(this));
    column->addWidget(buildBody());
    column->addWidget(divider(this));
    column->addWidget(buildFooter());
    refresh();
}

QWidget *ExportFilterSheet::buildHeader()
{
    const QColor accent = palette().color(QPalette::Highlight);
    auto *header = new QWidget(this);
    header->setObjectName(u"exportHeader"_s);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Button);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(18, 18, 18, 18);
    row->setSpacing(10);
    row->addWidget(symbolLabel(u"square.and.arrow.up"_s, 16, accent, header));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(textLabel(u"Export "_s + m_title, 15, QFont::DemiBold, header));
    titles->addWidget(textLabel(u"Choose date range and filters"_s, 11, QFont::Normal, header, u"placeholder-text"_s));
    row->addLayout(titles);
    row->addStretch();
    auto *close = new QToolButton(header);
    close->setAutoRaise(true);
    close->setIcon(Symbols::icon(u"xmark.circle.fill"_s, palette().color(QPalette::PlaceholderText), 16));
    close->setIconSize(QSize(16, 16));
    close->setToolTip(u"Close"_s);
    close->setStyleSheet(u"QToolButton { border: none; }"_s);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
    return header;
}

QWidget *ExportFilterSheet::buildBody()
{
    const QColor accent = palette().color(QPalette::Highlight);
    auto *body = new QWidget(this);
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(18, 18, 18, 18);
    col->setSpacing(18);

    // Date range section.
    auto *range = new QVBoxLayout;
    range->setSpacing(10);
    range->addWidget(sectionLabel(u"calendar"_s, u"Date Range"_s, accent, body));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    m_chips = new QButtonGroup(body);
    m_chips->setExclusive(true);
    int index = 0;
    for (RangePreset preset : allCases<RangePreset>()) {
        auto *chip = new QPushButton(rawValue(preset), body);
        chip->setCheckable(true);
        chip->setMinimumWidth(10);
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setStyleSheet(uR"(
            QPushButton { font-size: 12px; padding: 7px 0; border-radius: 6px;
                          border: 1px solid palette(mid); background: palette(button); color: palette(button-text); }
            QPushButton:checked { font-weight: 600; background: palette(highlight);
                                  border-color: palette(highlight); color: white; })"_s);
        m_chips->addButton(chip, index);
        grid->addWidget(chip, index / 3, index % 3);
        ++index;
    }
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    connect(m_chips, &QButtonGroup::idClicked, this, [this](int id) { setPreset(RangePreset(id)); });
    range->addLayout(grid);

    // The custom row: two day pickers.
    m_customRow = new QFrame(body);
    m_customRow->setObjectName(u"customRow"_s);
    m_customRow->setStyleSheet(
        u"QFrame#customRow { background: palette(alternate-base); border: 1px solid palette(midlight); border-radius: 8px; }"_s);
    auto *custom = new QHBoxLayout(m_customRow);
    custom->setContentsMargins(10, 10, 10, 10);
    custom->setSpacing(12);
    auto picker = [this](const QString &caption, QDateEdit *&edit, const QDateTime &value) {
        auto *box = new QVBoxLayout;
        box->setSpacing(4);
        box->addWidget(textLabel(caption, 11, QFont::Normal, m_customRow, u"placeholder-text"_s));
        edit = new QDateEdit(value.date(), m_customRow);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
        box->addWidget(edit);
        return box;
    };
    custom->addLayout(picker(u"From"_s, m_startPicker, m_customStart));
    custom->addWidget(
        textLabel(u"\u2192"_s, 13, QFont::Normal, m_customRow, u"placeholder-text"_s), 0, Qt::AlignBottom);
    custom->addLayout(picker(u"To"_s, m_endPicker, m_customEnd));
    custom->addStretch();
    // The pickers edit the day only; the time of day the range held is kept.
    connect(m_startPicker, &QDateEdit::dateChanged, this, [this](QDate d) {
        m_customStart = QDateTime(d, m_customStart.toTimeZone(Clock::timeZone()).time(), Clock::timeZone());
        refresh();
    });
    connect(m_endPicker, &QDateEdit::dateChanged, this, [this](QDate d) {
        m_customEnd = QDateTime(d, m_customEnd.toTimeZone(Clock::timeZone()).time(), Clock::timeZone());
        refresh();
    });
    range->addWidget(m_customRow);

    m_description = textLabel(QString(), 11, QFont::Normal, body, u"placeholder-text"_s);
    range->addWidget(m_description);
    col->addLayout(range);

    // Category section.
    if (showsCategorySection()) {
        col->addWidget(divider(body));
        auto *cat = new QVBoxLayout;
        cat->setSpacing(10);
        cat->addWidget(sectionLabel(u"tag"_s, u"Category Filter"_s, accent, body));
        m_categoryPicker = new QComboBox(body);
        m_categoryPicker->addItem(u"All Categories"_s, allCategories);
        for (const QString &c : m_categories)
            m_categoryPicker->addItem(c, c);
        m_categoryPicker->setAccessibleName(u"Category"_s);
        connect(m_categoryPicker, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_selectedCategory = m_categoryPicker->itemData(i).toString(); });
        cat->addWidget(m_categoryPicker);
        col->addLayout(cat);
    }

    col->addWidget(divider(body));
    auto *formatRow = new QHBoxLayout;
    formatRow->setSpacing(8);
    formatRow->addWidget(symbolLabel(symbol(m_format), 12, accent, body));
    formatRow->addWidget(textLabel(u"Format: "_s + caption(m_format), 12, QFont::Normal, body, u"placeholder-text"_s));
    formatRow->addStretch();
    col->addLayout(formatRow);
    return body;
}

QWidget *ExportFilterSheet::buildFooter()
{
    auto *footer = new QWidget(this);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(18, 18, 18, 18);
    auto *cancel = new QPushButton(u"Cancel"_s, footer);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject); // Escape rejects too
    row->addWidget(cancel);
    row->addStretch();
    auto *exportButton = new QPushButton(u"Export"_s, footer);
    exportButton->setObjectName(u"exportButton"_s);
    exportButton->setIcon(Symbols::icon(u"square.and.arrow.up"_s, Qt::white, 14));
    exportButton->setDefault(true);
    exportButton->setStyleSheet(
        u"QPushButton#exportButton { background: palette(highlight); color: white; border-radius: 5px;"
        " padding: 4px 12px; font-weight: 600; }"_s);
    connect(exportButton, &QPushButton::clicked, this, &ExportFilterSheet::performExport);
    row->addWidget(exportButton);
    return footer;
}

void ExportFilterSheet::setPreset(RangePreset preset)
{
    m_preset = preset;
    refresh();
}

void ExportFilterSheet::setCustomRange(const QDateTime &start, const QDateTime &end)
{
    m_customStart = start;
    m_customEnd = end;
    const QSignalBlocker b1(m_startPicker), b2(m_endPicker);
    m_startPicker->setDate(start.toTimeZone(Clock::timeZone()).date());
    m_endPicker->setDate(end.toTimeZone(Clock::timeZone()).date());
    refresh();
}

void ExportFilterSheet::setSelectedCategory(const QString &category)
{
    m_selectedCategory = category;
    if (m_categoryPicker) {
        const int i = m_categoryPicker->findData(category);
        const QSignalBlocker block(m_categoryPicker);
        m_categoryPicker->setCurrentIndex(std::max(i, 0));
    }
}

bool ExportFilterSheet::showsCategorySection() const
{
    return m_showCategoryFilter && !m_categories.isEmpty();
}

ExportDateRange ExportFilterSheet::resolvedRange(
    RangePreset preset, const QDateTime &customStart, const QDateTime &customEnd)
{
    switch (preset) {
    case RangePreset::allTime: return ExportDateRange::allTime();
    case RangePreset::last30: return ExportDateRange::lastDays(30);
    case RangePreset::last90: return ExportDateRange::lastDays(90);
    case RangePreset::last12m: return ExportDateRange::lastMonths(12);
    case RangePreset::thisYear: return ExportDateRange::yearToDate();
    case RangePreset::custom: {
        const QTimeZone zone = Clock::timeZone();
        return ExportDateRange::wholeDays(customStart.toTimeZone(zone).date(), customEnd.toTimeZone(zone).date(), zone);
    }
    }
    return ExportDateRange::allTime();
}

ExportDateRange ExportFilterSheet::resolvedRange() const
{
    return resolvedRange(m_preset, m_customStart, m_customEnd);
}

QString ExportFilterSheet::rangeDescription() const
{
    const ExportDateRange range = resolvedRange();
    const QTimeZone zone = Clock::timeZone();
    return u"From %1 to %2"_s.arg(
        Formatting::mediumDate(range.start, QLocale(), zone), Formatting::mediumDate(range.end, QLocale(), zone));
}

QString ExportFilterSheet::descriptionLine() const
{
    return m_preset == RangePreset::allTime ? u"Exporting all records"_s : rangeDescription();
}

void ExportFilterSheet::performExport()
{
    std::optional<QString> category;
    if (showsCategorySection() && m_selectedCategory != allCategories)
        category = m_selectedCategory;
    const ExportDateRange range = resolvedRange();
    if (m_onExport)
        m_onExport(range, category);
    accept();
}

void ExportFilterSheet::refresh()
{
    if (auto *chip = m_chips->button(int(m_preset)))
        chip->setChecked(true);
    m_customRow->setVisible(m_preset == RangePreset::custom);
    m_description->setText(descriptionLine());
    // The height follows the content: the custom row comes and goes.
    if (layout())
        resize(width(), layout()->sizeHint().height());
}
