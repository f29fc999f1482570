/*
 * Builds a fixed-width, window-modal dialog that turns a choice of period and category into one
 * callback call. The constructor fills the members the widgets start from, stacks header, body and
 * footer, then calls refresh. The choice lives in m_preset, m_customStart, m_customEnd and
 * m_selectedCategory; whatever changes the period writes its member and calls refresh, which
 * brings the chips, custom row, description and height in line. No computed range is stored: the
 * description and performExport each work it out through resolvedRange.
 */
#include "app/widgets/ExportFilterSheet.h"

#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

// Stands for "no category filter". It is the initial m_selectedCategory and the data of the
// picker's first row, and performExport compares against it, so all three have to use the same
// value.
const QString allCategories = u"All"_s;

// A section label: symbol and semibold text.
QWidget *sectionLabel(const QString &symbol, const QString &text, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new ui::SymbolLabel(symbol, 13, ColorRole::accentText, w));
    row->addWidget(new ui::Label(text, Text::body.semibold(), ColorRole::text, w));
    row->addStretch();
    return w;
}

} // namespace

// The build calls read members, so those come first: the header uses m_title, the body m_format,
// m_categories and the two custom dates. refresh comes last because it uses the chips, custom row
// and description that buildBody creates.
ExportFilterSheet::ExportFilterSheet(QString title, ExportFormat format, bool showCategoryFilter,
    QStringList categories, ExportCallback onExport, QWidget *parent)
    : QDialog(parent), m_title(std::move(title)), m_format(format), m_showCategoryFilter(showCategoryFilter),
      m_categories(std::move(categories)), m_onExport(std::move(onExport)), m_selectedCategory(allCategories)
{
    // The custom range starts one calendar month back, same time of day.
    const QDateTime now = Clock::now().toTimeZone(Clock::timeZone());
    m_customEnd = now;
    // addMonths clamps to the length of the target month: opened on 31 March, the range starts on
    // 28 February, or on the 29th in a leap year.
    m_customStart = now.addMonths(-1);

    setWindowModality(Qt::WindowModal);
    setWindowTitle(u"Export "_s + m_title);
    setFixedWidth(420);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(new ui::Divider(this));
    column->addWidget(buildBody());
    column->addWidget(new ui::Divider(this));
    column->addWidget(buildFooter());
    refresh();
}

QWidget *ExportFilterSheet::buildHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(u"exportHeader"_s);
    // A plain QWidget paints no background by itself; auto-fill makes it paint the role set next.
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Button);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(18, 18, 18, 18);
    row->setSpacing(10);
    row->addWidget(new ui::SymbolLabel(u"square.and.arrow.up"_s, 16, ColorRole::accentText, header));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(u"Export "_s + m_title, Text::headline, ColorRole::text, header));
    titles->addWidget(
        new ui::Label(u"Choose date range and filters"_s, Text::footnote, ColorRole::secondaryText, header));
    row->addLayout(titles);
    row->addStretch();
    auto *close = new ui::SymbolButton(u"xmark.circle.fill"_s, 16, ColorRole::secondaryText, header);
    close->setToolTip(u"Close"_s);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
    return header;
}

