#include "widgets/home_v2/widget_tile.h"

#include "models/home/briefing_card_readers.h"
#include "theme/animated_value.h"
#include "theme/app_theme.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "widgets/home_v2/widget_digest_sheet.h"
#include "widgets/widget_settings_sheet.h"
#include "widgets/home_v2/refreshing_overlay.h"
#include "widgets/home_v2/tile_body.h"
#include "widgets/home_v2/tile_rich_body.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVBoxLayout>

WidgetTileSheets WidgetTileSheets::standard()
{
    WidgetTileSheets sheets;
    sheets.settings = [](QWidget* context, WidgetSettingsRequest request) {
        WidgetSettingsParams params;
        params.widgetInstanceId = request.widgetInstanceId;
        params.synthesisFocus = request.synthesisFocus;
        params.actionPolicy = request.actionPolicy;
        if (request.subject)
            params.subject = WidgetSettingsSubject { request.subject->first, request.subject->second };
        ErrorHooks::guardDetached(WidgetSettingsSheet::show(context, std::move(params)));
    };
    sheets.digest = [](QWidget* context, QColor accent, const HomeWidget& widget, BriefingTimeWindow window) {
        ErrorHooks::guardDetached(showWidgetDigestSheet(std::move(accent), context, widget, window));
    };
    sheets.hasDigest = widgetHasModuleActivityDigest;
    return sheets;
}

WidgetTileSheets& WidgetTileSheets::hooks()
{
    static WidgetTileSheets sheets = standard();
    return sheets;
}

WidgetTile::WidgetTile(WidgetTileParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    fade_ = new AnimatedValue(params_.dismissing ? 0 : 1, kFadeMs, QEasingCurve::InOutCubic, this);
    connect(fade_, &AnimatedValue::changed, this, &WidgetTile::applyFade);
    connect(fade_, &AnimatedValue::finished, this, &WidgetTile::applyFade);
    rebuild();
}

WidgetTile::~WidgetTile() = default;

namespace {

bool sameCard(const HomeWidget& a, const HomeWidget& b)
{
    return a.id == b.id && a.type == b.type && a.priority == b.priority && a.title == b.title && a.subtitle == b.subtitle
        && a.description == b.description && a.icon == b.icon && a.iconAsset == b.iconAsset && a.color == b.color
        && a.isDismissible == b.isDismissible && a.metadata == b.metadata && a.isFresh == b.isFresh;
}

// True when the new parameters differ from the old ones at most in the audio state and the refreshing flag
// (the host's actions are taken to be the same when the same ones are given).
bool onlyAudioOrVeil(const WidgetTileParams& a, const WidgetTileParams& b)
{
    const auto given = [](const auto& f) { return static_cast<bool>(f); };
    return sameCard(a.widget, b.widget) && a.size == b.size && a.dismissing == b.dismissing && a.fillHeight == b.fillHeight
        && a.deck == b.deck && a.bare == b.bare && a.isSticky == b.isSticky && a.maxRows == b.maxRows
        && a.hideDigests == b.hideDigests && a.audio.has_value() == b.audio.has_value() && given(a.onTap) == given(b.onTap)
        && given(a.onDismiss) == given(b.onDismiss) && given(a.onSetSize) == given(b.onSetSize)
        && given(a.onRefresh) == given(b.onRefresh) && given(a.onToggleSticky) == given(b.onToggleSticky)
        && given(a.onItemTap) == given(b.onItemTap) && given(a.onOpenRoute) == given(b.onOpenRoute);
}

} // namespace

void WidgetTile::setParams(WidgetTileParams params)
{
    const bool light = body_ && onlyAudioOrVeil(params_, params);
    params_ = std::move(params);
    if (!light) {
        rebuild();
        return;
    }
    // A new playback position or the refreshing veil: the body stays, and a rich body redraws what plays.
    if (auto* rich = qobject_cast<TileRichBody*>(body_); rich && params_.audio)
        rich->setAudio(params_);
    applyVeil();
}

int WidgetTile::effectiveMaxRows() const
{
    return params_.maxRows.value_or(widgetTileDefaultMaxRows(params_.size));
}

