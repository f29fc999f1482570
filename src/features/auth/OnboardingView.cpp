#include "features/auth/OnboardingView.h"

#include "app/ShellStyle.h"
#include "cloud/UserProfileService.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"

#include <QComboBox>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

const QStringList OnboardingView::roles {u"Owner"_s, u"Captain"_s, u"Crew"_s, u"Manager"_s, u"Other"_s};
const QStringList OnboardingView::vesselTypes {u"Motor Ruvid"_s, u"Sailing Ruvid"_s, u"Catamaran"_s, u"Motor Sailer"_s,
    u"Sport Fisher"_s, u"Center Console"_s, u"Trawler"_s, u"Superyacht"_s, u"Mega Ruvid"_s, u"Tender"_s, u"Other"_s};

namespace {
QString gradientCss()
{
    return u"qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2)"_s.arg(
        ShellStyle::css(AuthStyle::primaryLeading()), ShellStyle::css(AuthStyle::primaryTrailing()));
}

// A circle of 100 points with a symbol in its middle.
class Badge : public QWidget {
public:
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

QWidget *badge(std::function<void(QPainter &, const QRectF &)> fill, const QString &symbol, qreal size,
    const QColor &color, QFont::Weight weight, QWidget *parent)
{
    auto *circle = new Badge(std::move(fill), parent);
    auto *layout = new QVBoxLayout(circle);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel *glyph = ShellStyle::symbolLabel(symbol, size, color, circle, weight);
    glyph->setAlignment(Qt::AlignCenter);
    layout->addWidget(glyph);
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

QLabel *centred(QLabel *label)
{
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}
} // namespace

OnboardingView::OnboardingView(AppViewModel &vm, std::function<void(bool)> setShowOnboarding,
    std::function<void(bool)> setPromptChangePassword, QWidget *parent)
    : GradientBackground(ShellStyle::rgb(0.04, 0.10, 0.22), ShellStyle::rgb(0.02, 0.06, 0.14), parent), m_vm(vm),
      m_setShowOnboarding(std::move(setShowOnboarding)), m_setPromptChangePassword(std::move(setPromptChangePassword))
{
    setObjectName(u"onboardingView"_s);
    setMinimumSize(600, 520);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 40, 0, 0);
    column->setSpacing(0);

    auto *dots = new QHBoxLayout;
    dots->setSpacing(8);
    dots->addStretch(1);
    for (int i = 0; i < 5; ++i) {
        auto *dot = new QWidget(this);
        dot->setAttribute(Qt::WA_StyledBackground);
        m_dots.append(dot);
        dots->addWidget(dot, 0, Qt::AlignVCenter);
    }
    dots->addStretch(1);
    column->addLayout(dots);
    column->addStretch(1);

    m_pages = new QStackedWidget(this);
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
    m_back = AuthStyle::plainButton(u"Back"_s, 14, ShellStyle::white(0.45), this);
    m_back->setObjectName(u"onboardingBack"_s);
    connect(m_back, &QPushButton::clicked, this, &OnboardingView::goBack);
    nav->addWidget(m_back);
    nav->addStretch(1);
    m_forward = new QPushButton(this);
    m_forward->setObjectName(u"onboardingForward"_s);
    m_forward->setCursor(Qt::PointingHandCursor);
    m_forward->setAutoDefault(false);
    auto *label = new QHBoxLayout(m_forward);
    label->setContentsMargins(28, 12, 28, 12);
    label->setSpacing(8);
    m_forwardSpinner = new BusySpinner(11, Qt::white, m_forward);
    label->addWidget(m_forwardSpinner);
    m_forwardText = AuthStyle::label(QString(), 15, QFont::DemiBold, Qt::white, m_forward);
    m_forwardText->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->addWidget(m_forwardText);
    m_forwardArrow = ShellStyle::symbolLabel(u"arrow.right"_s, 13, Qt::white, m_forward, QFont::DemiBold);
    m_forwardArrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->addWidget(m_forwardArrow);
    connect(m_forward, &QPushButton::clicked, this, &OnboardingView::goNext);
    nav->addWidget(m_forward);
    column->addLayout(nav);

