/*
 * Runs a five-page wizard whose whole appearance follows from m_step, m_isCreating and the text
 * typed so far. The constructor builds the pages in step order, and goBack, goNext and the two
 * name fields' edits all end in refresh, which brings dots, page, focus, buttons and titles into
 * line. Leaving page 3 goes through createFirstVessel, which writes the vessel, the profile and
 * the completion flag before page 4 appears. completeOnboarding then hands control back to the
 * presenter through the two callbacks.
 */
#include "features/auth/OnboardingView.h"

#include "app/ui/Card.h"
#include "app/ui/FormRow.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/Style.h"
#include "app/widgets/FormControls.h"
#include "cloud/UserProfileService.h"
#include "features/auth/AuthControls.h"
#include "model/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/UserName.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>


using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

// The chosen entry is saved and uploaded as its text, so rewording one changes the stored data.
// The defaults "Captain" and "Motor Yacht" given to picker must stay in these lists, because a
// combo box that is not editable ignores a text it does not hold.
const QStringList OnboardingView::roles {u"Owner"_s, u"Captain"_s, u"Crew"_s, u"Manager"_s, u"Other"_s};
const QStringList OnboardingView::vesselTypes {u"Motor Yacht"_s, u"Sailing Yacht"_s, u"Catamaran"_s, u"Motor Sailer"_s,
    u"Sport Fisher"_s, u"Center Console"_s, u"Trawler"_s, u"Superyacht"_s, u"Mega Yacht"_s, u"Tender"_s, u"Other"_s};

namespace {
// The vessel name field, centred. QLineEdit drops the placeholder of a centred field while it has
// focus, and this one has focus as the step opens: it draws the placeholder itself then.
class CentredField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The base class paints first, so the placeholder goes on top of the field's own
        // background and cursor.
        QLineEdit::paintEvent(event);
        if (!text().isEmpty() || !hasFocus() || placeholderText().isEmpty())
            return;
        QStyleOptionFrame option;
        initStyleOption(&option);
        // The style's contents rectangle, less the text margins, is the area for the field's text;
        // centring in it keeps the placeholder where the typed text will appear.
        const QRect contents
            = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
        QPainter p(this);
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(contents, Qt::AlignCenter,
            fontMetrics().elidedText(placeholderText(), Qt::ElideRight, contents.width()));
    }
};

// The onboarding's own buttons: the sign-in blue gradient, or white at 15 % while the step cannot
// go on. A button with a text draws it; one without holds a row of labels.
class BrandButton : public QPushButton {
public:
    BrandButton(const QString &text, double radius, QSize padding, QWidget *parent)
        : QPushButton(text, parent), m_radius(radius), m_padding(padding)
    {
        setCursor(Qt::PointingHandCursor);
        // Keeps QPushButton from clicking itself on Return, so that the key can travel up to
        // OnboardingView::keyPressEvent, which picks the button by step.
        setAutoDefault(false);
    }

    // Quiet affects the painting alone and is separate from being enabled: a button that is
    // disabled while the vessel is being created keeps its gradient.
    void setQuiet(bool quiet)
    {
        m_quiet = quiet;
        update();
    }

    // The padding counts on both sides: the Let's Go button's 40 by 14 adds 80 to the text's width
    // and 28 to its height. The forward button has no text and gets its size from its inner layout
    // in refresh instead.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 2 * m_padding.width(), metrics.height() + 2 * m_padding.height()};
    }

protected:
    // The base class is not called, so nothing of the platform's button look appears; each state
    // that should be visible has to be drawn here.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::Theme theme = ui::Theme::of(this);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        if (m_quiet) {
            painter.fillPath(path, ui::withAlpha(theme.color(ColorRole::onBrand), 0.15));
        } else {
            QLinearGradient gradient(0, 0, width(), 0);
            gradient.setColorAt(0, theme.color(ColorRole::brandButtonLeading));
            gradient.setColorAt(1, theme.color(ColorRole::brandButtonTrailing));
            painter.fillPath(path, gradient);
        }
        // Black at 40 of 255, about 16 %, darkens either background while the button is held down.
        if (isDown())
            painter.fillPath(path, QColor(0, 0, 0, 40));
        // Without a text the work ends at the background; child labels are painted after their
        // parent and so lie on top of it.
        if (text().isEmpty())
            return;
        painter.setFont(font());
        painter.setPen(theme.color(ColorRole::onBrand));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    double m_radius;
    QSize m_padding;
    bool m_quiet = false;
};

