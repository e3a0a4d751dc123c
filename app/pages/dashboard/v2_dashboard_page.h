// The desktop home page at "/dashboard" (and "/scope"): the signed-in user's dashboard of server-computed cards.
//
// `V2DashboardPage` reads the session (the cached one, else one fetch), shows the compiling view meanwhile, the error
// view when the read fails ("Unable to load session" when it yields nothing), and otherwise a `HomeContextBridge`
// (owner flag, memberships, the current team and its permissions, the scope's current subject; rebuilt when the
// scope or team context changes) around `DashboardBody`.
//
// `DashboardBody` owns the cards:
// - loads them from the orchestrator (first load; a manual refresh asks for a full fetch), keeps only those the
//   home context permits (none at all while no context is known: the filter fails closed), orders them by the
//   dashboard configuration and re-reads them whenever the orchestrator reports a change (never fetching then);
// - every read carries a generation: an answer older than one already applied is dropped, so a slow first load never
//   replaces the cards of a newer read;
// - fills `ScreenContextRegistry::dashboard()` with one module per visible card keyed by its shape id (else its id),
//   cleared when the page goes away;
// - words a failed background fetch as "Something went wrong on my end. I'm telling the Orlo team now.", files exactly
//   one `DiagnosticsReporter` report, then shows the delivered or queued wording; a healthy update clears it;
// - lays out the scope chip above one of four bodies (error, compiling, empty, the briefing) and publishes the header
//   actions (add widget, customise, refresh, more) through its `PageScaffold`.
// The tile handlers (tap, refresh, dismiss, pin, resize, digest audio) are in home_tile_handlers.cpp.
//
// Audio: the body owns one `HomeAudioPlayer` (`V2DashboardHooks::audioPlayer`; the media library's by default) and
// hands every tile a `WidgetTileAudioState`. Starting another row stops the one playing at once; reports of a replaced
// sound are ignored; taps on a row whose audio is still loading are ignored.
//
// Logs go to `lcDashboard` with the tag "[V2Dashboard] ". Tests: `tests/home_pages/`.
#pragma once

#include "models/home_widget.h"
#include "widgets/home_v2/widget_tile_audio_state.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class DashboardBody;
class DashboardBriefingView;
class DashboardConfigViewModel;
class DashboardRefreshButton;
class HomeAudioPlayer;
class HomeContextBridge;
class PageScaffold;
class QVBoxLayout;
class WidgetOrchestrator;
struct HomeContextData;
struct SessionContext;

struct V2DashboardHooks {
    // Makes the page's digest player; empty: the media library's player.
    std::function<HomeAudioPlayer*(QObject* parent)> audioPlayer;

    static V2DashboardHooks& hooks();
};

class V2DashboardPage : public QWidget {
    Q_OBJECT
public:
    explicit V2DashboardPage(QWidget* parent = nullptr);
    ~V2DashboardPage() override;

    bool isLoading() const { return loading_; }
    const std::optional<QString>& error() const { return error_; }
    HomeContextBridge* bridge() const;
    DashboardBody* body() const;

    // The home context of a session with the tree's team and scope contexts (either may be absent).
    static HomeContextData contextFor(const SessionContext& session, const QWidget* context);

private:
    QCoro::Task<> loadSessionContext();
    void rebuild();
    void updateContext();

    std::unique_ptr<SessionContext> session_;
    bool loading_ = true;
    std::optional<QString> error_;
    QVBoxLayout* layout_;
    QPointer<QWidget> content_;
    QPointer<HomeContextBridge> bridge_;
    QPointer<DashboardBody> body_;
};

class DashboardBody : public QWidget {
    Q_OBJECT
public:
    enum class BodyState { compiling, error, empty, briefing };

    static inline const QString kUnavailableText = QStringLiteral("I couldn't get your dashboard ready. Refresh to try again.");
    static inline const QString kFailedText = QStringLiteral("Something went wrong on my end. Refresh to try again.");
    static inline const QString kReportingText = QStringLiteral("Something went wrong on my end. I'm telling the Orlo team now.");
    static inline const QString kDeliveredText = QStringLiteral(
        "Something went wrong on my end. Orlo team has already been notified about this. Please expect them to reach out to you shortly.");
    static inline const QString kQueuedText = QStringLiteral(
        "Something went wrong on my end. I couldn't reach the Orlo team just now, so I'll report this automatically as soon as you're back online.");

    explicit DashboardBody(QWidget* parent = nullptr);
    ~DashboardBody() override;