    for (QLineEdit *field : {m_vesselName, m_fullName})
        connect(field, &QLineEdit::textChanged, this, &OnboardingView::refresh);
    refresh();
}

QWidget *OnboardingView::welcomeStep()
{
    auto *widget = new QWidget;
    QVBoxLayout *layout = page(widget, 28);
    QWidget *mark = badge(
        [](QPainter &p, const QRectF &r) {
            QLinearGradient g(r.topLeft(), r.bottomRight());
            g.setColorAt(0, ShellStyle::rgb(0.08, 0.22, 0.44));
            g.setColorAt(1, ShellStyle::rgb(0.04, 0.12, 0.28));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(r);
        },
        u"helm"_s, 48, ShellStyle::white(0.9), QFont::Thin, widget);
    auto *shadow = new QGraphicsDropShadowEffect(mark);
    shadow->setBlurRadius(20);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 102));
    mark->setGraphicsEffect(shadow);
    layout->addWidget(mark, 0, Qt::AlignHCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(10);
    QLabel *title = centred(AuthStyle::label(u"Welcome to Corvanta"_s, 32, QFont::Light, Qt::white, widget));
    QFont f = title->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    title->setFont(f);
    texts->addWidget(title);
    QLabel *line = centred(
        AuthStyle::label(u"Professional ruvid management"_s, 16, QFont::Light, ShellStyle::white(0.55), widget));
    f = line->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    line->setFont(f);
    texts->addWidget(line);
    layout->addLayout(texts);
    return widget;
}

QWidget *OnboardingView::vesselNameStep()
{
    auto *widget = new QWidget;
    QVBoxLayout *layout = page(widget, 32);
    auto *head = new QVBoxLayout;
    head->setSpacing(10);
    QLabel *helm = ShellStyle::symbolLabel(u"helm"_s, 40, ShellStyle::white(0.7), widget, QFont::Thin);
    helm->setAlignment(Qt::AlignCenter);
    head->addWidget(helm);
    head->addWidget(centred(AuthStyle::label(u"Name your vessel"_s, 28, QFont::Light, Qt::white, widget)));
    head->addWidget(centred(
        AuthStyle::label(u"You can add more vessels later"_s, 14, QFont::Normal, ShellStyle::white(0.45), widget)));
    layout->addLayout(head);

    auto *entry = new QVBoxLayout;
    entry->setContentsMargins(60, 0, 60, 0);
    entry->setSpacing(8);
    m_vesselName = new QLineEdit(widget);
    m_vesselName->setObjectName(u"vesselNameField"_s);
    m_vesselName->setPlaceholderText(u"e.g. M/Y Happy Days"_s);
    m_vesselName->setAlignment(Qt::AlignCenter);
    m_vesselName->setFont(ShellStyle::font(22, QFont::Light));
    m_vesselName->setMinimumWidth(360);
    QPalette p = m_vesselName->palette();
    p.setColor(QPalette::PlaceholderText, ShellStyle::white(0.3));
    m_vesselName->setPalette(p);
    entry->addWidget(m_vesselName);
    entry->addWidget(centred(AuthStyle::label(
        u"This will appear on reports and throughout the app"_s, 11, QFont::Normal, ShellStyle::white(0.35), widget)));
    layout->addLayout(entry);
    return widget;
}

QLineEdit *OnboardingView::rowField(const QString &placeholder, const QString &name)
{
    auto *field = new QLineEdit;
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    field->setFrame(false);
    field->setFont(ShellStyle::font(14));
    field->setStyleSheet(u"QLineEdit { background: transparent; border: none; padding: 0; color: white; }"_s);
    QPalette p = field->palette();
    p.setColor(QPalette::PlaceholderText, ShellStyle::white(0.3));
    field->setPalette(p);
    return field;
}

QComboBox *OnboardingView::picker(const QStringList &items, const QString &chosen, const QString &name)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    box->addItems(items);
    box->setCurrentText(chosen);
    box->setFont(ShellStyle::font(13));
    box->setStyleSheet(u"QComboBox { color: white; background: transparent; border: none; padding: 0; }"
                       "QComboBox QAbstractItemView { color: white; background: #1f2630; "
                       "selection-background-color: %1; }"_s.arg(ShellStyle::css(ShellStyle::accent())));
    return box;
}

QWidget *OnboardingView::fieldRow(const QString &label, QWidget *control)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel *caption = AuthStyle::label(label, 13, QFont::Normal, ShellStyle::white(0.55), row);
    caption->setFixedWidth(110);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(caption);
    auto *frame = new QFrame(row);
    frame->setObjectName(u"onboardingFieldFrame"_s);
    frame->setStyleSheet(u"QFrame#onboardingFieldFrame { background: %1; border-radius: 8px; }"_s.arg(
        ShellStyle::css(ShellStyle::white(0.08))));
    auto *frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(12, 8, 12, 8);
    control->setParent(frame);
    frameLayout->addWidget(control, 1);
    layout->addWidget(frame, 1);
    return row;
}