std::function<void()> WidgetTile::settingsAction() const
{
    const std::optional<WidgetSettingsRequest> request = widgetSettingsRequestFor(params_.widget);
    if (!request || !WidgetTileSheets::hooks().settings)
        return {};
    QPointer<const WidgetTile> self(this);
    return [self, request = *request] {
        if (!self || !WidgetTileSheets::hooks().settings)
            return;
        WidgetTileSheets::hooks().settings(const_cast<WidgetTile*>(self.data()), request);
    };
}

std::function<void(BriefingTimeWindow)> WidgetTile::digestOpener() const
{
    if (params_.hideDigests || !WidgetTileSheets::hooks().digest || !hasDigest(params_.widget))
        return {};
    QPointer<const WidgetTile> self(this);
    const HomeWidget widget = params_.widget;
    return [self, widget](BriefingTimeWindow window) {
        if (!self || !WidgetTileSheets::hooks().digest)
            return;
        auto* context = const_cast<WidgetTile*>(self.data());
        WidgetTileSheets::hooks().digest(context, AppTheme::accentText(context, widget.color), widget, window);
    };
}

bool WidgetTile::hasDigest(const HomeWidget& widget)
{
    const auto& test = WidgetTileSheets::hooks().hasDigest;
    return test && test(widget);
}

void WidgetTile::rebuild()
{
    const WidgetTileBodyChoice choice = widgetTileBodyChoice(params_.widget, params_.size, params_.deck, params_.maxRows);
    TileBodyInputs inputs { params_, choice, settingsAction(), digestOpener() };

    // A rich body of the same card shows the new data in place, keeping its open sections and lanes.
    auto* rich = qobject_cast<TileRichBody*>(body_);
    const bool sameLook = rich && rich->inputs().tile.deck == params_.deck && rich->inputs().tile.bare == params_.bare;
    if (rich && sameLook && choice.kind == WidgetTileBodyKind::rich && kind_ == WidgetTileBodyKind::rich
        && shownId_ == params_.widget.id) {
        rich->setInputs(std::move(inputs));
    } else {
        QWidget* old = overlay_ ? static_cast<QWidget*>(overlay_) : body_;
        if (overlay_) {
            overlay_->takeChild();
            overlay_ = nullptr;
        }
        // The old views go once the event that replaced them is over: a press inside them may be what
        // asked for new parameters.
        const auto retire = [this](QWidget* view) {
            layout()->removeWidget(view);
            view->hide();
            view->setParent(nullptr);
            view->deleteLater();
        };
        if (old && old != body_)
            retire(old);
        if (body_) {
            retire(body_);
            body_ = nullptr;
        }
        kind_ = choice.kind;
        switch (kind_) {
        case WidgetTileBodyKind::small:
            body_ = new TileSmallBody(std::move(inputs));
            break;
        case WidgetTileBodyKind::rich:
            body_ = new TileRichBody(std::move(inputs));
            break;
        case WidgetTileBodyKind::emptyDeck:
            body_ = new TileEmptyDeckCard(std::move(inputs));
            break;
        }
        body_->setObjectName(QStringLiteral("tileBody"));
        layout()->addWidget(body_);
    }
    shownId_ = params_.widget.id;
    setSizePolicy(body_->sizePolicy());
    applyVeil();
}

void WidgetTile::applyVeil()
{
    // The refreshing overlay wraps the body while the host refreshes the card.
    if (params_.refreshing && !overlay_) {
        layout()->removeWidget(body_);
        overlay_ = new RefreshingOverlay(body_, params_.deck ? kDeckOverlayRadius : kOverlayRadius);
        overlay_->setSizePolicy(body_->sizePolicy());
        layout()->addWidget(overlay_);
    } else if (!params_.refreshing && overlay_) {
        layout()->removeWidget(overlay_);
        QWidget* child = overlay_->takeChild();
        delete overlay_;
        overlay_ = nullptr;
        layout()->addWidget(child);
        child->show();
    }

    fade_->animateTo(params_.dismissing ? 0 : 1);
    applyFade();
}

qreal WidgetTile::opacity() const
{
    return fade_->value();
}

void WidgetTile::applyFade()
{
    const qreal value = fade_->value();
    if (value >= 1 && !fade_->isRunning()) {
        if (graphicsEffect())
            setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setOpacity(value);
}
