#include "widgets/home_v2/card_actions.h"

#include "config/action_catalog.h"
#include "services/dashboard/card_action_api.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/text/highlighted_text.h"
#include "toolkit/log_categories.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QPainter>
#include <QVBoxLayout>

#include <exception>

namespace {

std::optional<QString> cardActionCatalogLabel(const QString& verb, const std::optional<QString>& thing)
{
    if (!thing)
        return std::nullopt;
    if (const ActionPairDef* pair = ActionCatalog::pair(*thing, verb); pair && !pair->label.isEmpty())
        return pair->label;
    return std::nullopt;
}

// The column's ground: the card background with a 0.5 hairline on top.
class CardActionsGround : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bgCard(this));
        p.setPen(QPen(AppTheme::bdrHairline(this), 0.5));
        p.drawLine(QPointF(0, 0.25), QPointF(width(), 0.25));
    }
};

} // namespace

QString cardActionLabel(const ActionRef& action)
{
    const bool route = action.target.kind == ActionRefTarget::Kind::Route;
    if (route && action.label && action.label->size() <= 30)
        return *action.label;
    if (route && action.pair) {
        if (const std::optional<QString> label = cardActionCatalogLabel(action.pair->first, action.pair->second))
            return *label;
    }
    if (const std::optional<QString> label = cardActionCatalogLabel(action.verb, action.thing))
        return *label;
    if (const ActionVerbDef* verb = ActionCatalog::verb(action.verb); verb && !verb->label.isEmpty())
        return verb->label;
    return QStringLiteral("Go");
}

std::optional<QString> cardActionDoneLine(const ActionRef& action)
{
    if (!action.done)
        return std::nullopt;
    return action.done->line;
}

CardActions::CardActions(CardActionsParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("cardActions"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* ground = new CardActionsGround(this);
    outer->addWidget(ground);
    layout_ = new QVBoxLayout(ground);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    rebuild();
}

QWidget* CardActions::button(int row) const
{
    return row >= 0 && row < buttons_.size() ? buttons_[row].data() : nullptr;
}

bool CardActions::isButtonEnabled(int row) const
{
    auto* action = qobject_cast<ElegantRowAction*>(button(row));
    return action && action->isEnabledAction();
}

QString CardActions::rowText(int row) const
{
    if (row < 0 || row >= params_.actions.size())
        return {};
    const ActionRef& action = params_.actions[row];
    if (const std::optional<QString> done = cardActionDoneLine(action))
        return *done;
    if (action.title && !action.title->trimmed().isEmpty())
        return *action.title;
    return cardActionLabel(action);
}

void CardActions::run(int row)
{
    if (row < 0 || row >= params_.actions.size())
        return;
    const ActionRef& action = params_.actions[row];
    switch (action.target.kind) {
    case ActionRefTarget::Kind::Route:
        if (params_.onOpenRoute && !action.target.route.isEmpty())
            params_.onOpenRoute(action.target.route);
        return;
    case ActionRefTarget::Kind::Write:
        if (!busy_)
            runWrite(row);
        return;
    case ActionRefTarget::Kind::PendingAction:
        return;
    }
}

QCoro::Task<> CardActions::runWrite(int row)
{
    busy_ = row;
    rebuild();
    const QPointer<CardActions> self(this);
    const ActionRefTarget target = params_.actions[row].target;
    std::function<QCoro::Task<CardWriteResult>(ActionRefTarget)> perform = params_.perform;
    if (!perform)
        perform = [](ActionRefTarget t) { return CardActionApi::perform(std::move(t)); };
    CardWriteResult result;
    try {
        result = co_await perform(target);
    } catch (const std::exception& error) {
        qCWarning(lcUi).noquote() << "[CardActions] write failed:" << error.what();
        result = CardWriteResult { false, QString::fromUtf16(CardActionApi::kFailed) };
    } catch (...) {
        qCWarning(lcUi).noquote() << "[CardActions] write failed with an unknown error";
        result = CardWriteResult { false, QString::fromUtf16(CardActionApi::kFailed) };
    }
    if (!self)
        co_return;
    busy_.reset();
    rebuild();
    if (result.ok)
        showToast(this, QString::fromUtf16(kToastDone), { .message = result.message, .variant = ToastVariant::success });
    else
        showToast(this, QString::fromUtf16(kToastFailed), { .message = result.message, .variant = ToastVariant::error });
    if (result.ok && params_.onRefresh)
        params_.onRefresh();
}

void CardActions::rebuild()
{
    while (QLayoutItem* item = layout_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    buttons_.clear();
    for (int i = 0; i < params_.actions.size(); ++i) {
        const ActionRef& action = params_.actions[i];
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("cardActionRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(16, 8, 12, 8);
        line->setSpacing(8);
        auto* text = new HighlightedText({ .text = rowText(i), .style = AppTheme::plainText(12, 600),
            .color = [](const QWidget* context) { return AppTheme::txtPrimary(context); }, .maxLines = 2 });
        text->setObjectName(QStringLiteral("cardActionText"));
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(text, 1, Qt::AlignVCenter);

        QWidget* trailing = nullptr;
        if (busy_ == i) {
            trailing = new CircularLoader({ .size = 18, .strokeWidth = 2, .color = AppTheme::txtSecondary(this) });
            trailing->setObjectName(QStringLiteral("cardActionBusy"));
            buttons_.append(nullptr);
        } else if (cardActionDoneLine(action)) {
            auto* done = ElegantRowAction::quiet({ .label = QStringLiteral("Done"), .tooltip = rowText(i) });
            done->setObjectName(QStringLiteral("cardActionDone"));
            done->setMaximumWidth(240);
            trailing = done;
            buttons_.append(nullptr);
        } else {
            const bool routeWithoutOpener = action.target.kind == ActionRefTarget::Kind::Route && !params_.onOpenRoute;
            std::function<void()> onPressed;
            if (!busy_ && !routeWithoutOpener)
                onPressed = [this, i] { run(i); };
            ElegantRowActionParams buttonParams { .label = cardActionLabel(action), .onPressed = std::move(onPressed) };
            ElegantRowAction* button = action.primary && params_.primaryAllowed ? ElegantRowAction::primary(std::move(buttonParams))
                                                                                : ElegantRowAction::quiet(std::move(buttonParams));
            button->setObjectName(QStringLiteral("cardActionButton"));
            trailing = button;
            buttons_.append(button);
        }
        line->addWidget(trailing, 0, Qt::AlignVCenter);
        layout_->addWidget(row);
    }
}
