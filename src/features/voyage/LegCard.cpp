#include "features/voyage/LegCard.h"

#include "app/ui/Badge.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Style.h"
#include "app/ui/Typography.h"
#include "features/voyage/PlanNumberField.h"
#include "features/voyage/VoyageFigures.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QResizeEvent>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

const QStringList gridHeaders {u"Distance\n(NM)"_s, u"Speed\n(kts)"_s, u"Eng Burn\n(GPH)"_s, u"Gen Burn\n(GPH)"_s,
    u"Fuel Added\n(gal)"_s, u"Minutes"_s, u"Hours"_s, u"ETA"_s, u"Eng\nConsumed"_s, u"Gen\nConsumed"_s,
    u"Total Fuel\nNeeded"_s, u"Gen Idle\nFuel"_s, u"Leg Fuel\nConsumed"_s};
constexpr int firstFigure = 5;

// A cell of the grid: a fixed width set by the card, a separator line along its trailing edge.
class GridCell : public QWidget {
public:
    explicit GridCell(QWidget *parent) : QWidget(parent)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        m_content = new QHBoxLayout;
        m_content->setContentsMargins(0, 0, 0, 0);
        row->addLayout(m_content, 1);
        row->addWidget(new ui::Divider(this, Qt::Vertical));
    }
    QHBoxLayout *content() const { return m_content; }

private:
    QHBoxLayout *m_content;
};

} // namespace

ui::Tint LegCard::legTint(int legNumber)
{
    switch (legNumber) {
    case 1: return ui::Tint::blue;
    case 2: return ui::Tint::purple;
    case 3: return ui::Tint::teal;
    default: return ui::Tint::orange;
    }
}