QWidget *ExportFilterSheet::buildBody()
{
    auto *body = new QWidget(this);
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(18, 18, 18, 18);
    col->setSpacing(18);

    // Date range section.
    auto *range = new QVBoxLayout;
    range->setSpacing(10);
    range->addWidget(sectionLabel(u"calendar"_s, u"Date Range"_s, body));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    m_chips = new QButtonGroup(body);
    m_chips->setExclusive(true);
    // Chip ids are the integer values of RangePreset: a clicked id is cast back to a preset, and
    // refresh finds a chip by int(m_preset). This holds only while allCases yields the presets in
    // enum order.
    int index = 0;
    for (RangePreset preset : allCases<RangePreset>()) {
        auto *chip = new ui::PillButton(rawValue(preset), ColorRole::text, ui::Fill::bordered, body);
        chip->setCheckable(true);
        chip->setTextStyle(Text::subheadline);
        chip->setRadius(ui::Metrics::radiusControl);
        chip->setPadding(0, 7);
        // The low minimum lets the three equal columns set the chip width instead of the text: 420
        // less 36 of margins and 16 of gaps leaves 368, about 122 per chip.
        chip->setMinimumWidth(10);
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The chosen range reads a little heavier.
        connect(chip, &QPushButton::toggled, chip,
            [chip](bool on) { chip->setTextStyle(on ? Text::subheadline.semibold() : Text::subheadline); });
        m_chips->addButton(chip, index);
        // Three chips per row: thisYear, index 4, lands in row 1, column 1.
        grid->addWidget(chip, index / 3, index % 3);
        ++index;
    }
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    // idClicked follows clicks, not setChecked, so refresh can check a chip without re-entering
    // setPreset.
    connect(m_chips, &QButtonGroup::idClicked, this, [this](int id) { setPreset(RangePreset(id)); });
    range->addLayout(grid);

    // The custom row: two day pickers.
    auto *customRow = new ui::Card(body);
    customRow->setFill(ColorRole::window);
    customRow->setOutline(ui::Ink(ColorRole::separator), 1);
    customRow->setRadius(ui::Metrics::radiusCard);
    m_customRow = customRow;
    m_customRow->setObjectName(u"customRow"_s);
    auto *custom = new QHBoxLayout(m_customRow);
    custom->setContentsMargins(10, 10, 10, 10);
    custom->setSpacing(12);
    // `edit` refers to the member pointer, so a call both builds a captioned column and fills
    // m_startPicker or m_endPicker. value.date() needs no conversion here because the constructor
    // made both dates in Clock's zone.
    auto picker = [this](const QString &caption, QDateEdit *&edit, const QDateTime &value) {
        auto *box = new QVBoxLayout;
        box->setSpacing(4);
        box->addWidget(new ui::Label(caption, Text::footnote, ColorRole::secondaryText, m_customRow));
        edit = new QDateEdit(value.date(), m_customRow);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(LocaleFormat::dateFormat());
        box->addWidget(edit);
        return box;
    };
    custom->addLayout(picker(u"From"_s, m_startPicker, m_customStart));
    custom->addWidget(
        new ui::Label(u"\u2192"_s, Text::body, ColorRole::secondaryText, m_customRow), 0, Qt::AlignBottom);
    custom->addLayout(picker(u"To"_s, m_endPicker, m_customEnd));
    custom->addStretch();
    // The pickers edit the day only; the time of day the range held is kept.
    connect(m_startPicker, &QDateEdit::dateChanged, this, [this](QDate d) {
        // After setCustomRange the held value may carry another zone, so it is converted before
        // its time is taken. With 14:25 held, picking 3 June gives 3 June 14:25 in Clock's zone.
        m_customStart = QDateTime(d, m_customStart.toTimeZone(Clock::timeZone()).time(), Clock::timeZone());
        refresh();
    });
    connect(m_endPicker, &QDateEdit::dateChanged, this, [this](QDate d) {
        m_customEnd = QDateTime(d, m_customEnd.toTimeZone(Clock::timeZone()).time(), Clock::timeZone());
        refresh();
    });
    range->addWidget(m_customRow);

    m_description = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, body);
    range->addWidget(m_description);
    col->addLayout(range);

    // Category section.
    if (showsCategorySection()) {
        col->addWidget(new ui::Divider(body));
        auto *cat = new QVBoxLayout;
        cat->setSpacing(10);
        cat->addWidget(sectionLabel(u"tag"_s, u"Category Filter"_s, body));
        // Created only with the section; otherwise m_categoryPicker stays null and its users have
        // to check.
        m_categoryPicker = new QComboBox(body);
        m_categoryPicker->addItem(u"All Categories"_s, allCategories);
        for (const QString &c : m_categories)
            m_categoryPicker->addItem(c, c);
        m_categoryPicker->setAccessibleName(u"Category"_s);
        // Connected once the rows are in: adding the first row moves the index from -1 to 0, which
        // needs no handling because m_selectedCategory already holds that row's data.
        connect(m_categoryPicker, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_selectedCategory = m_categoryPicker->itemData(i).toString(); });
        cat->addWidget(m_categoryPicker);
        col->addLayout(cat);
    }

    col->addWidget(new ui::Divider(body));
    auto *formatRow = new QHBoxLayout;
    formatRow->setSpacing(8);
    formatRow->addWidget(new ui::SymbolLabel(symbol(m_format), 12, ColorRole::accentText, body));
    formatRow->addWidget(
        new ui::Label(u"Format: "_s + caption(m_format), Text::subheadline, ColorRole::secondaryText, body));
    formatRow->addStretch();
    col->addLayout(formatRow);
    return body;
}

