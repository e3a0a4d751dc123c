#include "widgets/home_v2/decision_group_row.h"

#include "models/calendar_row_parts.h"
#include "models/event_type.h"
#include "shell/role_based_navigation.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/lists/list_row_parts.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "utils/decisions_lane.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kGroupRowGap = 8;
constexpr int kGroupRowIndent = 36;

// A flat tappable area around other widgets, with the press wash rounded by `radius`.
class GroupRowPressable : public PressableWidget {
public:
    GroupRowPressable(std::function<void()> onTap, qreal radius, QWidget* parent = nullptr)
        : PressableWidget(parent)
        , onTap_(std::move(onTap))
        , radius_(radius)
    {
        if (!onTap_)
            setFocusPolicy(Qt::NoFocus);
    }

protected:
    bool acceptsPress() const override { return static_cast<bool>(onTap_); }
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    qreal focusRingRadius() const override { return radius_; }
    void paintEvent(QPaintEvent* event) override
    {
        if (onTap_) {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            paintPressWash(painter, radius_);
        }
        PressableWidget::paintEvent(event);
    }
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }
    bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
    int heightForWidth(int width) const override { return layout() ? layout()->totalHeightForWidth(width) : -1; }

private:
    std::function<void()> onTap_;
    qreal radius_;
};

// The editorial form's button: a leading glyph and the label in the action colour, sans 14 at 600, at
// least 36 high, as wide as its content.
class GroupRowTextButton : public PressableWidget {
public:
    GroupRowTextButton(QChar glyph, QString label, std::function<void()> onTap, QWidget* parent = nullptr)
        : PressableWidget(parent)
        , glyph_(glyph)
        , label_(std::move(label))
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("decisionGroupButton"));
        setAccessibleName(label_);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        if (!onTap_)
            setFocusPolicy(Qt::NoFocus);
    }

    static TextStyle style() { return DeckEditorial::sansStyle(QColor(), 14, DeckSansOptions { .weight = 600 }); }
    QSize sizeHint() const override
    {
        const qreal text = QFontMetricsF(style().font()).horizontalAdvance(label_);
        return { qCeil(16 + 6 + text) + 1, 36 };
    }

protected:
    bool acceptsPress() const override { return static_cast<bool>(onTap_); }
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (onTap_)
            paintPressWash(painter, 6);
        const QColor color = AppTheme::actionTextClr(this);
        painter.setPen(color);
        painter.setFont(AppIcons::glyphFont(16));
        painter.drawText(QRectF(0, 0, 16, height()), Qt::AlignCenter, QString(glyph_));
        painter.setFont(style().font());
        painter.drawText(QRectF(22, 0, width() - 22, height()), Qt::AlignLeft | Qt::AlignVCenter, label_);
        painter.end();
        PressableWidget::paintEvent(event);
    }

private:
    QChar glyph_;
    QString label_;
    std::function<void()> onTap_;
};

// A tone dot lowered so that it sits centred on the first line of the serif row name.
QWidget* groupRowLoweredDot(QWidget* dot)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(qRound(6.88125));
    column->addWidget(dot);
    column->addStretch(1);
    holder->setFixedWidth(6);
    return holder;
}

} // namespace

// ---- DecisionGroupRow ----

DecisionGroupRow::DecisionGroupRow(DecisionGroupRowParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("decisionGroup:") + params_.group.key);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    build();
}

bool DecisionGroupRow::editorialNow() const
{
    return params_.editorial || DeckEditorial::of(this);
}

bool DecisionGroupRow::event(QEvent* event)
{
    // Rows are often made before they are placed: take the form of the scope they land under.
    if (event->type() == QEvent::ParentChange) {
        if (!watchingScope_)
            watchingScope_ = DeckEditorial::watch(this, [this] { build(); });
        if (editorialNow() != editorial_)
            build();
    }
    return QWidget::event(event);
}

QString DecisionGroupRow::buttonLabel() const
{
    if (const std::optional<ActionRef> action = params_.group.primaryAction())
        return decisionButtonLabel(*action);
    return QStringLiteral("Review Orlo' work");
}

QString DecisionGroupRow::countText() const
{
    return params_.group.count > 1 ? decisionsCountWords(params_.group.count) : QString();
}

QString DecisionGroupRow::labelText() const
{
    if (editorial_ && params_.group.count >= 2)
        return params_.group.label + QStringLiteral(" · ") + decisionsCountWords(params_.group.count);
    return params_.group.label;
}

void DecisionGroupRow::open()
{
    if (params_.onOpen)
        params_.onOpen(params_.group.reviewRoute());
}

int DecisionGroupRow::heightForWidth(int width) const
{
    return layout() ? layout()->totalHeightForWidth(width) : -1;
}