// A circle of 100 points with a symbol in its middle.
class Badge : public QWidget {
public:
    // The fill function is kept and called at every repaint, so whatever it captures must live as
    // long as the badge.
    Badge(std::function<void(QPainter &, const QRectF &)> fill, QWidget *parent)
        : QWidget(parent), m_fill(std::move(fill))
    {
        setFixedSize(100, 100);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_fill(painter, QRectF(rect()));
    }

private:
    std::function<void(QPainter &, const QRectF &)> m_fill;
};

// Puts the symbol into a layout with no margins, so it stays in the middle of the circle whatever
// its own size is.
QWidget *badge(std::function<void(QPainter &, const QRectF &)> fill, const QString &symbol, int size,
    const ui::Ink &ink, QWidget *parent)
{
    auto *circle = new Badge(std::move(fill), parent);
    auto *layout = new QVBoxLayout(circle);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ui::SymbolLabel(symbol, size, ink, circle), 0, Qt::AlignCenter);
    return circle;
}

QVBoxLayout *page(QWidget *widget, int spacing)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setSpacing(spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignCenter);
    return layout;
}

// Returns the label it was given, so that a label can be made, centred and added to a layout in
// one expression.
QLabel *centred(QLabel *label)
{
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}
} // namespace

// Both callbacks may be empty, as completeOnboarding tests them before use; vm is held by
// reference and must outlive the view.
OnboardingView::OnboardingView(AppViewModel &vm, std::function<void(bool)> setShowOnboarding,
    std::function<void(bool)> setPromptChangePassword, QWidget *parent)
    : ui::Backdrop(ColorRole::brandBar, ColorRole::brandDeep, Qt::Vertical, parent), m_vm(vm),
      m_setShowOnboarding(std::move(setShowOnboarding)), m_setPromptChangePassword(std::move(setPromptChangePassword))
{
    setObjectName(u"onboardingView"_s);
    // Low enough for the window on a 1280 × 720 screen at 125 %; its steps are shorter.
    setMinimumSize(600, 480);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 40, 0, 0);
    column->setSpacing(0);

    auto *dots = new QHBoxLayout;
    dots->setSpacing(8);
    dots->addStretch(1);
    // One dot for each page added below. refresh casts the entries of m_dots back to ui::Card, so
    // nothing else may be put in the list.
    for (int i = 0; i < 5; ++i) {
        auto *dot = new ui::Card(this);
        dot->setOutline(std::nullopt);
        m_dots.append(dot);
        dots->addWidget(dot, 0, Qt::AlignVCenter);
    }
    dots->addStretch(1);
    column->addLayout(dots);
    column->addStretch(1);

    m_pages = new QStackedWidget(this);
    // The order matters: a page's index in the stack is its m_step value, and canProceed, goNext
    // and refresh all test those numbers. These calls also create the input fields, which the
    // connections at the end of the constructor need.
    m_pages->addWidget(welcomeStep());
    m_pages->addWidget(vesselNameStep());
    m_pages->addWidget(aboutYouStep());
    m_pages->addWidget(vesselDetailsStep());
    m_pages->addWidget(completionStep());
    column->addWidget(m_pages);
    column->addStretch(1);

    auto *nav = new QHBoxLayout;
    nav->setContentsMargins(50, 0, 50, 40);
    nav->setSpacing(16);
    m_back = authTextButton(u"Back"_s, Text::callout, this);
    m_back->setObjectName(u"onboardingBack"_s);
    connect(m_back, &QPushButton::clicked, this, &OnboardingView::goBack);
    nav->addWidget(m_back);
    nav->addStretch(1);
    m_forward = new BrandButton(QString(), 10, QSize(28, 12), this);
    m_forward->setObjectName(u"onboardingForward"_s);
    // The button has an empty text and carries spinner, text and arrow in a layout of its own,
    // which lets refresh show or hide each of them.
    auto *label = new QHBoxLayout(m_forward);
    label->setContentsMargins(28, 12, 28, 12);
    label->setSpacing(8);
    m_forwardSpinner = new ui::Spinner(11, ColorRole::onBrand, m_forward);
    label->addWidget(m_forwardSpinner);
    m_forwardText = new ui::Label(QString(), Text::headline, ColorRole::onBrand, m_forward);
    // Lets the mouse pass through to the button beneath, so a press on the words or the arrow
    // counts as a press on the button.
    m_forwardText->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->addWidget(m_forwardText);
    m_forwardArrow = new ui::SymbolLabel(u"arrow.right"_s, 13, ColorRole::onBrand, m_forward);
    m_forwardArrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->addWidget(m_forwardArrow);
    connect(m_forward, &QPushButton::clicked, this, &OnboardingView::goNext);
    nav->addWidget(m_forward);
    column->addLayout(nav);

    // These are the two fields canProceed reads, so the forward button follows each keystroke in
    // them. The phone and the vessel details do not decide whether it is enabled.
    for (QLineEdit *field : {m_vesselName, m_fullName})
        connect(field, &QLineEdit::textChanged, this, &OnboardingView::refresh);
    // Must stay last: refresh touches the dots, the pages, both navigation buttons and labels made
    // by the step functions.
    refresh();
}

