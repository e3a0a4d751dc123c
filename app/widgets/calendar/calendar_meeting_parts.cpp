#include "widgets/calendar/calendar_meeting_parts.h"

#include "theme/app_theme.h"
#include "theme/focus_ring.h"
#include "theme/text_style.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/lists/list_controls.h"
#include "toolkit/router.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kPersonChipHeight = 26;
constexpr int kPersonAvatar = 18;
constexpr int kPersonChipMaxWidth = 240;

QFont calendarPersonFont() { return AppTheme::plainText(12, 500).font(); }

} // namespace

CalendarPersonChip::CalendarPersonChip(CalendarPerson person, QWidget* parent)
    : PressableWidget(parent)
    , person_(std::move(person))
{
    setObjectName(QStringLiteral("calendarPersonChip"));
    setAccessibleName(person_.chipLabel());
    setToolTip(person_.email);
    setToolTipDuration(-1);
    setFocusPolicy(person_.route ? Qt::TabFocus : Qt::NoFocus);
    setCursor(person_.route ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFixedHeight(kPersonChipHeight);
    setMaximumWidth(kPersonChipMaxWidth);
}

QSize CalendarPersonChip::sizeHint() const
{
    const int text = QFontMetrics(calendarPersonFont()).horizontalAdvance(person_.chipLabel());
    return QSize(std::min(kPersonChipMaxWidth, 4 + kPersonAvatar + 6 + text + 14), kPersonChipHeight);
}

void CalendarPersonChip::trigger()
{
    if (!person_.route)
        return;
    if (Router* router = Router::of(this))
        auto pushed = router->push(*person_.route);
}

void CalendarPersonChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    if (person_.route)
        paintPressWash(painter, radius);
    painter.setPen(QPen(AppTheme::inkHairline(this), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, radius, radius);
    // The avatar: initials on a faint disc (decoration only; the chip's name says who it is).
    const QRectF avatar(4, (height() - kPersonAvatar) / 2.0, kPersonAvatar, kPersonAvatar);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::inkTint(this));
    painter.drawEllipse(avatar);
    QFont small = AppTheme::plainText(8.5, 600).font();
    painter.setFont(small);
    painter.setPen(AppTheme::txtSecondary(this));
    painter.drawText(avatar, Qt::AlignCenter, person_.initials());
    painter.setFont(calendarPersonFont());
    painter.setPen(AppTheme::txtPrimary(this));
    const QRectF text(avatar.right() + 6, 0, width() - avatar.right() - 6 - 10, height());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(calendarPersonFont()).elidedText(person_.chipLabel(), Qt::ElideRight, int(text.width())));
    if (hasVisibleFocus())
        FocusRing::paint(painter, this, box, radius);
}

CalendarPeopleChips::CalendarPeopleChips(QList<CalendarPerson> people, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("calendarPeopleChips"));
    auto* wrap = new ElegantWrapLayout(this, 6, 6);
    wrap->setCentredLines(false);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (CalendarPerson& person : people) {
        auto* chip = new CalendarPersonChip(std::move(person), this);
        chips_.append(chip);
        wrap->addWidget(chip);
    }
}

CalendarOutcomePrompt::CalendarOutcomePrompt(TrackedEvent event, QWidget* parent)
    : QWidget(parent)
    , event_(std::move(event))
{
    setObjectName(QStringLiteral("calendarOutcomePrompt"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(12, 8, 12, 8);
    auto* inner = new QWidget(this);
    box->addWidget(inner);
    auto* wrap = new ElegantWrapLayout(inner, 10, 6);
    wrap->setCentredLines(false);
    wrap->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(QString::fromUtf16(kPromptText), inner);
    text->setFont(AppTheme::plainText(12.5, 400).font());
    text->setStyleSheet(QStringLiteral("color: %1").arg(AppTheme::txtSecondary(this).name()));
    wrap->addWidget(text);
    QPointer<CalendarOutcomePrompt> self(this);
    ElegantRowActionParams params;
    params.label = QString::fromUtf16(kActionLabel);
    params.onPressed = [self] {
        if (!self)
            return;
        if (Router* router = Router::of(self))
            auto pushed = router->push(self->link());
    };
    action_ = ElegantRowAction::quiet(std::move(params), inner);
    wrap->addWidget(action_);
}

void CalendarOutcomePrompt::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppTheme::bdrHairline(this), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