LegCard::LegCard(std::function<VoyageLeg &()> leg, QWidget *parent)
    : ui::Card(parent), m_leg(std::move(leg)), m_departValue(Clock::now())
{
    setRadius(10);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    // Header: badge, ports, departure.
    m_header = new ui::Card(this);
    static_cast<ui::Card *>(m_header)->setRadius(0);
    static_cast<ui::Card *>(m_header)->setOutline(std::nullopt);
    auto *header = new QHBoxLayout(m_header);
    header->setContentsMargins(14, 9, 14, 9);
    header->setSpacing(10);
    m_badge = new ui::Badge(QString(), ui::Tint::blue, m_header);
    m_badge->setSolid(true);
    m_badge->setTextStyle(Text::callout.bold());
    m_badge->setPadding(8, 3);
    m_badge->setRadius(4);
    header->addWidget(m_badge);
    const auto portField = [&](const QString &placeholder, QString VoyageLeg::*port) {
        auto *field = new QLineEdit(m_header);
        field->setPlaceholderText(placeholder);
        ui::setTextStyle(field, Text::callout.medium());
        field->setMinimumWidth(180);
        field->setMaximumWidth(260);
        field->setMaximumHeight(34);
        connect(field, &QLineEdit::textEdited, this, [this, port](const QString &text) {
            m_leg().*port = text;
            emit changed();
        });
        header->addWidget(field);
        return field;
    };
    m_from = portField(u"From port / waypoint"_s, &VoyageLeg::fromPort);
    header->addWidget(new ui::SymbolLabel(u"arrow.right"_s, 13, ColorRole::secondaryText, m_header));
    m_to = portField(u"To port / waypoint"_s, &VoyageLeg::toPort);
    header->addStretch(1);
    m_departToggle = new QCheckBox(u"Depart Date/Time"_s, m_header);
    ui::setTextStyle(m_departToggle, Text::callout);
    header->addWidget(m_departToggle);
    m_departPicker = new QDateTimeEdit(m_header);
    m_departPicker->setCalendarPopup(true);
    m_departPicker->setDisplayFormat(LocaleFormat::dateTimeFormat());
    m_departPicker->setTimeSpec(Qt::LocalTime);
    {
        // The field sizes itself for its earliest and latest moments, whose digits can be narrower
        // than others in the kit's font: room for the same text with the widest digits.
        m_departPicker->ensurePolished();
        const QFontMetrics metrics(m_departPicker->font());
        const QString latest
            = m_departPicker->locale().toString(m_departPicker->maximumDateTime(), m_departPicker->displayFormat());
        QString widest = latest;
        for (QChar &c : widest) {
            if (c.isDigit())
                c = u'0';
        }
        const int missing = metrics.horizontalAdvance(widest) - metrics.horizontalAdvance(latest);
        if (missing > 0)
            m_departPicker->setMinimumWidth(m_departPicker->sizeHint().width() + missing);
    }
    header->addWidget(m_departPicker);
    connect(m_departToggle, &QCheckBox::toggled, this, [this](bool on) {
        VoyageLeg &l = m_leg();
        if (on && !l.departDate)
            l.departDate = m_departValue;
        else if (!on)
            l.departDate.reset();
        m_departPicker->setVisible(on);
        refresh();
        emit changed();
    });
    connect(m_departPicker, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &value) {
        m_departValue = value.toUTC();
        if (m_departToggle->isChecked()) {
            m_leg().departDate = m_departValue;
            refresh();
            emit changed();
        }
    });
    column->addWidget(m_header);
    column->addWidget(new ui::Divider(this));

    // The grid: a header row and a value row, the same column widths.
    m_gridHeader = new ui::Card(this);
    static_cast<ui::Card *>(m_gridHeader)->setRadius(0);
    static_cast<ui::Card *>(m_gridHeader)->setOutline(std::nullopt);
    static_cast<ui::Card *>(m_gridHeader)->setFill(ColorRole::surface);
    m_gridHeader->setFixedHeight(46);
    m_gridValues = new QWidget(this);
    m_gridValues->setFixedHeight(52);
    // The cells are placed by hand: widths rounded one by one may add up to a little more than
    // the row, which must not make the row ask for more room.
    m_gridValues->installEventFilter(this);
    for (int i = 0; i < VoyageFigures::legGridColumnCount; ++i) {
        auto *headCell = new GridCell(m_gridHeader);
        auto *title = new ui::Label(gridHeaders[i], Text::callout.semibold(), ColorRole::secondaryText, headCell);
        title->setAlignment(Qt::AlignCenter);
        headCell->content()->addWidget(title);
        m_headerCells << headCell;

        auto *valueCell = new GridCell(m_gridValues);
        if (i < firstFigure) {
            auto *frame = new ui::Card(valueCell);
            frame->setRadius(6);
            auto *inFrame = new QHBoxLayout(frame);
            inFrame->setContentsMargins(8, 0, 8, 0);
            PlanNumberField *field = nullptr;
            switch (i) {
            case 0:
                field = new PlanNumberField(
                    [this] {
                        const VoyageLeg &l = m_leg();
                        return l.waypoints.size() >= 2 ? l.routeDistanceNM() : l.distanceNM;
                    },
                    [this](double v) {
                        if (m_leg().waypoints.size() < 2)
                            m_leg().distanceNM = v;
                    },
                    1, frame);
                break;
            case 1:
                field = new PlanNumberField(
                    [this] { return m_leg().speedKnots; }, [this](double v) { m_leg().speedKnots = v; }, 1, frame);
                break;
            case 2:
                field = new PlanNumberField([this] { return m_leg().engineBurnGPH; },
                    [this](double v) { m_leg().engineBurnGPH = v; }, 1, frame);
                break;
            case 3:
                field = new PlanNumberField(
                    [this] { return m_leg().generatorGPH; }, [this](double v) { m_leg().generatorGPH = v; }, 1, frame);
                break;
            default:
                field = new PlanNumberField(
                    [this] { return m_leg().fuelAdded; }, [this](double v) { m_leg().fuelAdded = v; }, 1, frame);
                break;
            }
            ui::makePlain(field);
            field->setAlignment(Qt::AlignCenter);
            ui::setTextStyle(field, Text::callout.semibold());
            field->setAccessibleName(QString(gridHeaders[i]).replace(u'\n', u' '));
            connect(field, &PlanNumberField::edited, this, [this] {
                refresh();
                emit changed();
            });
            inFrame->addWidget(field);
            valueCell->content()->setContentsMargins(4, 4, 4, 4);
            valueCell->content()->addWidget(frame);
            m_fields << field;
        } else {
            auto *figure = new ui::Label(QString(), Text::callout.medium(), ColorRole::secondaryText, valueCell);
            figure->setAlignment(Qt::AlignCenter);
            valueCell->content()->addWidget(figure);
            m_figures << figure;
        }
        m_valueCells << valueCell;
    }
    column->addWidget(m_gridHeader);
    column->addWidget(new ui::Divider(this));
    column->addWidget(m_gridValues);
    column->addWidget(new ui::Divider(this));

    // Footer: the route.
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(14, 8, 14, 8);
    footer->setSpacing(10);
    m_routeButton = new ui::PillButton(QString(), ui::Tint::blue, ui::Fill::solid, this);
    m_routeButton->setSymbol(u"map"_s, 12);
    m_routeButton->setTextStyle(Text::subheadline.medium());
    m_routeButton->setPadding(12, 6);
    m_routeButton->setToolTip(u"Open a map to plan or edit the route for this leg"_s);
    m_routeButton->setVisible(false);
    connect(m_routeButton, &QPushButton::clicked, this, [this] {
        if (m_onRoute)
            m_onRoute(m_leg().id);
    });
    footer->addWidget(m_routeButton);
    m_routeStatus = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, this);
    footer->addWidget(m_routeStatus);
    footer->addStretch(1);
    m_clearRoute = new ui::PillButton(u"Clear route"_s, ui::Ink(ui::Tint::red).withAlpha(0.8), ui::Fill::plain, this);
    m_clearRoute->setTextStyle(Text::caption);
    m_clearRoute->setToolTip(u"Remove all waypoints and return to manual distance entry"_s);
    connect(m_clearRoute, &QPushButton::clicked, this, [this] {
        m_leg().waypoints.clear();
        refresh();
        emit changed();
    });
    footer->addWidget(m_clearRoute);
    column->addLayout(footer);
    m_routeDistance = nullptr;

    // The departure as the leg has it when the card is made.
    const VoyageLeg &l = m_leg();
    if (l.departDate)
        m_departValue = *l.departDate;
    {
        const QSignalBlocker blockToggle(m_departToggle);
        const QSignalBlocker blockPicker(m_departPicker);
        m_departToggle->setChecked(l.departDate.has_value());
        m_departPicker->setDateTime(m_departValue.toTimeZone(Clock::timeZone()));
    }
    m_departPicker->setVisible(l.departDate.has_value());
    refresh();
}