QWidget *OnboardingView::welcomeStep()
{
    auto *widget = new QWidget;
    QVBoxLayout *layout = page(widget, 28);
    QWidget *mark = badge(
        [](QPainter &p, const QRectF &r) {
            // The light theme is named outright, so the mark keeps the same colours whichever
            // theme the application shows.
            const ui::Theme theme = ui::Theme::light();
            QLinearGradient g(r.topLeft(), r.bottomRight());
            g.setColorAt(0, theme.color(ColorRole::brandMarkTop));
            g.setColorAt(1, theme.color(ColorRole::brandHeaderTrailing));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(r);
        },
        u"helm"_s, 48, ui::Ink(ColorRole::onBrand).withAlpha(0.9), widget);
    auto *shadow = new QGraphicsDropShadowEffect(mark);
    shadow->setBlurRadius(20);
    // With no offset the shadow spreads evenly as a halo; its alpha of 102 out of 255 is 40 %.
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 102));
    mark->setGraphicsEffect(shadow);
    layout->addWidget(mark, 0, Qt::AlignHCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(10);
    texts->addWidget(
        centred(new ui::Label(u"Welcome to Corvanta"_s, Text::display.spaced(1), ColorRole::onBrand, widget)));
    texts->addWidget(centred(new ui::Label(
        u"Professional yacht management"_s, Text::title3.light().spaced(2), ColorRole::onBrandTertiary, widget)));
    layout->addLayout(texts);
    return widget;
}

QWidget *OnboardingView::vesselNameStep()
{
    auto *widget = new QWidget;
    QVBoxLayout *layout = page(widget, 32);
    auto *head = new QVBoxLayout;
    head->setSpacing(10);
    head->addWidget(new ui::SymbolLabel(u"helm"_s, 40, ui::Ink(ColorRole::onBrand).withAlpha(0.7), widget));
    head->addWidget(centred(new ui::Label(u"Name your vessel"_s, Text::count.light(), ColorRole::onBrand, widget)));
    head->addWidget(
        centred(new ui::Label(u"You can add more vessels later"_s, Text::callout, ColorRole::onBrandTertiary, widget)));
    layout->addLayout(head);

    auto *entry = new QVBoxLayout;
    entry->setContentsMargins(60, 0, 60, 0);
    entry->setSpacing(8);
    m_vesselName = new CentredField(widget);
    m_vesselName->setObjectName(u"vesselNameField"_s);
    m_vesselName->setPlaceholderText(u"e.g. M/Y Happy Days"_s);
    m_vesselName->setAlignment(Qt::AlignCenter);
    ui::setTextStyle(m_vesselName, Text::largeTitle.light());
    m_vesselName->setMinimumWidth(360);
    // Kept in a member because refresh recolours its outline according to whether the field is
    // empty.
    m_vesselNameFrame = new ui::FieldFrame(QString(), m_vesselName, widget);
    m_vesselNameFrame->setOnBrand(true);
    m_vesselNameFrame->setRadius(ui::Metrics::radiusSheet);
    m_vesselNameFrame->setMargins(24, 16);
    entry->addWidget(m_vesselNameFrame);
    entry->addWidget(centred(new ui::Label(
        u"This will appear on reports and throughout the app"_s, Text::footnote, ColorRole::onBrandTertiary, widget)));
    layout->addLayout(entry);
    return widget;
}

// The field is made without a parent; the caller passes it to fieldRow, which places it in a
// frame.
QLineEdit *OnboardingView::rowField(const QString &placeholder, const QString &name)
{
    auto *field = new QLineEdit;
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    ui::setTextStyle(field, Text::callout);
    return field;
}

