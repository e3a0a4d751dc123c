#include "widgets/pending_action/decisions_section.h"

#include "services/decisions/decision_repository.h"
#include "services/http/api_http_client.h"
#include "shell/role_based_navigation.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/surfaces/clean_container.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/text/highlighted_text.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"
#include "utils/decision_display_utils.h"
#include "widgets/pending_action/approval_card_hook.h"
#include "widgets/pending_action/approval_card_stand_in.h"

#include <QFont>
#include <QJsonObject>
#include <QSet>
#include <QVBoxLayout>

namespace {

constexpr qreal kDecisionsInnerRadius = OrloRadius::kSm; // 6

// The flat inner card around one approval card: the soft surface, and the accent border when the host
// asks for emphasis; both resolved where it is painted, so they follow the theme in force.
class DecisionsSectionInnerCard : public CleanContainer {
public:
    explicit DecisionsSectionInnerCard(bool emphasis)
        : CleanContainer(paramsFor(emphasis, std::nullopt))
        , emphasis_(emphasis)
    {
        setObjectName(QStringLiteral("decisionsSectionInnerCard"));
    }

    static CleanContainerParams paramsFor(bool emphasis, std::optional<QColor> fill)
    {
        CleanContainerParams params;
        params.padding = QMargins();
        params.radius = kDecisionsInnerRadius;
        params.backgroundColor = fill;
        params.borderWidth = emphasis ? 1 : 0;
        if (emphasis)
            params.borderColor = AppTheme::accent();
        return params;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QColor fill = AppTheme::bgSecondary(this);
        if (params().backgroundColor != fill)
            setParams(paramsFor(emphasis_, fill));
        CleanContainer::paintEvent(event);
    }

private:
    bool emphasis_;
};

// While no approval card is registered: the plain card, once the row it shows was read (quietly; the
// section's heading and label already say what the decision is about).
class DecisionsSectionStandIn : public QWidget {
public:
    explicit DecisionsSectionStandIn(ApprovalCardInputs inputs)
        : inputs_(std::move(inputs))
        , layout_(new QVBoxLayout(this))
    {
        // The plain card has no room of its own above and below.
        layout_->setContentsMargins(0, DecisionsSection::kCardInset, 0, DecisionsSection::kCardInset);
        ErrorHooks::guardDetached(read());
    }

private:
    QCoro::Task<> read()
    {
        const QPointer<DecisionsSectionStandIn> self(this);
        std::optional<QJsonObject> row;
        if (DecisionRepository::isUsableId(inputs_.pendingActionId)) {
            HttpRequestOptions options;
            options.extras.suppressErrorToast = true;
            const HttpResponse answer = co_await ApiHttpClient::http().get(
                ApiHttpClient::url(QStringLiteral("/pending-actions/") + url::pathSegment(inputs_.pendingActionId)), options);
            const QJsonValue data = answer.object().value(QLatin1String("data"));
            if (answer.isSuccess() && data.isObject())
                row = data.toObject();
            else
                qCInfo(lcDecisions).noquote() << QStringLiteral("[DecisionsSection] Row not read: ") + answer.failureText();
        }
        if (!self)
            co_return;
        inputs_.row = row;
        auto* card = new ApprovalCardStandIn(inputs_);
        layout_->addWidget(card);
        card->show();
    }

    ApprovalCardInputs inputs_;
    QVBoxLayout* layout_;
};

} // namespace