    // State.
    const QList<HomeWidget>& widgets() const { return widgets_; }
    QList<HomeWidget> visibleWidgets() const;
    bool isLoaded() const { return loaded_; }
    bool isLoading() const { return loading_; }
    const std::optional<QString>& error() const { return error_; }
    const QSet<QString>& refreshingIds() const { return refreshing_; }
    bool isReporting() const { return reporting_; }
    BodyState bodyState() const { return state_; }
    QWidget* stateView() const { return stateView_; }
    DashboardBriefingView* briefing() const;
    PageScaffold* scaffold() const { return scaffold_; }
    QList<QPointer<QWidget>> headerActions() const { return actions_; }
    DashboardRefreshButton* refreshButton() const;
    QWidget* scopeChip() const { return scopeChip_; }
    HomeAudioPlayer* player() const { return player_; }
    WidgetTileAudioState audioState();

    // Operations of the page (used by the header actions, the drawer, the reset and the tiles).
    QCoro::Task<> refreshWidgets();
    void refreshFromCache();
    void syncRegistry();
    std::optional<QString> shapeIdFor(const HomeWidget& widget) const;
    WidgetTileSize sizeFor(const HomeWidget& widget, const std::optional<QString>& key) const;
    QWidget* buildTile(const HomeWidget& widget);
    void openRoute(const QString& route);
    QCoro::Task<> resetDashboard();

    // Tile handlers (home_tile_handlers.cpp).
    void onTileTap(const HomeWidget& widget);
    void onItemTap(const HomeWidgetPreviewItem& item);
    QCoro::Task<> refreshWidget(std::optional<QString> key, QString widgetId);
    QCoro::Task<> onTileDismiss(HomeWidget widget, bool persistent);
    QCoro::Task<> onToggleSticky(QString key);
    QCoro::Task<> onSetSize(QString key, WidgetTileSize size);
    QCoro::Task<> toggleAudio(HomeWidgetPreviewItem item);
    void onAudioSeek(std::chrono::milliseconds position);
    void toast(const QString& message);

    // Audio state.
    const std::optional<QString>& playingId() const { return playingId_; }
    bool isAudioLoading() const { return audioLoading_; }
    bool isPlaying() const { return playing_; }
    std::chrono::milliseconds position() const { return position_; }
    std::chrono::milliseconds duration() const { return duration_; }

    static bool isPlayable(const HomeWidgetPreviewItem& item);

signals:
    // After every rebuild of the body (tests wait on it).
    void rebuilt();

private:
    QCoro::Task<> loadWidgets(bool manual);
    QCoro::Task<> reread();
    QCoro::Task<> handleFetchFailure(std::exception_ptr error);
    QCoro::Task<> promoteQueuedCopy();
    void onDashboardConfigChanged();
    QList<HomeWidget> permitted(const QList<HomeWidget>& widgets) const;
    QList<HomeWidget> orderForRender(const QList<HomeWidget>& widgets) const;
    bool applyRead(int generation, QList<HomeWidget> widgets, bool fetching);
    bool orchestratorRecovered() const;
    DashboardConfigViewModel* config() const;
    WidgetOrchestrator* orchestrator() const;
    void setError(std::optional<QString> error);
    void rebuild();
    void updateTiles();
    void connectPlayer();
    void stopAudio();
    static QString errorText(std::exception_ptr error);

    QList<HomeWidget> widgets_;
    bool loaded_ = false;
    bool loading_ = true;
    std::optional<QString> error_;
    QSet<QString> refreshing_;
    bool reporting_ = false;
    int readGeneration_ = 0;
    int appliedGeneration_ = 0;
    bool tearingDown_ = false;

    HomeAudioPlayer* player_ = nullptr;
    int playerLoad_ = 0;
    std::optional<QString> playingId_;
    std::chrono::milliseconds position_ { 0 };
    std::chrono::milliseconds duration_ { 0 };
    bool audioLoading_ = false;
    bool playing_ = false;

    BodyState state_ = BodyState::compiling;
    QPointer<DashboardConfigViewModel> config_;
    PageScaffold* scaffold_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QPointer<QWidget> scopeChip_;
    QPointer<QWidget> stateView_;
    QPointer<DashboardBriefingView> briefing_;
    QList<QPointer<QWidget>> actions_;
    QPointer<QWidget> editButton_;
    QPointer<DashboardRefreshButton> refreshButton_;
    QHash<QString, QPointer<QWidget>> tiles_;
};