// The counterpart of rowField for numbers. Its value() is optional, which lets createFirstVessel
// tell a missing number from a zero.
ui::NumberField *OnboardingView::numberRowField(const QString &placeholder, const QString &name)
{
    auto *field = new ui::NumberField;
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    ui::setTextStyle(field, Text::callout);
    return field;
}

QComboBox *OnboardingView::picker(const QStringList &items, const QString &chosen, const QString &name)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    for (const QString &item : items)
        FormControls::textPickerRow(box, item);
    // The rows must be in the box by now, since the choice is made by matching the text against
    // them.
    box->setCurrentText(chosen);
    ui::setTextStyle(box, Text::body);
    // Drawn as its text and arrow only, in white on the navy; its list opens in the dark look.
    ui::makePlain(box);
    box->view()->setPalette(ui::Theme::dark().palette());
    return box;
}

QWidget *OnboardingView::fieldRow(const QString &label, QWidget *control)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *caption = new ui::Label(label, Text::body, ColorRole::onBrandTertiary, row);
    // The same width in each row, with the caption aligned right, makes the controls of a page
    // start on one vertical line.
    caption->setFixedWidth(110);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(caption);
    auto *frame = new ui::FieldFrame(QString(), control, row);
    frame->setObjectName(u"onboardingFieldFrame"_s);
    frame->setOnBrand(true);
    frame->setOutline(std::nullopt);
    frame->setMargins(12, 8);
    // The stretch gives the frame all the width the caption leaves.
    layout->addWidget(frame, 1);
    return row;
}

// Of the three entries only the name is required. The phone may stay blank, and the role starts
// with a choice already made.
QWidget *OnboardingView::aboutYouStep()
{
    auto *widget = new QWidget;
    QVBoxLayout *layout = page(widget, 24);
    auto *head = new QVBoxLayout;
    head->setSpacing(8);
    head->addWidget(centred(new ui::Label(u"About you"_s, Text::heroLarge, ColorRole::onBrand, widget)));
    head->addWidget(centred(new ui::Label(
        u"Helps us tailor support and keep your records accurate"_s, Text::body, ColorRole::onBrandTertiary, widget)));
    layout->addLayout(head);
    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(50, 0, 50, 0);
    rows->setSpacing(14);
    m_fullName = rowField(u"e.g. Captain Tomas Varga"_s, u"fullNameField"_s);
    rows->addWidget(fieldRow(u"Full Name"_s, m_fullName));
    m_phone = rowField(u"e.g. +1 (305) 555-0100"_s, u"phoneField"_s);
    rows->addWidget(fieldRow(u"Phone"_s, m_phone));
    m_role = picker(roles, u"Captain"_s, u"rolePicker"_s);
    rows->addWidget(fieldRow(u"Role"_s, m_role));
    layout->addLayout(rows);
    widget->setMinimumWidth(520);
    return widget;
}

QWidget *OnboardingView::vesselDetailsStep()
{
    auto *widget = new QWidget;
    QVBoxLayout *layout = page(widget, 24);
    auto *head = new QVBoxLayout;
    head->setSpacing(8);
    // Left empty here, because the vessel's name is not known while the pages are built; refresh
    // writes the title.
    m_detailsTitle = centred(new ui::Label(QString(), Text::hero, ColorRole::onBrand, widget));
    m_detailsTitle->setObjectName(u"detailsTitle"_s);
    head->addWidget(m_detailsTitle);
    head->addWidget(centred(new ui::Label(
        u"All fields optional — you can update these anytime"_s, Text::body, ColorRole::onBrandTertiary, widget)));
    layout->addLayout(head);
    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(50, 0, 50, 0);
    rows->setSpacing(14);
    m_vesselType = picker(vesselTypes, u"Motor Yacht"_s, u"vesselTypePicker"_s);
    rows->addWidget(fieldRow(u"Vessel Type"_s, m_vesselType));
    // Both number fields belong to this page's widget, which goNext hands to
    // NumberField::refusesSave before it creates the vessel.
    m_lengthFeet = numberRowField(u"e.g. 65"_s, u"lengthField"_s);
    rows->addWidget(fieldRow(u"Length (ft)"_s, m_lengthFeet));
    m_engineHours = numberRowField(u"Current hours e.g. 350"_s, u"engineHoursField"_s);
    rows->addWidget(fieldRow(u"Engine Hours"_s, m_engineHours));
    layout->addLayout(rows);
    return widget;
}

