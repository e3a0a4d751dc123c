#include "widgets/home_v2/mobile_right_now.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "widgets/home_v2/mobile_deck_card.h"
#include "widgets/home_v2/mobile_deck_pointer_row.h"

#include <QVBoxLayout>

std::optional<QColor> rightNowDotColor(const QWidget* context, const std::optional<DashboardNeed>& need)
{
    if (need == DashboardNeed::critical)
        return QColor(0xFFE53E3E);
    if (need == DashboardNeed::warning)
        return AppTheme::warningClr(context);
    return std::nullopt;
}

MobileRightNowCard::MobileRightNowCard(MobileRightNowParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("mobileRightNowCard"));
    for (const HomeWidget& card : std::as_const(params_.rightNow.cards)) {
        if (auto line = DashboardNeedLine::of(card))
            lines_.append(*line);
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (lines_.isEmpty()) {
        // Nothing needs the user: no frame at all.
        setFixedHeight(0);
        return;
    }
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    for (int i = 0; i < lines_.size(); ++i) {
        const DashboardNeedLine& line = lines_[i];
        if (i > 0)
            column->addWidget(new ElegantDivider(QMargins(66, 0, 20, 0), 0.04));
        MobileDeckPointerRowParams row;
        row.card = line.card;
        row.title = line.card.title;
        row.sentence = line.text;
        row.detail = line.fromTail();
        row.goalLine = line.goalLine;
        row.dotColor = rightNowDotColor(this, line.need);
        row.actionLabel = line.actionLabel();
        const HomeWidget card = line.card;
        const auto onOpenCard = params_.onOpenCard;
        const auto onOpenRoute = params_.onOpenRoute;
        if (line.suggestion) {
            const QString route = line.suggestion->route;
            row.onAction = [onOpenRoute, route] {
                if (onOpenRoute)
                    onOpenRoute(route);
            };
        }
        row.onTap = [onOpenCard, card] {
            if (onOpenCard)
                onOpenCard(card);
        };
        row.accent = line.card.color;
        auto* view = new MobileDeckPointerRow(row);
        rows_.append(view);
        column->addWidget(view);
    }
    column->addStretch(1);
    frame_ = new MobileDeckContentCard(content);
    outer->addWidget(frame_);
}
