// One live camera feed in a rounded 16:9 tile: a loading spinner, a failure card with "Reload", and a
// bottom bar of controls (reload, wide view, full screen, open in browser, copy the embed address).
// The feed is the embed page, shown in the in-app web view, or the direct stream when one is given: a
// picture or picture stream (MJPEG) through a one-picture document, any other stream format (a video file,
// HLS, RTSP...) through the media player. The web view and the player come from a library loaded on first
// use (toolkit/widgets/embedded_web_media.h); without it the tile falls back to the HTTP picture view.
// A load that has not finished after 10 seconds counts as failed; returning to the application reloads.
//
// `LiveCameraTile(LiveCameraTileParams{url, streamUrl, label, accent, aspectRatio, wide, onToggleWide,
// onFullScreen, autoHideChrome, showChrome, clock, lifecycle})`: the rounded 16:9 tile (height for width), spinner
// while loading, "Feed unreachable" + "Reload" when failed, the bottom bar of `ControlButton`s ("Reload feed",
// "Wide view"/"Collapse", "Full screen", "Open in browser", "Copy embed URL"; fades in 160 ms with
// `autoHideChrome`). The 10 s watchdog runs on `clock` (tests: `FakeClock`); `lifecycle` (default
// `AppLifecycle::instance()`) reloads on a return to resumed. `reload()` rebuilds the feed view under the new
// `feedKey()`. Pure helpers: `directStreamDocument`, `originOf`, `embedStyleSheet`, `escapeAttribute`,
// `feedKindOf` (which view shows a stream address).
#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "theme/app_theme.h"
#include "toolkit/clock.h"

class AnimatedValue;
class AppLifecycle;
class CameraFeedView;
class CircularLoader;
class EmbeddedMediaView;
class EmbeddedWebView;
class ControlButton;
class LiveCameraControlBar;
class LiveCameraFailure;
class QGraphicsOpacityEffect;
enum class AppLifecycleState;

struct LiveCameraTileParams {
    QString url;                          // the embed page; also what is opened and copied
    QString streamUrl;                    // a direct stream; empty counts as absent
    QString label;
    QColor accent = AppTheme::accent();
    qreal aspectRatio = 16.0 / 9.0;
    bool wide = false;
    std::function<void()> onToggleWide;   // empty: no wide-view button
    std::function<void()> onFullScreen;   // empty: no full-screen button
    bool autoHideChrome = false;
    bool showChrome = true;
    // Seams: the clock of the watchdog and the lifecycle followed (defaults: the system's).
    Clock* clock = nullptr;
    AppLifecycle* lifecycle = nullptr;
};

class LiveCameraTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWatchdogMs = 10000;
    static constexpr qreal kCornerRadius = OrloRadius::kSm;
    static constexpr int kChromeFadeMs = 160;

    explicit LiveCameraTile(LiveCameraTileParams params, QWidget* parent = nullptr);
    ~LiveCameraTile() override;

    const LiveCameraTileParams& params() const { return params_; }

    // What shows the feed: the embed page in the web view, a picture or picture stream (MJPEG) drawn by
    // the tile's own picture view, or another stream format in the media player.
    enum class FeedKind { page, picture, media };
    // The kind for a stream address (empty: the embed page). Streaming schemes (rtsp, rtmp, srt, udp...)
    // and addresses whose path ends in a video or playlist extension are media; anything else is a
    // picture or a picture stream.
    static FeedKind feedKindOf(const QString& streamUrl);
    FeedKind feedKind() const { return feedKindOf(params_.streamUrl); }

    // The stream when `streamUrl` is non-empty; the source is the stream, else `url`.
    QString stream() const { return params_.streamUrl; }
    bool hasStream() const { return !params_.streamUrl.isEmpty(); }
    QString source() const { return hasStream() ? params_.streamUrl : params_.url; }
    // "camera-" + source + "-" + reload count: a new value means a fresh feed view.
    QString feedKey() const;

    bool isLoading() const { return loading_; }
    bool isFailed() const { return failed_; }
    bool isHovered() const { return hovered_; }
    int reloadCount() const { return reloadCount_; }
    bool isWatchdogRunning() const { return watchdog_.isActive(); }
    bool isChromeVisible() const;
    // The shown feed (none while failed), and the same as the view of its kind (none when another kind
    // shows the feed).
    QWidget* feed() const { return feed_.data(); }
    CameraFeedView* feedView() const;
    EmbeddedWebView* webView() const;
    EmbeddedMediaView* mediaView() const;
    QWidget* controlBar() const;

    void reload();
    void copyUrl();
    void openExternal();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // The one-picture document that shows a stream filling the tile.
    static QString directStreamDocument(const QString& streamUrl);
    // scheme://authority/ of `url` when it parses with an authority, else `url` itself.
    static QString originOf(const QString& url);
    // The style sheet injected into an embed page to hide its own chrome.
    static QString embedStyleSheet();
    static QString escapeAttribute(const QString& text);

signals:
    void stateChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void buildFeed();
    QWidget* buildWebFeed();
    QWidget* buildMediaFeed();
    QWidget* buildPictureFeed();
    void startWatchdog();
    void settleLoaded();
    void settleFailed();
    void setHovered(bool hovered);
    void refresh();
    void layoutChildren();
    void onLifecycle(AppLifecycleState state);
    Clock& clock() const;

    LiveCameraTileParams params_;
    bool loading_ = true;
    bool failed_ = false;
    int reloadCount_ = 0;
    bool hovered_ = false;
    bool lastResumed_ = false;
    ClockTimer watchdog_;
    QPointer<QWidget> feed_;
    CircularLoader* spinner_ = nullptr;
    LiveCameraFailure* failure_ = nullptr;
    LiveCameraControlBar* bar_ = nullptr;
};
