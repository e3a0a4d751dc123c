// The home of the narrow window. Home mode (no conversation id): the dock at the top and below it the home
// body: the breathing hero, then the card carousel, a failure card, or the empty state with starter prompts.
// Conversation mode: the conversation's top bar and the embedded conversation.
//
// Cards come from the dashboard's orchestrator: the first load serves what it holds and starts a background
// fetch; afterwards every orchestrator update re-reads what it holds without fetching; pull to refresh asks a
// full fetch; a card's own refresh posts "/dashboard/widgets/<shape id>/resync" and refreshes its module.
// Every load filters the cards by the member's permissions and orders them by the dashboard configuration.
//
// Rules this page keeps:
// - Fail closed: until a `HomeContextBridge` above the page tells whose permissions apply, no card is shown;
//   the cards appear when the bridge arrives or changes.
// - Loads race (first load, refresh, update re-reads): each takes a new generation and only the answer of the
//   newest one is stored; an older answer that arrives later is dropped.
// - A dismissed card fades out and leaves after 300 ms; a persistent dismiss of a card with a shape id hides it
//   through the dashboard configuration (refused: an error toast and a full refresh), any other dismiss goes
//   to the orchestrator.
// - Fetch failures show one failure card ("I'm telling the Orlo team now", then the delivered or queued
//   wording) and are reported once per episode; the card leaves when the orchestrator is healthy again.
// - A failed card refresh is caught and logged here; the card stops showing as refreshing.
//
// Lines tagged "[MobileHomePage]" also go to the file log.
//
// Tests: tests/home_mobile/mobile_home_page_test.cpp; shots in tests/screens/home_mobile_gallery.cpp.
#pragma once

#include "models/home_widget.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <exception>
#include <optional>

class AnimatedValue;
class Clock;
class DashboardConfigViewModel;
class HomeContextBridge;
class MobileConversation;
class MobileHomeDock;
class MobileWidgetCarousel;
class QLabel;
class QScrollArea;
class WidgetOrchestrator;

struct MobileHomePageParams {
    std::optional<QString> conversationId;
    std::optional<QString> from;
    bool hasTeams = false;
};

class MobileHomePage : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kDismissDelayMs = 300;
    static inline const QString kTellingCopy = QStringLiteral("Something went wrong on my end. I'm telling the Orlo team now.");
    static inline const QString kDeliveredCopy = QStringLiteral(
        "Something went wrong on my end. Orlo team has already been notified about this. Please expect them to reach out to you shortly.");
    static inline const QString kQueuedCopy = QStringLiteral(
        "Something went wrong on my end. I couldn't reach the Orlo team just now, so I'll report this automatically as soon as you're back online.");
    static inline const QString kFallbackCopy = QStringLiteral("Something went wrong on my end. Refresh to try again.");

    // `config` null: the view tree's root model; `clock` null: the system clock.
    explicit MobileHomePage(MobileHomePageParams params, QWidget* parent = nullptr,
                            DashboardConfigViewModel* config = nullptr, Clock* clock = nullptr);
    ~MobileHomePage() override;

    const MobileHomePageParams& params() const { return params_; }
    const QList<HomeWidget>& widgets() const { return widgets_; }
    bool isLoading() const { return isLoading_; }
    bool isCompiling() const { return compiling_; }
    const QSet<QString>& dismissingIds() const { return dismissingIds_; }
    const QSet<QString>& refreshingIds() const { return refreshingIds_; }
    const std::optional<QString>& failureMessage() const { return failureMessage_; }
    bool hasVisibleWidgets() const;
    bool shouldShowCarousel() const;
    bool shouldShowPrompts() const;

    MobileWidgetCarousel* carousel() const { return carousel_; }
    MobileHomeDock* dock() const { return dock_; }
    MobileConversation* conversation() const { return conversation_; }
    QWidget* failureCard() const { return failureCard_; }
    QWidget* emptyState() const;

    // Operations (the carousel, the dock and the rails call them).
    QCoro::Task<> onRefresh();
    QCoro::Task<> refreshWidget(HomeWidget card);
    void dismissWidget(const QString& cardId, bool persistent);
    void onWidgetTap(const HomeWidget& card);
    void openRoute(const QString& route);
    void openSetupRail();
    void openInboxRail();

    // The workspace switcher ("Switch workspace"); nothing without team memberships.
    void showTeamSwitchModal();

    // Installed by the app: opens the widget catalogue drawer, calling `changed` when something changed. Until
    // it is installed the setup rail's "Customize dashboard" does nothing.
    using SheetOpener = std::function<void(QWidget* context, std::function<void()> changed)>;
    static void setWidgetCatalogOpener(SheetOpener opener);
    // Installed by the app: the quiet hero over the empty home (the user's first name, none without a name, and
    // the line); without one the page shows the breathing monogram over the two lines.
    using QuietHeroFactory = std::function<QWidget*(std::optional<QString> firstName, QString subtitle)>;
    static void setQuietHeroFactory(QuietHeroFactory factory);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void start();
    QCoro::Task<> loadWidgets();
    QCoro::Task<> loadWidgetsFromCache();
    void subscribeToWidgetUpdates();
    void onWidgetsUpdated();
    void onDashboardConfigChanged();
    void watchBridge();
    QList<HomeWidget> filterAndOrder(const QList<HomeWidget>& cards);
    void syncFetchFailureState(WidgetOrchestrator* orchestrator);
    QCoro::Task<> handleFetchFailure(QString error, bool fromOrchestrator);
    QCoro::Task<> promoteQueuedCopy();
    bool orchestratorRecovered() const;
    void fadePrompts();
    void rebuild();
    void layoutBody();
    void setHeroSubtitle(const QString& subtitle);
    void placeHero();
    DashboardConfigViewModel* config() const;
    static void logFile(const QString& line);

    MobileHomePageParams params_;
    QPointer<DashboardConfigViewModel> config_;
    Clock* clock_;
    bool started_ = false;
    QPointer<HomeContextBridge> bridge_;

    QList<HomeWidget> widgets_;
    bool isLoading_ = true;
    bool compiling_ = false;
    QSet<QString> dismissingIds_;
    QSet<QString> refreshingIds_;
    std::optional<QString> failureMessage_;
    bool reporting_ = false;
    bool pulling_ = false;
    int loadGeneration_ = 0;
    int subscribed_ = 0;
    bool watching_ = false; // a freshness watch of ours runs
    std::optional<QPointF> swipeStart_;
    qint64 swipeStartMs_ = 0;

    MobileHomeDock* dock_ = nullptr;
    MobileConversation* conversation_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* hero_ = nullptr;
    QWidget* heroContent_ = nullptr;
    QString heroSubtitle_;
    AnimatedValue* heroTop_ = nullptr;
    AnimatedValue* heroOpacity_ = nullptr;
    MobileWidgetCarousel* carousel_ = nullptr;
    QWidget* failureCard_ = nullptr;
    QLabel* failureText_ = nullptr;
    QScrollArea* empty_ = nullptr;
    QWidget* prompts_ = nullptr;
    AnimatedValue* promptsFade_ = nullptr;
};
