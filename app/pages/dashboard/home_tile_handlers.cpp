// What the desktop home page does when one of its tiles (or the briefing) is pressed: open a card or a row, refresh
// one card (resync under the tile's veil, then re-read its module), dismiss or remove a card, pin it, resize it, and
// play a row's audio digest through the page's one player.
#include "pages/dashboard/v2_dashboard_page.h"

#include "config/service_locator.h"
#include "services/dashboard/home_tile_requests.h"
#include "services/dashboard/widget_orchestrator.h"
#include "shell/role_based_navigation.h"
#include "theme/toast.h"
#include "toolkit/error_hooks.h"
#include "toolkit/home_audio_player.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/drill_route.h"
#include "utils/exception_text.h"
#include "view_models/home/dashboard_config_view_model.h"

namespace {

const QString kHandlersTag = QStringLiteral("[V2Dashboard] ");

WidgetSizeOption handlersSizeOption(WidgetTileSize size)
{
    switch (size) {
    case WidgetTileSize::small:
        return WidgetSizeOption::Small;
    case WidgetTileSize::medium:
        return WidgetSizeOption::Medium;
    case WidgetTileSize::large:
        return WidgetSizeOption::Large;
    }
    return WidgetSizeOption::Medium;
}

QString handlersModelError(DashboardConfigViewModel* model, const QString& fallback)
{
    const std::optional<QString> error = model ? model->error() : std::nullopt;
    return error && !error->isEmpty() ? *error : fallback;
}

} // namespace

void DashboardBody::toast(const QString& message)
{
    showError(this, message);
}

void DashboardBody::onTileTap(const HomeWidget& widget)
{
    WidgetOrchestrator* orchestrator = this->orchestrator();
    if (!orchestrator)
        return;
    ErrorHooks::guardDetached(orchestrator->handleWidgetTap(widget.id));
    if (const std::optional<QString> route = drillRouteFor(widget, Router::of(this))) {
        if (Router* router = Router::of(this))
            ErrorHooks::guardDetached([](Router* r, QString location) -> QCoro::Task<> { co_await r->push(location); }(router, *route));
    }
}

void DashboardBody::onItemTap(const HomeWidgetPreviewItem& item)
{
    if (item.route && !item.route->isEmpty())
        openRoute(*item.route);
}

QCoro::Task<> DashboardBody::refreshWidget(std::optional<QString> key, QString widgetId)
{
    QPointer<DashboardBody> self(this);
    refreshing_.insert(widgetId);
    updateTiles();
    QPointer<WidgetOrchestrator> orchestrator = this->orchestrator();
    if (orchestrator) {
        if (key && !key->isEmpty()) {
            try {
                co_await HomeTileRequests::resync(*key);
            } catch (...) {
                qCDebug(lcDashboard).noquote() << kHandlersTag + QStringLiteral("widget resync failed shapeId=") + *key
                        + QStringLiteral(": ") + exceptionText(std::current_exception());
            }
        }
        if (orchestrator)
            co_await orchestrator->refreshModule(widgetId);
    }
    if (!self || tearingDown_)
        co_return;
    refreshing_.remove(widgetId);
    updateTiles();
}

QCoro::Task<> DashboardBody::onTileDismiss(HomeWidget widget, bool persistent)
{
    QPointer<WidgetOrchestrator> orchestrator = this->orchestrator();
    if (!orchestrator)
        co_return;
    QPointer<DashboardBody> self(this);
    widgets_.erase(std::remove_if(widgets_.begin(), widgets_.end(), [&](const HomeWidget& w) { return w.id == widget.id; }),
                   widgets_.end());
    syncRegistry();
    rebuild();
    if (!persistent) {
        ErrorHooks::guardDetached(orchestrator->dismissWidget(widget.id));
        co_return;
    }
    const std::optional<QString> key = shapeIdFor(widget);
    if (!key) {
        toast(QStringLiteral("Widget metadata not loaded yet — try again in a moment."));
        refreshFromCache();
        co_return;
    }
    QPointer<DashboardConfigViewModel> model = config();
    bool hidden = false;
    if (model) {
        const QString shape = *key;
        hidden = co_await model->hide(shape);
    }
    if (!hidden && self && !tearingDown_) {
        toast(handlersModelError(model, QStringLiteral("Couldn't remove widget")));
        refreshFromCache();
    }
}

QCoro::Task<> DashboardBody::onToggleSticky(QString key)
{
    QPointer<DashboardBody> self(this);
    QPointer<DashboardConfigViewModel> model = config();
    if (!model)
        co_return;
    const bool pin = !model->isSticky(key);
    const bool saved = co_await model->setSticky(key, pin);
    if (!self || tearingDown_)
        co_return;
    if (saved) {
        rebuild();
        toast(pin ? QStringLiteral("Pinned. It stays on your dashboard even when there is nothing to report.")
                  : QStringLiteral("Unpinned. It will drop out of view while it has nothing to report."));
    } else {
        toast(handlersModelError(model, QStringLiteral("Couldn't pin widget")));
    }
}