void LegCard::setRouteRequestHandler(std::function<void(const QUuid &)> handler)
{
    m_onRoute = std::move(handler);
    m_routeButton->setVisible(bool(m_onRoute));
}

void LegCard::applyLegColor()
{
    const int number = m_leg().legNumber;
    if (number == m_colorNumber)
        return;
    m_colorNumber = number;
    const ui::Tint tint = legTint(number);
    setOutline(ui::Ink(tint).withAlpha(0.22), 1);
    static_cast<ui::Card *>(m_header)->setFill(ui::Ink(tint).withAlpha(0.08));
    m_badge->setInk(tint);
    m_routeButton->setInk(tint);
    for (int i = 0; i < firstFigure; ++i) {
        auto *frame = qobject_cast<ui::Card *>(m_fields[i]->parentWidget());
        const ui::Ink ink = i == 4 ? ui::Ink(tint) : ui::Ink(ColorRole::accent);
        frame->setFill(ink.withAlpha(0.10));
        frame->setOutline(ink.withAlpha(0.5), 1.5);
    }
    for (int i : {10 - firstFigure, 12 - firstFigure})
        m_figures[i]->setInk(tint);
}

void LegCard::refresh()
{
    const VoyageLeg &l = m_leg();
    applyLegColor();
    m_badge->setText(u"LEG %1"_s.arg(l.legNumber));
    if (!m_from->hasFocus())
        m_from->setText(l.fromPort);
    if (!m_to->hasFocus())
        m_to->setText(l.toPort);
    const qsizetype n = l.waypoints.size();
    PlanNumberField *distance = m_fields[0];
    distance->setEnabled(n < 2);
    // A route now gives the distance: a manual one typed and not taken is set aside with it.
    if (n >= 2)
        distance->discardTyped();
    distance->setToolTip(n < 2 ? u"Manual leg distance in nautical miles"_s
                               : u"Computed from %1 waypoints. Clear waypoints to enter manually."_s.arg(n));
    auto *distanceFrame = qobject_cast<ui::Card *>(distance->parentWidget());
    const ui::Ink distanceInk = n < 2 ? ui::Ink(ColorRole::accent) : ui::Ink(legTint(l.legNumber));
    distanceFrame->setFill(distanceInk.withAlpha(0.10));
    distanceFrame->setOutline(distanceInk.withAlpha(0.5), 1.5);
    for (PlanNumberField *field : m_fields)
        field->refresh();

    const double hours = l.legHours();
    m_figures[0]->setText(LocaleFormat::number(hours * 60, 0));
    m_figures[1]->setText(LocaleFormat::number(hours, 1)); // as the totals, the PDF and the search show a leg's hours
    m_figures[2]->setText(VoyageFigures::etaText(l, Clock::timeZone()));
    m_figures[3]->setText(VoyageFigures::gallons(l.engineBurnGPH * hours));
    m_figures[4]->setText(VoyageFigures::gallons(l.generatorGPH * hours));
    m_figures[5]->setText(VoyageFigures::gallons(l.fuelConsumed()));
    m_figures[6]->setText(VoyageFigures::gallons(l.generatorGPH * hours * 0.2));
    m_figures[7]->setText(VoyageFigures::gallons(l.engineBurnGPH * hours));

    m_routeButton->setText(!m_editable ? u"Show route on map"_s : n > 0 ? u"Edit route"_s : u"Plan route on map"_s);
    m_routeButton->setVisible(m_onRoute && (m_editable || n > 0));
    m_routeStatus->setText(VoyageFigures::routeStatusText(l));
    m_clearRoute->setVisible(m_editable && n > 0);
}