QWidget *OnboardingView::completionStep()
{
    auto *widget = new QWidget;
    QVBoxLayout *layout = page(widget, 28);
    layout->addWidget(badge(
                          [](QPainter &p, const QRectF &r) {
                              p.setPen(Qt::NoPen);
                              p.setBrush(ui::withAlpha(ui::Theme::light().tint(Tint::green), 0.15));
                              p.drawEllipse(r);
                          },
                          u"checkmark.circle.fill"_s, 60, Tint::green, widget),
        0, Qt::AlignHCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(10);
    texts->addWidget(centred(new ui::Label(u"You're all set!"_s, Text::display, ColorRole::onBrand, widget)));
    // Empty until refresh fills in the vessel's name.
    m_addedLine = centred(new ui::Label(QString(), Text::title3.regular(), ColorRole::onBrandSecondary, widget));
    m_addedLine->setObjectName(u"addedLine"_s);
    texts->addWidget(m_addedLine);
    layout->addLayout(texts);

    auto *checklist = new QVBoxLayout;
    checklist->setContentsMargins(60, 0, 60, 0);
    checklist->setSpacing(12);
    // A plain reminder list: the rows have no connections and record nothing.
    const struct {
        QString symbol;
        Tint tint;
        QString text;
    } items[] = {
        {u"checkmark.circle"_s, Tint::orange, u"Add your first maintenance task"_s},
        {u"shield.lefthalf.filled"_s, Tint::blue, u"Log your first ISM safety drill"_s},
        {u"person.3.fill"_s, Tint::teal, u"Add your crew members"_s},
        {u"map.fill"_s, Tint::voyageGold, u"Plan your next voyage"_s},
    };
    for (const auto &item : items) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        auto *icon = new ui::SymbolLabel(item.symbol, 16, item.tint, widget);
        // Symbols differ in width; a fixed column of 24 keeps the texts beside them aligned.
        icon->setFixedWidth(24);
        row->addWidget(icon);
        row->addWidget(new ui::Label(item.text, Text::body, ColorRole::onBrandSecondary, widget));
        row->addStretch(1);
        checklist->addLayout(row);
    }
    // A layout cannot be given a fixed width, so it is set on a host widget, which also becomes
    // the parent of the labels. Of its 360, the side margins of 60 leave 240 for a row.
    auto *checklistHost = new QWidget(widget);
    checklistHost->setLayout(checklist);
    checklistHost->setFixedWidth(360);
    layout->addWidget(checklistHost, 0, Qt::AlignHCenter);

    m_letsGo = new BrandButton(u"Let's Go →"_s, ui::Metrics::radiusSheet, QSize(40, 14), widget);
    m_letsGo->setObjectName(u"letsGoButton"_s);
    // sizeHint measures with the current font, so the style given here also makes the button
    // larger.
    ui::setTextStyle(m_letsGo, Text::title3);
    connect(m_letsGo, &QPushButton::clicked, this, &OnboardingView::completeOnboarding);
    layout->addWidget(m_letsGo, 0, Qt::AlignHCenter);
    return widget;
}

// Steps 1 and 2 need a name that is more than blanks: three spaces trim to nothing and give false.
// Step 3 gives true even with an unreadable number, which goNext checks at the click, so the
// button stays enabled there.
bool OnboardingView::canProceed() const
{
    switch (m_step) {
    case 1: return !trimmedSpaces(m_vesselName->text()).isEmpty();
    case 2: return !trimmedSpaces(m_fullName->text()).isEmpty();
    default: return true;
    }
}

void OnboardingView::goBack()
{
    // There is nothing before step 0, and by step 4 the vessel already exists; going back from
    // there and forward again would add a second one.
    if (m_step <= 0 || m_step >= 4)
        return;
    --m_step;
    refresh();
}

void OnboardingView::goNext()
{
    // Repeats the conditions behind the button's state, as this method is public and can be called
    // without it. The m_isCreating test stops a second vessel if a call comes in while the first
    // is being made.
    if (!canProceed() || m_isCreating || m_step >= 4)
        return;
    if (m_step == 3) {
        // A length or hours it cannot read keeps the vessel from being made without them.
        if (!ui::NumberField::refusesSave(m_pages->currentWidget()))
            createFirstVessel();
        // Step 3 never reaches the increment below: createFirstVessel itself moves to step 4 once
        // everything is written, and a refused number leaves the page as it is.
        return;
    }
    ++m_step;
    refresh();
}