QWidget *OnboardingView::aboutYouStep()
{
    auto *widget = new QWidget;
    QVBoxLayout *layout = page(widget, 24);
    auto *head = new QVBoxLayout;
    head->setSpacing(8);
    head->addWidget(centred(AuthStyle::label(u"About you"_s, 30, QFont::Light, Qt::white, widget)));
    head->addWidget(centred(AuthStyle::label(u"Helps us tailor support and keep your records accurate"_s, 13,
        QFont::Normal, ShellStyle::white(0.45), widget)));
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
    m_detailsTitle = centred(AuthStyle::label(QString(), 26, QFont::Light, Qt::white, widget));
    m_detailsTitle->setObjectName(u"detailsTitle"_s);
    head->addWidget(m_detailsTitle);
    head->addWidget(centred(AuthStyle::label(
        u"All fields optional — you can update these anytime"_s, 13, QFont::Normal, ShellStyle::white(0.45), widget)));
    layout->addLayout(head);
    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(50, 0, 50, 0);
    rows->setSpacing(14);
    m_vesselType = picker(vesselTypes, u"Motor Ruvid"_s, u"vesselTypePicker"_s);
    rows->addWidget(fieldRow(u"Vessel Type"_s, m_vesselType));
    m_lengthFeet = rowField(u"e.g. 65"_s, u"lengthField"_s);
    rows->addWidget(fieldRow(u"Length (ft)"_s, m_lengthFeet));
    m_engineHours = rowField(u"Current hours e.g. 350"_s, u"engineHoursField"_s);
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
                              p.setBrush(QColor(52, 199, 89, 38));
                              p.drawEllipse(r);
                          },
                          u"checkmark.circle.fill"_s, 60, QColor(52, 199, 89), QFont::Normal, widget),
        0, Qt::AlignHCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(10);
    texts->addWidget(centred(AuthStyle::label(u"You're all set!"_s, 32, QFont::Light, Qt::white, widget)));
    m_addedLine = centred(AuthStyle::label(QString(), 16, QFont::Normal, ShellStyle::white(0.6), widget));
    m_addedLine->setObjectName(u"addedLine"_s);
    texts->addWidget(m_addedLine);
    layout->addLayout(texts);

    auto *checklist = new QVBoxLayout;
    checklist->setContentsMargins(60, 0, 60, 0);
    checklist->setSpacing(12);
    const struct {
        QString symbol;
        QColor color;
        QString text;
    } items[] = {
        {u"checkmark.circle"_s, QColor(255, 149, 0), u"Add your first maintenance task"_s},
        {u"shield.lefthalf.filled"_s, QColor(0, 122, 255), u"Log your first ISM safety drill"_s},
        {u"person.3.fill"_s, QColor(48, 176, 199), u"Add your crew members"_s},
        {u"map.fill"_s, ShellStyle::rgb(0.7, 0.5, 0.1), u"Plan your next voyage"_s},
    };
    for (const auto &item : items) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        QLabel *icon = ShellStyle::symbolLabel(item.symbol, 16, item.color, widget);
        icon->setFixedWidth(24);
        icon->setAlignment(Qt::AlignCenter);
        row->addWidget(icon);
        row->addWidget(AuthStyle::label(item.text, 13, QFont::Normal, ShellStyle::white(0.7), widget));
        row->addStretch(1);
        checklist->addLayout(row);
    }
    auto *checklistHost = new QWidget(widget);
    checklistHost->setLayout(checklist);
    checklistHost->setFixedWidth(360);
    layout->addWidget(checklistHost, 0, Qt::AlignHCenter);

    m_letsGo = new QPushButton(u"Let's Go →"_s, widget);
    m_letsGo->setObjectName(u"letsGoButton"_s);
    m_letsGo->setFont(ShellStyle::font(16, QFont::DemiBold));
    m_letsGo->setCursor(Qt::PointingHandCursor);
    m_letsGo->setAutoDefault(false);
    m_letsGo->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 12px; "
                            "padding: 14px 40px; }"_s.arg(gradientCss()));
    connect(m_letsGo, &QPushButton::clicked, this, &OnboardingView::completeOnboarding);
    layout->addWidget(m_letsGo, 0, Qt::AlignHCenter);
    return widget;
}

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
    if (m_step <= 0 || m_step >= 4)
        return;
    --m_step;
    refresh();
}

void OnboardingView::goNext()
{
    if (!canProceed() || m_isCreating || m_step >= 4)
        return;
    if (m_step == 3) {
        createFirstVessel();
        return;
    }
    ++m_step;
    refresh();
}