void LegCard::setEditable(bool editable)
{
    if (editable == m_editable)
        return;
    m_editable = editable;
    m_from->setReadOnly(!editable);
    m_to->setReadOnly(!editable);
    m_departToggle->setEnabled(editable);
    m_departPicker->setReadOnly(!editable);
    for (PlanNumberField *field : std::as_const(m_fields))
        field->setReadOnly(!editable);
    refresh();
}

QString LegCard::figure(const QString &header) const
{
    for (int i = 0; i < VoyageFigures::legGridColumnCount; ++i) {
        if (QString(gridHeaders[i]).replace(u'\n', u' ') != header)
            continue;
        return i < firstFigure ? m_fields[i]->text() : m_figures[i - firstFigure]->text();
    }
    return {};
}

PlanNumberField *LegCard::numberField(const QString &header) const
{
    for (int i = 0; i < firstFigure; ++i)
        if (QString(gridHeaders[i]).replace(u'\n', u' ') == header)
            return m_fields[i];
    return nullptr;
}

QString LegCard::routeStatus() const
{
    return m_routeStatus->text();
}

QString LegCard::routeButtonText() const
{
    return m_routeButton->text();
}

bool LegCard::showsClearRoute() const
{
    return !m_clearRoute->isHidden();
}

bool LegCard::distanceEditable() const
{
    return m_fields[0]->isEnabled();
}

QString LegCard::distanceHelp() const
{
    return m_fields[0]->toolTip();
}

std::array<int, 13> LegCard::gridWidths() const
{
    std::array<int, 13> widths {};
    for (int i = 0; i < 13; ++i)
        widths[i] = m_valueCells[i]->width();
    return widths;
}

bool LegCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_gridValues && event->type() == QEvent::Resize)
        layOutGrid();
    return ui::Card::eventFilter(watched, event);
}

void LegCard::layOutGrid()
{
    const auto widths = VoyageFigures::columnWidths(m_gridValues->width());
    int x = 0;
    for (int i = 0; i < VoyageFigures::legGridColumnCount; ++i) {
        m_headerCells[i]->setGeometry(x, 0, widths[i], m_gridHeader->height());
        m_valueCells[i]->setGeometry(x, 0, widths[i], m_gridValues->height());
        x += widths[i];
    }
}