void OnboardingView::keyPressEvent(QKeyEvent *event)
{
    // Qt marks the Enter key of the number pad with KeypadModifier, so that modifier is let
    // through while Shift, Ctrl and the like are not.
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // The forward button is hidden on the last page, so Let's Go takes the key there.
        if (m_step >= 4)
            m_letsGo->click();
        else if (m_forward->isEnabled())
            m_forward->click();
        // The key is used up even when the forward button is disabled, so Return on a blank name
        // does nothing and does not reach the parent.
        return;
    }
    ui::Backdrop::keyPressEvent(event);
}

// A missing and an empty id both become "local". For the id "abc" the completion flag is
// onboardingComplete_abc, and without one it is onboardingComplete_local; both places that write
// the flag build the key from this method.
QString OnboardingView::userIDPart() const
{
    const std::optional<QString> user = m_vm.defaults().string(u"sb_user_id"_s);
    return user && !user->isEmpty() ? *user : u"local"_s;
}

// Expects goNext to have checked the name and the number fields, since it makes no checks of its
// own. The order is store, profile, flag, sync request and only then the last page.
void OnboardingView::createFirstVessel()
{
    m_isCreating = true;
    refresh();
    Vessel vessel;
    vessel.name = trimmedSpaces(m_vesselName->text());
    vessel.type = m_vesselType->currentText();
    // A missing length is stored as 0.
    vessel.lengthFeet = m_lengthFeet->value().value_or(0);
    // The optional is kept for the test below, which asks whether there is a reading and not
    // whether it is above zero: a value of 0 gets a time stamp, while a missing one is stored as 0
    // without one.
    const std::optional<double> hours = m_engineHours->value();
    vessel.engineHours = hours.value_or(0);
    // Hours typed here are a reading taken now: the dashboard counts their age from it.
    if (hours)
        vessel.engineHoursUpdatedAt = Clock::now();
    const QUuid id = vessel.id;
    // The vessel is added before its id is selected, so the selection never names a vessel the
    // store has yet to receive.
    m_vm.addVessel(vessel);
    m_vm.setSelectedVesselID(id);
    saveOnboardingProfile();
    uploadOnboardingProfile(vessel.name);
    // Written before the completion page appears, so onboarding counts as done even if the user
    // quits there without pressing Let's Go.
    m_vm.defaults().setBoolean(u"onboardingComplete_"_s + userIDPart(), true);
    // Posted after the vessel, profile and flag are written, so that whoever answers it finds them
    // in place.
    NotificationCenter::shared().post(NotificationName::corvantaRequestSync);
    // Cleared together with the move to step 4, so the one refresh below shows the finished state.
    m_isCreating = false;
    m_step = 4;
    refresh();
}

// Keeps the three answers under the keys that UserName builds for them; a blank phone is stored as
// an empty string. The writes come before fillDisplayName, which is given the view model and not
// the name.
void OnboardingView::saveOnboardingProfile()
{
    UserDefaults &defaults = m_vm.defaults();
    defaults.setString(UserName::onboardingProfileKey(defaults, u"fullName"_s), trimmedSpaces(m_fullName->text()));
    defaults.setString(UserName::onboardingProfileKey(defaults, u"phone"_s), trimmedSpaces(m_phone->text()));
    defaults.setString(UserName::onboardingProfileKey(defaults, u"role"_s), m_role->currentText());
    // The name given here names the user on every device: it becomes the display name while
    // there is none, which the settings row carries to the others.
    UserName::fillDisplayName(m_vm);
}

// Reads the fields with the same trimming as saveOnboardingProfile, so the local and the uploaded
// profile agree. The vessel name comes from the caller, already trimmed.
void OnboardingView::uploadOnboardingProfile(const QString &primaryVessel)
{
    // Fire and forget: the service logs its own outcome and never throws.
    UserProfileService::upsertProfile(trimmedSpaces(m_fullName->text()), primaryVessel,
        m_lengthFeet->value().value_or(0), trimmedSpaces(m_phone->text()), m_role->currentText());
}