QCoro::Task<> DashboardBody::onSetSize(QString key, WidgetTileSize size)
{
    QPointer<DashboardBody> self(this);
    QPointer<DashboardConfigViewModel> model = config();
    if (!model)
        co_return;
    const bool saved = co_await model->setSize(key, handlersSizeOption(size));
    if (!self || tearingDown_)
        co_return;
    if (saved)
        rebuild();
    else
        toast(handlersModelError(model, QStringLiteral("Couldn't resize widget")));
}

// ---- audio

bool DashboardBody::isPlayable(const HomeWidgetPreviewItem& item)
{
    return item.meta && item.meta->value(QStringLiteral("audioPlayable")) == QJsonValue(true);
}

WidgetTileAudioState DashboardBody::audioState()
{
    QPointer<DashboardBody> self(this);
    WidgetTileAudioState state;
    state.playingItemId = playingId_;
    state.position = position_;
    state.duration = duration_;
    state.loading = audioLoading_;
    state.playing = playing_;
    state.onToggle = [self](const HomeWidgetPreviewItem& item) {
        if (self)
            ErrorHooks::guardDetached(self->toggleAudio(item));
    };
    state.onSeek = [self](std::chrono::milliseconds position) {
        if (self)
            self->onAudioSeek(position);
    };
    return state;
}

void DashboardBody::connectPlayer()
{
    // Reports of any load but the current one belong to a sound the page has replaced: ignored.
    connect(player_, &HomeAudioPlayer::positionChanged, this, [this](int load, qint64 ms) {
        if (load != playerLoad_)
            return;
        position_ = std::chrono::milliseconds(ms);
        updateTiles();
    });
    connect(player_, &HomeAudioPlayer::durationChanged, this, [this](int load, qint64 ms) {
        if (load != playerLoad_ || ms < 0)
            return;
        duration_ = std::chrono::milliseconds(ms);
        updateTiles();
    });
    connect(player_, &HomeAudioPlayer::playingChanged, this, [this](int load, bool playing) {
        if (load != playerLoad_)
            return;
        playing_ = playing;
        updateTiles();
    });
    connect(player_, &HomeAudioPlayer::finished, this, [this](int load) {
        if (load != playerLoad_)
            return;
        playingId_.reset();
        position_ = std::chrono::milliseconds(0);
        playing_ = false;
        updateTiles();
    });
    connect(player_, &HomeAudioPlayer::loaded, this, [this](int load) {
        if (load != playerLoad_ || !audioLoading_)
            return;
        audioLoading_ = false;
        player_->play();
        updateTiles();
    });
    connect(player_, &HomeAudioPlayer::loadFailed, this, [this](int load, const QString& description) {
        if (load != playerLoad_)
            return;
        qCDebug(lcDashboard).noquote() << kHandlersTag + QStringLiteral("Digest audio fetch failed: ") + description;
        audioLoading_ = false;
        playingId_.reset();
        playing_ = false;
        updateTiles();
    });
}

void DashboardBody::stopAudio()
{
    // No report of the sound held before reaches the page from here on.
    playerLoad_ = 0;
    player_->stop();
}

QCoro::Task<> DashboardBody::toggleAudio(HomeWidgetPreviewItem item)
{
    if (!isPlayable(item))
        co_return;
    if (playingId_ && *playingId_ == item.id) {
        // A row still loading ignores taps: there is nothing to pause yet.
        if (audioLoading_)
            co_return;
        if (playing_)
            player_->pause();
        else
            player_->play();
        co_return;
    }
    QPointer<DashboardBody> self(this);
    const QString id = item.id;
    stopAudio();
    playingId_ = id;
    audioLoading_ = true;
    playing_ = false;
    position_ = std::chrono::milliseconds(0);
    duration_ = std::chrono::milliseconds(0);
    updateTiles();
    try {
        const QUrl address = co_await HomeTileRequests::digestAudioUrl(id);
        if (!self || tearingDown_ || playingId_ != id)
            co_return;
        playerLoad_ = player_->load(address);
        // The player reports `loaded` (then it plays) or `loadFailed` for this load.
    } catch (...) {
        qCDebug(lcDashboard).noquote() << kHandlersTag + QStringLiteral("Digest audio fetch failed: ")
                + exceptionText(std::current_exception());
        if (!self || tearingDown_ || playingId_ != id)
            co_return;
        audioLoading_ = false;
        playingId_.reset();
        updateTiles();
    }
}

void DashboardBody::onAudioSeek(std::chrono::milliseconds position)
{
    if (playerLoad_ != 0)
        player_->seek(position.count());
}