void DecisionGroupRow::build()
{
    editorial_ = editorialNow();
    if (body_) {
        layout()->removeWidget(body_);
        body_->hide();
        body_->deleteLater();
    }
    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("decisionGroupBody"));
    layout()->addWidget(body_);
    layout_ = nullptr;
    buttonHolder_ = nullptr;
    sideBySide_ = false;
    const DecisionGroupRef& group = params_.group;
    const QPointer<DecisionGroupRow> self(this);
    std::function<void()> tap;
    if (params_.onOpen)
        tap = [self] {
            if (self)
                self->open();
        };
    const QChar glyph = CalendarKindGlyph::forIconKey(params_.iconKey);

    // The why line, else the subline.
    auto whyOrSubline = [&](const TextStyle& sublineStyle, int sublineLines, ListRowText::ColorToken color) -> QWidget* {
        if (group.why)
            return new PickWhyLine(*group.why, params_.mention);
        if (params_.subline.trimmed().isEmpty())
            return nullptr;
        auto* line = new ListRowText(params_.subline, sublineStyle, std::move(color), sublineLines);
        line->setObjectName(QStringLiteral("decisionGroupSubline"));
        return line;
    };

    if (editorial_) {
        auto* column = new QVBoxLayout(body_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        auto* labelArea = new GroupRowPressable(tap, 6);
        labelArea->setObjectName(QStringLiteral("decisionGroupContent"));
        labelArea->setAccessibleName(labelText());
        auto* labelRow = new QHBoxLayout(labelArea);
        labelRow->setContentsMargins(0, 0, 0, 0);
        labelRow->setSpacing(0);
        if (QWidget* dot = toneDotFor(group.tone)) {
            labelRow->addWidget(groupRowLoweredDot(dot));
            labelRow->addSpacing(8);
        }
        auto* label = new ListRowText(labelText(), DeckEditorial::rowName(this),
                                      [](const QWidget* c) { return AppTheme::txtPrimary(c); }, 2);
        label->setObjectName(QStringLiteral("decisionGroupLabel"));
        labelRow->addWidget(label, 1);
        passTapsToArea(labelArea);
        column->addWidget(labelArea);
        if (QWidget* second = whyOrSubline(DeckEditorial::body(this), 2, [](const QWidget* c) { return DeckEditorial::mute(c); }))
            column->addWidget(second);
        button_ = new GroupRowTextButton(glyph, buttonLabel(), tap);
        column->addWidget(button_, 0, Qt::AlignLeft);
        content_ = labelArea;
        if (isVisible())
            body_->show();
        return;
    }

    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    QWidget* glyphMark = decisionGlyph(glyph, true);
    glyphMark->setObjectName(QStringLiteral("decisionGroupGlyph"));
    line->addWidget(glyphMark, 0, Qt::AlignTop);
    line->addSpacing(kGroupRowGap);

    auto* area = new GroupRowPressable(tap, 6);
    area->setObjectName(QStringLiteral("decisionGroupContent"));
    area->setAccessibleName(group.label);
    auto* text = new QVBoxLayout(area);
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(1);
    auto* labelLine = decisionLabelLine(group.tone);
    auto* label = new ListRowText(group.label, AppTheme::plainText(12, 600, 1.35),
                                  [](const QWidget* c) { return AppTheme::txtPrimary(c); }, 2);
    label->setObjectName(QStringLiteral("decisionGroupLabel"));
    // As wide as its text (so the count follows it), wrapping when the line is narrower.
    label->setMaximumWidth(qCeil(FigureText::width(AppTheme::plainText(12, 600, 1.35), group.label)) + 2);
    labelLine->addWidget(label, 1);
    if (!countText().isEmpty()) {
        labelLine->addSpacing(8);
        auto* count = new ListRowText(countText(), AppTheme::plainText(12, 400, 1.35),
                                      [](const QWidget* c) { return AppTheme::txtTertiary(c); }, 1);
        count->setObjectName(QStringLiteral("decisionGroupCount"));
        count->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        labelLine->addWidget(count, 0, Qt::AlignTop);
    }
    labelLine->addStretch(1);
    text->addLayout(labelLine);
    if (QWidget* second = whyOrSubline(AppTheme::plainText(12, 400), 1, [](const QWidget* c) { return AppTheme::txtTertiary(c); }))
        text->addWidget(second);
    passTapsToArea(area);
    line->addWidget(area, 1);
    content_ = area;

    ElegantRowActionParams buttonParams;
    buttonParams.label = buttonLabel();
    buttonParams.onPressed = tap;
    auto* button = ElegantRowAction::quiet(buttonParams);
    button->setObjectName(QStringLiteral("decisionGroupButton"));
    button_ = button;
    line->addSpacing(kGroupRowGap);
    layout_ = line;
    column->addLayout(line);

    buttonHolder_ = new QWidget;
    auto* under = new QHBoxLayout(buttonHolder_);
    under->setContentsMargins(kGroupRowIndent, 6, 0, 0);
    under->setSpacing(0);
    under->addStretch(0);
    column->addWidget(buttonHolder_);
    placeButton(width() > 0 && isVisible() ? width() : (params_.stacked ? 0 : kSideBySideFrom));
    if (isVisible())
        body_->show();
}

