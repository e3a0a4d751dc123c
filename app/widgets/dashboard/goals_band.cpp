#include "widgets/dashboard/goals_band.h"

#include "models/home/widget_preview.h"
#include "services/dashboard/activity_report_api.h"
#include "theme/app_theme.h"
#include "theme/box_decoration.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "utils/briefing_goals.h"
#include "utils/url_helpers.h"
#include "widgets/dashboard/briefing_view_parts.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {

TextStyle goalsCaptionEndStyle()
{
    TextStyle style = AppTheme::plainText(12, 300);
    style.letterSpacing = 0.6;
    return style;
}

QColor goalsAt(QColor color, qreal opacity)
{
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

} // namespace

GoalsBandHeader::GoalsBandHeader(bool open, std::function<void()> onToggle, QWidget* parent)
    : PressableWidget(parent)
    , open_(open)
    , onToggle_(std::move(onToggle))
{
    setObjectName(QStringLiteral("goalsBandHeader"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Where you stand, ") + endText());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(0);
    auto* caption = new BriefingQuietLabel(QStringLiteral("Where you stand"), this);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(caption, 0, Qt::AlignVCenter);
    row->addStretch(1);
}

QString GoalsBandHeader::endText() const
{
    return open_ ? QStringLiteral("Show less") : QStringLiteral("Open the card");
}

QSize GoalsBandHeader::sizeHint() const
{
    const QFontMetricsF metrics(goalsCaptionEndStyle().font());
    return { 320, std::max(int(std::ceil(metrics.height())), 16) + 8 };
}

void GoalsBandHeader::trigger()
{
    if (onToggle_)
        onToggle_();
}

void GoalsBandHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (canPress())
        paintPressWash(painter, 4);
    const QRectF inner = QRectF(rect()).adjusted(4, 4, -4, -4);
    const QColor tertiary = AppTheme::txtTertiary(this);
    // The chevron sits 4 px after the caption.
    qreal captionRight = inner.left();
    if (auto* caption = findChild<BriefingQuietLabel*>())
        captionRight = caption->geometry().right() + 1;
    paintBriefingChevron(painter, QRectF(captionRight + 4, inner.top(), 14, inner.height()), 14, tertiary,
                         open_ ? -1 : 1);
    painter.setFont(goalsCaptionEndStyle().font());
    painter.setPen(tertiary);
    painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, endText());
}

