// The in-app web view and media player. Both live in a library of their own (quenby_webmedia) that the
// program loads on first use, so that starting the program never loads the web engine or the media
// framework:
//
//     EmbeddedWebMediaFactory* factory = EmbeddedWebMedia::factory();   // loads the library once
//     if (!factory) { ... EmbeddedWebMedia::errorString() ... }
//     EmbeddedWebView* view = factory->createWebView(EmbeddedWebSettings{.privateSession = true}, parent);
//     view->load(address);
//
// `EmbeddedWebView` reports like a browser view: `loadStopped` when a page's document has been read
// (frames inside it may still be loading: a camera page's picture stream never ends), or when a load that
// read no document has finished; `loadError` for a page that could not be loaded, `httpError(status)` for an
// error status; `frameLoadError` and `frameHttpError` report the same with a flag that says whether the failed
// request was the main page's (a previewer ignores failures of pictures and frames inside the page).
// `addDocumentStartScript` runs a script in every page the view loads afterwards, before the page's own.
// Navigations
// that the stop rule matches (`setNavigationStop`) are not made; `navigationStopped(url)` says where the
// page wanted to go. `EmbeddedMediaView` plays a media address (a file, HTTP, HLS, RTSP...) and draws its
// picture filling the view ("cover"); `loadStopped` comes with the first picture. `EmbeddedAudioPlayer`
// plays a short sound from an address on the default output (voice samples): `load` reports `loaded` once
// the sound can be played, or `loadFailed`; `play` starts it and `finished` follows its end; `stop` reports
// `stopped` afterwards (also when nothing was playing). Longer sounds (the home dashboard's audio digests)
// also `pause`, `seek` and report `positionChanged`, `durationChanged` (milliseconds) and `playingChanged`; the
// audio edit mode's clip player (`EmbeddedAudioClipPlayer`) also sets the volume and looping and reads the position,
// duration, playing flag and `bufferingChanged`.
#pragma once

#include <QImage>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>

struct EmbeddedWebSettings {
    // Nothing of the session (cookies, cache, storage) outlives the view.
    bool privateSession = false;
    bool transparentBackground = false;
    // Media plays without a user gesture.
    bool autoplayMedia = false;
    // Plain-HTTP content may run inside HTTPS pages.
    bool allowMixedContent = false;
    bool allowFullScreen = false;
    bool showScrollBars = true;
    // PDF documents show in the engine's own viewer.
    bool showPdf = false;
};

class EmbeddedWebView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    ~EmbeddedWebView() override;

    virtual void load(const QUrl& url) = 0;
    virtual void setHtml(const QString& html, const QUrl& baseUrl) = 0;
    virtual void reload() = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    // Runs `script` in the current page; `done` (optional) gets its result on the UI thread.
    virtual void runJavaScript(const QString& script, std::function<void(const QVariant&)> done = {}) = 0;

    // Runs `source` in the main frame of every document loaded from now on, at its start (before the page's
    // own scripts), and records it.
    virtual void addDocumentStartScript(const QString& source) { startScripts_.append(source); }
    const QStringList& documentStartScripts() const { return startScripts_; }

    // Adds `css` as a style sheet to the current page and records it.
    void injectStyleSheet(const QString& css);
    const QStringList& injectedStyleSheets() const { return styleSheets_; }

    // Navigations to an address for which `stop` answers true are not made (navigationStopped instead).
    void setNavigationStop(std::function<bool(const QUrl&)> stop) { stop_ = std::move(stop); }
    bool stopsNavigationTo(const QUrl& url) const { return stop_ && stop_(url); }

signals:
    void loadStopped();
    void loadError(const QString& description);
    void httpError(int status);
    void frameLoadError(const QString& description, bool mainFrame);
    void frameHttpError(int status, bool mainFrame);
    void urlChanged(const QUrl& url);
    void titleChanged(const QString& title);
    void navigationStopped(const QUrl& url);

private:
    QStringList styleSheets_;
    QStringList startScripts_;
    std::function<bool(const QUrl&)> stop_;
};

class EmbeddedMediaView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    ~EmbeddedMediaView() override;

    virtual void play(const QUrl& url) = 0;
    // Starts the source again from scratch.
    virtual void reload() = 0;
    virtual QUrl source() const = 0;
    virtual QImage currentFrame() const = 0;
    virtual int frameCount() const = 0;
    virtual void setCornerRadius(qreal radius) = 0;
    // Holds the picture where it is, and goes on from there.
    virtual void pause() {}
    virtual void resume() {}

signals:
    void loadStopped();
    void loadError(const QString& description);
    void frameChanged();
};

class EmbeddedAudioPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~EmbeddedAudioPlayer() override;

    virtual void load(const QUrl& url) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    // Holds the position; `play` resumes from it. A player that cannot pause stops.
    virtual void pause() { stop(); }
    // Moves to `positionMs` of the loaded sound; nothing where the player cannot seek.
    virtual void seek(qint64 positionMs) { Q_UNUSED(positionMs); }
    // The output's linear volume, 0..1 (the media framework plays no louder than the sound itself).
    virtual void setVolume(double volume) { Q_UNUSED(volume); }
    // Plays the sound again from its start whenever it ends.
    virtual void setLooping(bool looping) { Q_UNUSED(looping); }
    virtual qint64 positionMs() const { return 0; }
    virtual qint64 durationMs() const { return 0; }
    virtual bool isPlaying() const { return false; }

signals:
    void loaded();
    void loadFailed(const QString& description);
    void finished();
    void stopped();
    void positionChanged(qint64 positionMs);
    void durationChanged(qint64 durationMs);
    void playingChanged(bool playing);
    // The player waits for data (true) or has enough to play (false).
    void bufferingChanged(bool buffering);
};

class EmbeddedWebMediaFactory {
public:
    virtual ~EmbeddedWebMediaFactory() = default;
    virtual EmbeddedWebView* createWebView(const EmbeddedWebSettings& settings, QWidget* parent) = 0;
    virtual EmbeddedMediaView* createMediaView(QWidget* parent) = 0;
    // Nothing when this build cannot play sound.
    virtual EmbeddedAudioPlayer* createAudioPlayer(QObject* parent)
    {
        Q_UNUSED(parent);
        return nullptr;
    }
};

namespace EmbeddedWebMedia {
// The factory of the library, which the first call loads (from the program's folder, else the system's
// library path); nullptr when it cannot be loaded. A failed load is not tried again.
EmbeddedWebMediaFactory* factory();
// The library has been loaded into this process.
bool isLoaded();
// Why the library could not be loaded; empty when it could.
QString errorString();
// The exported function that gives the factory.
inline constexpr const char* kFactorySymbol = "quenbyEmbeddedWebMediaFactory";
} // namespace EmbeddedWebMedia