void DecisionGroupRow::placeButton(int width)
{
    if (editorial_ || !layout_)
        return;
    const bool side = !params_.stacked && width >= kSideBySideFrom;
    if (side == sideBySide_ && button_->parentWidget())
        return;
    sideBySide_ = side;
    if (side) {
        buttonHolder_->layout()->removeWidget(button_);
        layout_->addWidget(button_, 0, Qt::AlignTop);
        buttonHolder_->hide();
    } else {
        layout_->removeWidget(button_);
        auto* under = static_cast<QHBoxLayout*>(buttonHolder_->layout());
        under->insertWidget(0, button_, 0, Qt::AlignLeft);
        buttonHolder_->show();
    }
    button_->show();
}

void DecisionGroupRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeButton(width());
}

// ---- CalendarKindGlyph ----

CalendarKindGlyph::CalendarKindGlyph(bool meeting, std::optional<QString> eventType, std::optional<QString> kind, qreal size,
                                     QWidget* parent)
    : QWidget(parent)
    , glyph_(glyphFor(kind, meeting, eventType))
    , size_(size)
{
    setObjectName(QStringLiteral("calendarKindGlyph"));
    setFixedSize(qCeil(size), qCeil(size));
}

QChar CalendarKindGlyph::glyphFor(const std::optional<QString>& kind, bool meeting, std::optional<EventType> eventType)
{
    if (meeting)
        return QChar(kMeeting);
    if (eventType == EventType::deadline || eventType == EventType::taskDue || eventType == EventType::reminder)
        return QChar(kDeadline);
    const QString upper = kind.value_or(QString()).trimmed().toUpper();
    if (upper == QLatin1String("SPECIAL"))
        return QChar(kSpecialDay);
    if (upper == QLatin1String("RELIGIOUS"))
        return QChar(kDecision);
    return QChar(kEvent);
}

QChar CalendarKindGlyph::glyphFor(const std::optional<QString>& kind, bool meeting, const std::optional<QString>& eventType)
{
    std::optional<EventType> type;
    if (eventType)
        type = fromWireEventType(eventType->trimmed().toUpper());
    return glyphFor(kind, meeting, type);
}

QChar CalendarKindGlyph::forIconKey(const std::optional<QString>& key)
{
    const QString trimmed = key.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        return QChar(kDecision);
    if (trimmed.startsWith(QLatin1String("calendar:"))) {
        const QString kind = trimmed.mid(9);
        const bool meeting = kind.trimmed().toUpper() == QLatin1String("MEETING");
        return glyphFor(std::optional<QString>(kind), meeting, std::optional<EventType>());
    }
    if (trimmed == QLatin1String("event"))
        return QChar(kEvent);
    return AppIcons::forActionIconKey(trimmed);
}

QSize CalendarKindGlyph::sizeHint() const
{
    return { qCeil(size_), qCeil(size_) };
}

void CalendarKindGlyph::paintSquare(QPainter& painter, const QWidget* context, const QRectF& box, QChar glyph)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::subtleOverlay(context, 0.05));
    painter.drawRoundedRect(box, 6, 6);
    painter.setFont(AppIcons::glyphFont(box.width() > 36 ? 18 : 17));
    painter.setPen(AppTheme::txtSecondary(context));
    painter.drawText(box, Qt::AlignCenter, QString(glyph));
}

void CalendarKindGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSquare(painter, this, QRectF(0, 0, size_, size_), glyph_);
}

// ---- CalendarPrepTag ----

namespace {

// The chip inside a pill-shaped press highlight.
class PrepTagPressable : public PressableWidget {
public:
    PrepTagPressable(std::function<void()> onTap, QWidget* parent = nullptr)
        : PressableWidget(parent)
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("calendarPrepTagButton"));
    }

protected:
    void trigger() override { onTap_(); }
    qreal focusRingRadius() const override { return height() / 2.0; }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPressWash(painter, height() / 2.0);
        painter.end();
        PressableWidget::paintEvent(event);
    }
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }

private:
    std::function<void()> onTap_;
};

} // namespace

CalendarPrepTag::CalendarPrepTag(const CalendarPrep& prep, std::function<void(const QString& route)> onOpen, QWidget* parent)
    : QWidget(parent)
    , route_(prep.route.value_or(QString()))
    , onOpen_(std::move(onOpen))
{
    setObjectName(QStringLiteral("calendarPrepTag"));
    const bool needs = prep.state == CalendarPrepState::needs;
    text_ = needs ? QStringLiteral("Needs prep") : QStringLiteral("Brief ready");
    auto* chip = new ElegantToneChip(text_, needs ? ElegantTone::action : ElegantTone::neutral, false);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (route_.isEmpty()) {
        row->addWidget(chip);
        return;
    }
    const QPointer<CalendarPrepTag> self(this);
    auto* button = new PrepTagPressable([self] {
        if (self)
            self->open();
    });
    button->setAccessibleName(text_);
    auto* inside = new QHBoxLayout(button);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(chip);
    chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The button says the text; the chip is not announced again.
    chip->setAccessibleName(QString());
    row->addWidget(button);
}

void CalendarPrepTag::open()
{
    if (route_.isEmpty())
        return;
    if (onOpen_)
        onOpen_(route_);
    else
        openDashboardRoute(this, route_);
}