GoalRow::GoalRow(HomeWidgetPreviewItem item, std::function<void(const QString&)> onOpenRoute, QObject* scope,
                 QWidget* parent)
    : PressableWidget(parent)
    , item_(std::move(item))
    , onOpenRoute_(std::move(onOpenRoute))
    , scope_(scope ? scope : this)
    , status_(briefingGoalStatus(item_.meta))
    , word_(briefingGoalStatusWord(status_))
    , horizon_(briefingDaysToHorizonLabel(item_.meta, QDateTime::currentDateTimeUtc()))
{
    setObjectName(QStringLiteral("goalRow"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QString spoken = item_.title;
    if (word_)
        spoken += QStringLiteral(", ") + *word_;
    if (horizon_)
        spoken += QStringLiteral(", ") + *horizon_;
    setAccessibleName(spoken);
}

QColor GoalRow::statusColor() const
{
    switch (briefingGoalTone(status_)) {
    case BriefingGoalTone::primary:
        return AppTheme::txtPrimary(this);
    case BriefingGoalTone::warning:
        return AppTheme::warningClr(this);
    case BriefingGoalTone::tertiary:
        break;
    }
    return AppTheme::txtTertiary(this);
}

QSize GoalRow::sizeHint() const
{
    const QFontMetricsF metrics(AppTheme::plainText(16, 400).font());
    return { 320, int(std::ceil(metrics.height())) + 24 };
}

void GoalRow::trigger()
{
    if (resolving_)
        return;
    const QJsonValue anchor = item_.meta ? item_.meta->value(QLatin1StringView("anchorSubjectId")) : QJsonValue();
    const QString route = item_.route.value_or(QString());
    if (!anchor.isString() || anchor.toString().isEmpty()) {
        if (!route.isEmpty() && onOpenRoute_)
            onOpenRoute_(route);
        return;
    }
    resolving_ = true;
    clearPointerState();
    ErrorHooks::guardDetached(resolveAndOpen(QPointer<GoalRow>(this), scope_, anchor.toString(), route, onOpenRoute_));
}

QCoro::Task<> GoalRow::resolveAndOpen(QPointer<GoalRow> self, QPointer<QObject> scope, QString anchor,
                                      QString route, std::function<void(const QString&)> open)
{
    const std::optional<QString> reportId = co_await latestReportIdForSubject(anchor);
    if (self) {
        self->resolving_ = false;
        self->syncHover();
    }
    if (!scope || !open)
        co_return;
    if (reportId && !reportId->isEmpty()) {
        open(QStringLiteral("/reports/") + url::pathSegment(*reportId));
        co_return;
    }
    if (!route.isEmpty())
        open(route);
}

void GoalRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor status = statusColor();
    const QRectF box = QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6);
    BoxPainter::paintShadows(painter, box, 6, { BoxShadow { goalsAt(status, 0.08), QPointF(0, 1), 6, 0 } });
    painter.setPen(QPen(goalsAt(status, 0.45), 1.2));
    painter.setBrush(AppTheme::bgCard(this));
    painter.drawRoundedRect(box, 6, 6);
    if (canPress())
        paintPressWash(painter, 6);

    const QRectF content = QRectF(rect()).adjusted(16, 12, -16, -12);
    const qreal mid = content.center().y();
    painter.setPen(Qt::NoPen);
    painter.setBrush(status);
    painter.drawEllipse(QRectF(content.left(), mid - 5, 10, 10));

    // Right to left: chevron, horizon, word; the title takes what is left.
    qreal right = content.right();
    paintBriefingChevron(painter, QRectF(right - 18, content.top(), 18, content.height()), 18,
                         goalsAt(AppTheme::txtSecondary(this), 0.7), 0);
    right -= 18 + 12;
    if (horizon_) {
        const QFont font = AppTheme::plainText(14, 300).font();
        const QString text = QStringLiteral("·  ") + *horizon_;
        const qreal width = QFontMetricsF(font).horizontalAdvance(text);
        painter.setFont(font);
        painter.setPen(AppTheme::txtSecondary(this));
        painter.drawText(QRectF(right - width, content.top(), width + 1, content.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, text);
        right -= width + 8;
    }
    if (word_) {
        const QFont font = AppTheme::plainText(16, 600).font();
        const qreal width = QFontMetricsF(font).horizontalAdvance(*word_);
        painter.setFont(font);
        painter.setPen(status);
        painter.drawText(QRectF(right - width, content.top(), width + 1, content.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, *word_);
        right -= width + 12;
    }
    const QFont titleFont = AppTheme::plainText(16, 400).font();
    const qreal left = content.left() + 10 + 12;
    painter.setFont(titleFont);
    painter.setPen(AppTheme::txtPrimary(this));
    painter.drawText(QRectF(left, content.top(), std::max<qreal>(0, right - left), content.height()),
                     Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetricsF(titleFont).elidedText(item_.title, Qt::ElideRight, std::max<qreal>(0, right - left)));
}

GoalsBand::GoalsBand(GoalsBandParams params, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("goalsBand"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new GoalsBandHeader(params.open, params.onToggle, this);
    column->addWidget(header_);
    column->addSpacing(12);
    if (params.open) {
        tile_ = params.tileBuilder ? params.tileBuilder(params.card) : nullptr;
        if (tile_) {
            tile_->setParent(this);
            column->addWidget(tile_);
        }
        return;
    }
    const QList<HomeWidgetPreviewItem> items = HomeWidgetPreview::previewItems(params.card);
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0)
            column->addSpacing(8);
        auto* row = new GoalRow(items.at(i), params.onOpenRoute, params.scope, this);
        rows_.append(row);
        column->addWidget(row);
    }
}