QWidget *ExportFilterSheet::buildFooter()
{
    auto *footer = new QWidget(this);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(18, 18, 18, 18);
    auto *cancel = new ui::PillButton(u"Cancel"_s, ColorRole::text, ui::Fill::bordered, footer);
    cancel->setTextStyle(Text::body);
    cancel->setRadius(ui::Metrics::radiusBadge);
    cancel->setPadding(12, 4);
    // Without auto-default, Return pressed while Cancel has the focus goes to the dialog's default
    // button, Export.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject); // Escape rejects too
    row->addWidget(cancel);
    row->addStretch();
    auto *exportButton = new ui::PillButton(u"Export"_s, ColorRole::accent, ui::Fill::solid, footer);
    exportButton->setObjectName(u"exportButton"_s);
    exportButton->setSymbol(u"square.and.arrow.up"_s, 14);
    exportButton->setTextStyle(Text::body.semibold());
    exportButton->setRadius(ui::Metrics::radiusBadge);
    exportButton->setPadding(12, 4);
    exportButton->setDefault(true);
    connect(exportButton, &QPushButton::clicked, this, &ExportFilterSheet::performExport);
    row->addWidget(exportButton);
    return footer;
}

void ExportFilterSheet::setPreset(RangePreset preset)
{
    m_preset = preset;
    refresh();
}

// Stores both values as given and shows their days in Clock's zone. The preset is left alone, so
// the dates affect the resolved range only while it is custom.
void ExportFilterSheet::setCustomRange(const QDateTime &start, const QDateTime &end)
{
    m_customStart = start;
    m_customEnd = end;
    // Unblocked, a setDate that changes the day would run the dateChanged handler, which rewrites
    // the stored value in Clock's zone and refreshes an extra time.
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

// An empty list hides the section even when the caller asked for it. Both members keep their
// constructor values, so the answer stays in step with what buildBody created.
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
        // Days are taken in Clock's zone, not the one a value carries. With Clock at UTC+2, an end
        // of 5 May 23:30 UTC is 6 May 01:30, so 6 May is passed on.
        const QTimeZone zone = Clock::timeZone();
        return ExportDateRange::wholeDays(customStart.toTimeZone(zone).date(), customEnd.toTimeZone(zone).date(), zone);
    }
    }
    // Reached only by a value outside the enum, such as one cast from an unknown integer.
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

// The callback runs before accept, while the dialog is still open. Its arguments refer to locals
// of this method, so it must copy whatever it keeps. The range is computed at this moment, not
// when the preset was chosen.
void ExportFilterSheet::performExport()
{
    std::optional<QString> category;
    if (showsCategorySection() && m_selectedCategory != allCategories)
        category = m_selectedCategory;
    const ExportDateRange range = resolvedRange();
    // Calling an empty std::function throws, so a sheet without a callback just closes.
    if (m_onExport)
        m_onExport(range, category);
    accept();
}

void ExportFilterSheet::refresh()
{
    // The group is exclusive, so checking this chip unchecks the previous one, and the toggled
    // handlers restyle both. After a click the chip is already checked and nothing changes.
    if (auto *chip = m_chips->button(int(m_preset)))
        chip->setChecked(true);
    // Must precede the resize below, because a layout leaves hidden widgets out of its size hint.
    m_customRow->setVisible(m_preset == RangePreset::custom);
    m_description->setText(descriptionLine());
    // The height follows the content: the custom row comes and goes.
    if (layout())
        resize(width(), layout()->sizeHint().height());
}