DecisionsSection::DecisionsSection(DecisionsSectionParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("decisionsSection"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    rebuild();
}

QList<DecisionRef> DecisionsSection::shownOf(const QList<DecisionRef>& refs)
{
    QList<DecisionRef> shown;
    QSet<QString> seen;
    for (const DecisionRef& ref : refs)
        if (!ref.pendingActionId.isEmpty() && !seen.contains(ref.pendingActionId)) {
            seen.insert(ref.pendingActionId);
            shown.append(ref);
        }
    return shown;
}

void DecisionsSection::setRefs(QList<DecisionRef> refs)
{
    params_.refs = std::move(refs);
    rebuild();
}

QWidget* DecisionsSection::cardFor(const QString& pendingActionId) const
{
    return cards_.value(pendingActionId).data();
}

QString DecisionsSection::routeOf(const QString& pendingActionId) const
{
    for (const DecisionRef& ref : params_.refs)
        if (ref.pendingActionId == pendingActionId)
            return ref.route;
    return {};
}

QSize DecisionsSection::sizeHint() const
{
    return frame_ ? QWidget::sizeHint() : QSize(0, 0);
}

QSize DecisionsSection::minimumSizeHint() const
{
    return frame_ ? QWidget::minimumSizeHint() : QSize(0, 0);
}

QList<QWidget*> DecisionsSection::extraActionsFor(const QString& route, bool editableBody)
{
    if (editableBody || route.isEmpty())
        return {};
    if (!isFollowableDecisionRoute(route)) {
        qCInfo(lcDecisions).noquote() << QStringLiteral("[DecisionsSection] Not offering a route that may not be followed");
        return {};
    }
    QPointer<DecisionsSection> self(this);
    ElegantRowActionParams params;
    params.label = QStringLiteral("Open");
    params.onPressed = [self, route] {
        if (!self)
            return;
        openDashboardRoute(self, route, [self] {
            if (self && self->params_.onChanged)
                self->params_.onChanged();
        });
    };
    auto* open = ElegantRowAction::quiet(params);
    open->setObjectName(QStringLiteral("decisionsSectionOpen"));
    return { open };
}

QWidget* DecisionsSection::makeCard(const DecisionRef& ref)
{
    QPointer<DecisionsSection> self(this);
    ApprovalCardInputs inputs;
    inputs.pendingActionId = ref.pendingActionId;
    inputs.key = QStringLiteral("page-card-") + ref.pendingActionId;
    inputs.chatPresentation = true;
    inputs.askReasonBeforeDecline = true;
    inputs.offerOpenConversation = true;
    inputs.sideInset = kCardInset;
    inputs.keepFlat = true;
    inputs.showSource = true;
    inputs.settled = [self] {
        if (self && self->params_.onChanged)
            self->params_.onChanged();
    };
    const QString id = ref.pendingActionId;
    inputs.extraActions = [self, id](bool editableBody) -> QList<QWidget*> {
        if (!self)
            return {};
        return self->extraActionsFor(self->routeOf(id), editableBody);
    };
    QWidget* card = ApprovalCardHook::factory() ? ApprovalCardHook::factory()(inputs) : nullptr;
    if (!card)
        card = new DecisionsSectionStandIn(inputs);
    card->setObjectName(inputs.key);
    return card;
}

void DecisionsSection::rebuild()
{
    const QList<DecisionRef> refs = shown();
    // Keep the cards of ids that stay: lift them out of the old frame before it goes.
    QHash<QString, QPointer<QWidget>> kept;
    for (const DecisionRef& ref : refs)
        if (QWidget* card = cards_.value(ref.pendingActionId)) {
            card->setParent(nullptr);
            kept.insert(ref.pendingActionId, card);
        }
    cards_ = kept;
    if (frame_) {
        layout_->removeWidget(frame_);
        frame_->deleteLater();
        frame_ = nullptr;
    }
    while (QLayoutItem* item = layout_->takeAt(0))
        delete item;
    if (refs.isEmpty()) {
        // No space at all, not even for the heading or the gap after it.
        hiddenForEmpty_ = true;
        hide();
        updateGeometry();
        return;
    }
    if (hiddenForEmpty_) {
        hiddenForEmpty_ = false;
        show();
    }

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new ElegantSectionLabel(params_.title);
    title->setObjectName(QStringLiteral("decisionsSectionTitle"));
    column->addWidget(title);
    bool first = true;
    for (const DecisionRef& ref : refs) {
        column->addSpacing(first ? kFirstGap : kLaterGap);
        first = false;
        auto* block = new QWidget;
        block->setObjectName(QStringLiteral("page-card-") + ref.pendingActionId + QStringLiteral("-block"));
        auto* blockColumn = new QVBoxLayout(block);
        blockColumn->setContentsMargins(0, 0, 0, 0);
        blockColumn->setSpacing(kLabelGap);
        HighlightedTextParams labelParams;
        labelParams.text = ref.label;
        labelParams.style = AppTheme::bodyMedium().withWeight(QFont::DemiBold);
        labelParams.color = [](const QWidget* context) { return AppTheme::txtPrimary(context); };
        labelParams.maxLines = 2;
        auto* label = new HighlightedText(labelParams);
        label->setObjectName(QStringLiteral("decisionsSectionLabel"));
        label->setAccessibleName(ref.label);
        blockColumn->addWidget(label);
        auto* inner = new DecisionsSectionInnerCard(params_.emphasis);
        QWidget* card = cards_.value(ref.pendingActionId);
        if (!card) {
            card = makeCard(ref);
            cards_.insert(ref.pendingActionId, card);
        }
        inner->setChild(card);
        card->show();
        blockColumn->addWidget(inner);
        column->addWidget(block);
    }

    ElegantCardParams frameParams;
    frameParams.padding = QMargins(kPadding, kPadding, kPadding, kPadding);
    frameParams.elevation = ElegantElevation::standard;
    frame_ = new ElegantCard(frameParams);
    frame_->setObjectName(QStringLiteral("decisionsSectionCard"));
    frame_->setChild(body);
    layout_->addWidget(frame_);
    layout_->addSpacing(kGapAfter);
    updateGeometry();
}