QString OnboardingView::userIDPart() const
{
    const std::optional<QString> user = m_vm.defaults().string(u"sb_user_id"_s);
    return user && !user->isEmpty() ? *user : u"local"_s;
}

void OnboardingView::createFirstVessel()
{
    m_isCreating = true;
    refresh();
    Vessel vessel;
    vessel.name = trimmedSpaces(m_vesselName->text());
    vessel.type = m_vesselType->currentText();
    vessel.lengthFeet = posixNumber(m_lengthFeet->text()).value_or(0);
    vessel.engineHours = posixNumber(m_engineHours->text()).value_or(0);
    const QUuid id = vessel.id;
    m_vm.addVessel(vessel);
    m_vm.setSelectedVesselID(id);
    saveOnboardingProfile();
    uploadOnboardingProfile(vessel.name);
    m_vm.defaults().setBoolean(u"onboardingComplete_"_s + userIDPart(), true);
    NotificationCenter::shared().post(NotificationName::corvantaRequestSync);
    m_isCreating = false;
    m_step = 4;
    refresh();
}

void OnboardingView::saveOnboardingProfile()
{
    const QString prefix = u"userProfile_"_s + userIDPart() + u"_"_s;
    UserDefaults &defaults = m_vm.defaults();
    defaults.setString(prefix + u"fullName"_s, trimmedSpaces(m_fullName->text()));
    defaults.setString(prefix + u"phone"_s, trimmedSpaces(m_phone->text()));
    defaults.setString(prefix + u"role"_s, m_role->currentText());
}

void OnboardingView::uploadOnboardingProfile(const QString &primaryVessel)
{
    // Fire and forget: the service logs its own outcome and never throws.
    UserProfileService::upsertProfile(trimmedSpaces(m_fullName->text()), primaryVessel,
        posixNumber(m_lengthFeet->text()).value_or(0), trimmedSpaces(m_phone->text()), m_role->currentText());
}

void OnboardingView::completeOnboarding()
{
    m_vm.defaults().setBoolean(u"onboardingComplete_"_s + userIDPart(), true);
    if (m_setPromptChangePassword)
        m_setPromptChangePassword(true);
    // The presenter may discard this view now; nothing below touches it.
    const auto setShowOnboarding = m_setShowOnboarding;
    if (setShowOnboarding)
        setShowOnboarding(false);
    NotificationCenter::shared().post(NotificationName::corvantaRequestSync);
}

std::optional<double> OnboardingView::posixNumber(const QString &text)
{
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    QLocale posix = QLocale::c();
    posix.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = posix.toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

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

void OnboardingView::refresh()
{
    for (int i = 0; i < m_dots.size(); ++i) {
        const int size = i == m_step ? 10 : 7;
        m_dots[i]->setFixedSize(size, size);
        m_dots[i]->setStyleSheet(u"background: %1; border-radius: %2px;"_s.arg(
            ShellStyle::css(i > m_step ? ShellStyle::white(0.25) : QColor(Qt::white)), QString::number(size / 2)));
    }
    m_pages->setCurrentIndex(m_step);
    m_back->setVisible(m_step >= 1 && m_step <= 3);
    m_forward->setVisible(m_step <= 3);
    const bool proceed = canProceed();
    m_forward->setEnabled(proceed && !m_isCreating);
    m_forwardText->setText(m_step == 3 ? u"Create My Vessel"_s : u"Continue"_s);
    m_forwardSpinner->setVisible(m_isCreating);
    m_forwardArrow->setVisible(!m_isCreating);
    m_forward->setStyleSheet(u"QPushButton { background: %1; border: none; border-radius: 10px; }"_s.arg(
        proceed ? gradientCss() : ShellStyle::css(ShellStyle::white(0.15))));
    // The label is a row of its own inside the button; the button takes the row's size.
    m_forward->setFixedSize(m_forward->layout()->sizeHint());
    // The name field's outline turns to the accent as soon as anything is typed, spaces included.
    const QColor outline = m_vesselName->text().isEmpty() ? ShellStyle::white(0.15) : [] {
        QColor c = ShellStyle::accent();
        c.setAlphaF(0.6f);
        return c;
    }();
    m_vesselName->setStyleSheet(u"QLineEdit { color: white; background: %1; border: 1.5px solid %2; "
                                "border-radius: 12px; padding: 16px 24px; }"_s.arg(
                                    ShellStyle::css(ShellStyle::white(0.08)), ShellStyle::css(outline)));
    m_detailsTitle->setText(u"Tell us about "_s + m_vesselName->text());
    m_addedLine->setText(m_vesselName->text() + u" has been added to your fleet"_s);
    emit stepChanged();
}