void OnboardingView::completeOnboarding()
{
    // Writes the same key and value as createFirstVessel, so the repeat changes nothing after a
    // normal run, and the flag is also set when this public method is called directly.
    m_vm.defaults().setBoolean(u"onboardingComplete_"_s + userIDPart(), true);
    // The password prompt is requested while the view is still up, because the next callback may
    // end the view's life.
    if (m_setPromptChangePassword)
        m_setPromptChangePassword(true);
    // The presenter may discard this view now; nothing below touches it.
    const auto setShowOnboarding = m_setShowOnboarding;
    // The call goes through a local copy: if the presenter deletes the view inside it, the member
    // is destroyed while the copy goes on running.
    if (setShowOnboarding)
        setShowOnboarding(false);
    NotificationCenter::shared().post(NotificationName::corvantaRequestSync);
}

// Moves two indexes inwards and cuts once. For a tab, a space, "Luna" and two spaces, start stops
// at 2 and end at 6, which leaves the four letters. For blanks alone, start reaches end, the
// second loop does not run and the result is empty. The separator category takes in the no-break
// space as well.
QString OnboardingView::trimmedSpaces(const QString &text)
{
    const auto isSpace = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isSpace(text.at(start)))
        ++start;
    while (end > start && isSpace(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// Sets everything from the current state and keeps no memory of the last call, so it can be run at
// any time after construction and as often as needed.
void OnboardingView::refresh()
{
    for (int i = 0; i < m_dots.size(); ++i) {
        // At step 2 the dots 0 and 1 are small and solid, dot 2 is large and solid, and dots 3 and
        // 4 are small and faint.
        const int size = i == m_step ? 10 : 7;
        auto *dot = static_cast<ui::Card *>(m_dots[i]);
        dot->setFixedSize(size, size);
        // Half the size turns the card into a circle. The division is by 2.0 because 7 / 2 in
        // integers would give 3 instead of 3.5.
        dot->setRadius(size / 2.0);
        dot->setFill(i > m_step ? ui::Ink(ColorRole::onBrand).withAlpha(0.25) : ui::Ink(ColorRole::onBrand));
    }
    // refresh also runs on edits of the names and when creation starts. Without this test those
    // calls would move the focus back to the page's first field.
    if (m_pages->currentIndex() != m_step) {
        m_pages->setCurrentIndex(m_step);
        // A step opens with the focus in its first field, so Return and typing work at once.
        QWidget *first = nullptr;
        // The welcome and completion pages have no field, so the pointer stays null and the focus
        // is left alone.
        switch (m_step) {
        case 1: first = m_vesselName; break;
        case 2: first = m_fullName; break;
        case 3: first = m_vesselType; break;
        default: break;
        }
        if (first)
            first->setFocus(Qt::OtherFocusReason);
    }
    // Neither button shows on step 4, which leaves Let's Go as the one way on.
    m_back->setVisible(m_step >= 1 && m_step <= 3);
    m_forward->setVisible(m_step <= 3);
    const bool proceed = canProceed();
    m_forward->setEnabled(proceed && !m_isCreating);
    // Text, spinner and arrow are settled before the button takes its size below, because a hidden
    // widget takes no room in the layout and "Create My Vessel" needs more than "Continue".
    m_forwardText->setText(m_step == 3 ? u"Create My Vessel"_s : u"Continue"_s);
    m_forwardSpinner->setVisible(m_isCreating);
    m_forwardArrow->setVisible(!m_isCreating);
    // The cast holds because the constructor makes m_forward a BrandButton. The faint look follows
    // the missing input alone, so the button does not fade during creation.
    static_cast<BrandButton *>(m_forward)->setQuiet(!proceed);
    // The label is a row of its own inside the button; the button takes the row's size.
    m_forward->setFixedSize(m_forward->layout()->sizeHint());
    // The name field's outline turns to the accent as soon as anything is typed, spaces included.
    m_vesselNameFrame->setOutline(m_vesselName->text().isEmpty() ? ui::Ink(ColorRole::onBrand).withAlpha(0.15)
                                                                 : ui::Ink(ColorRole::accent).withAlpha(0.6),
        1.5);
    // Both lines are rewritten on each call, though their pages may be hidden, so they are up to
    // date when their step opens. "Luna" gives "Tell us about Luna".
    m_detailsTitle->setText(u"Tell us about "_s + m_vesselName->text());
    m_addedLine->setText(m_vesselName->text() + u" has been added to your fleet"_s);
    // Sent at the end of each refresh, including those caused by typing, so a listener that cares
    // about the step itself should compare step() with the value it last saw.
    emit stepChanged();
}
