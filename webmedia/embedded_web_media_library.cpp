// The web view and the media player behind EmbeddedWebMedia (toolkit/widgets/embedded_web_media.h): the
// only code that uses the web engine and the media framework, kept in one file so that the library is
// one compile. The program loads it on first use and finds the factory through its exported symbol.
#include "toolkit/widgets/embedded_web_media.h"

#include <QAudioOutput>
#include <QGuiApplication>
#include <QMediaPlayer>
#include <QOpenGLContext>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QSurfaceFormat>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>

namespace {

// Written to the console by a script of ours once the main document has been read.
constexpr char kLibraryDocumentReadyMarker[] = "quenby-webmedia:document-ready";

class LibraryWebPage : public QWebEnginePage {
public:
    LibraryWebPage(QWebEngineProfile* profile, EmbeddedWebView* owner, std::function<void()> onDocumentReady)
        : QWebEnginePage(profile, owner)
        , owner_(owner)
        , onDocumentReady_(std::move(onDocumentReady))
    {
        // A page whose frames never finish (a camera's endless picture stream) never finishes loading: its
        // document being read is what counts as shown. The script runs apart from the page's own.
        QWebEngineScript ready;
        ready.setName(QStringLiteral("documentReady"));
        ready.setInjectionPoint(QWebEngineScript::DocumentReady);
        ready.setWorldId(QWebEngineScript::ApplicationWorld);
        ready.setRunsOnSubFrames(false);
        ready.setSourceCode(QStringLiteral("console.debug('%1');").arg(QLatin1String(kLibraryDocumentReadyMarker)));
        scripts().insert(ready);
    }

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override
    {
        if (message == QLatin1String(kLibraryDocumentReadyMarker)) {
            onDocumentReady_();
            return;
        }
        QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
    }

    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (isMainFrame && owner_ && owner_->stopsNavigationTo(url)) {
            // Told after this call returns: a receiver may delete the view.
            QMetaObject::invokeMethod(owner_, [owner = owner_, url] {
                if (owner)
                    emit owner->navigationStopped(url);
            }, Qt::QueuedConnection);
            return false;
        }
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

private:
    QPointer<EmbeddedWebView> owner_;
    std::function<void()> onDocumentReady_;
};

class LibraryWebView : public EmbeddedWebView {
public:
    LibraryWebView(const EmbeddedWebSettings& settings, QWidget* parent)
        : EmbeddedWebView(parent)
    {
        // A private profile has no storage name: the engine keeps it in memory only.
        profile_ = settings.privateSession ? new QWebEngineProfile(this) : QWebEngineProfile::defaultProfile();
        page_ = new LibraryWebPage(profile_, this, [this] {
            // Every document read is a page shown (a reload during a load that never finishes too).
            shown_ = true;
            emit loadStopped();
        });
        QWebEngineSettings* s = page_->settings();
        s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, !settings.autoplayMedia);
        s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, settings.allowMixedContent);
        s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, settings.allowFullScreen);
        s->setAttribute(QWebEngineSettings::ShowScrollBars, settings.showScrollBars);
        if (settings.showPdf) {
            s->setAttribute(QWebEngineSettings::PluginsEnabled, true);
            s->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
        }
        if (settings.transparentBackground)
            page_->setBackgroundColor(Qt::transparent);
        if (settings.allowFullScreen)
            connect(page_, &QWebEnginePage::fullScreenRequested, this,
                    [](QWebEngineFullScreenRequest request) { request.accept(); });
        view_ = new QWebEngineView(this);
        view_->setPage(page_);
        connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
            switch (info.status()) {
            case QWebEngineLoadingInfo::LoadStartedStatus:
                shown_ = false;
                break;
            case QWebEngineLoadingInfo::LoadSucceededStatus:
                if (!shown_) {
                    shown_ = true;
                    emit loadStopped();
                }
                break;
            case QWebEngineLoadingInfo::LoadFailedStatus:
                // The engine reports the loads of the main page only.
                if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
                    emit httpError(info.errorCode());
                    emit frameHttpError(info.errorCode(), true);
                } else {
                    emit loadError(info.errorString());
                    emit frameLoadError(info.errorString(), true);
                }
                break;
            default:
                break;
            }
        });
        connect(page_, &QWebEnginePage::urlChanged, this, &EmbeddedWebView::urlChanged);
        connect(page_, &QWebEnginePage::titleChanged, this, &EmbeddedWebView::titleChanged);
    }

    ~LibraryWebView() override
    {
        // The page goes before its profile.
        delete view_;
        delete page_;
        if (profile_ && profile_->parent() == this)
            delete profile_;
    }

    void load(const QUrl& url) override { page_->load(url); }
    void addDocumentStartScript(const QString& source) override
    {
        EmbeddedWebView::addDocumentStartScript(source);
        QWebEngineScript script;
        script.setName(QStringLiteral("documentStart%1").arg(documentStartScripts().size()));
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::MainWorld);
        script.setRunsOnSubFrames(false);
        script.setSourceCode(source);
        page_->scripts().insert(script);
    }
    void setHtml(const QString& html, const QUrl& baseUrl) override { page_->setHtml(html, baseUrl); }
    void reload() override { page_->triggerAction(QWebEnginePage::Reload); }
    QUrl url() const override { return page_->url(); }
    QString title() const override { return page_->title(); }
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) override
    {
        if (done)
            page_->runJavaScript(script, [done = std::move(done)](const QVariant& result) { done(result); });
        else
            page_->runJavaScript(script);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        EmbeddedWebView::resizeEvent(event);
        view_->setGeometry(rect());
    }

private:
    // The current load has been reported as shown: when its document was read or, failing that, when it
    // finished.
    bool shown_ = false;
    QWebEngineProfile* profile_ = nullptr;
    LibraryWebPage* page_ = nullptr;
    QWebEngineView* view_ = nullptr;
};

class LibraryMediaView : public EmbeddedMediaView {
public:
    explicit LibraryMediaView(QWidget* parent)
        : EmbeddedMediaView(parent)
        , player_(new QMediaPlayer(this))
        , sink_(new QVideoSink(this))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        // No audio output: a camera tile is silent.
        player_->setVideoSink(sink_);
        connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            const QImage image = frame.toImage();
            if (image.isNull())
                return;
            frame_ = image;
            ++frameCount_;
            if (!settled_) {
                settled_ = true;
                emit loadStopped();
            }
            emit frameChanged();
            update();
        });
        connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString& text) {
            if (error != QMediaPlayer::NoError)
                emit loadError(text.isEmpty() ? QStringLiteral("the media could not be played") : text);
        });
        connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::InvalidMedia && player_->error() == QMediaPlayer::NoError)
                emit loadError(QStringLiteral("the media could not be played"));
        });
    }

    void play(const QUrl& url) override
    {
        source_ = url;
        start();
    }
    void pause() override { player_->pause(); }
    void resume() override { player_->play(); }
    void reload() override { start(); }
    QUrl source() const override { return source_; }
    QImage currentFrame() const override { return frame_; }
    int frameCount() const override { return frameCount_; }
    void setCornerRadius(qreal radius) override
    {
        radius_ = radius;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), radius_, radius_);
        painter.setClipPath(clip);
        painter.fillRect(rect(), Qt::black);
        if (frame_.isNull())
            return;
        // Cover: scale to fill, centred, cut what overflows.
        const QSizeF scaled = QSizeF(frame_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(), scaled.height());
        painter.drawImage(target, frame_);
    }

private:
    void start()
    {
        settled_ = false;
        frame_ = QImage();
        frameCount_ = 0;
        player_->stop();
        player_->setSource(QUrl());
        player_->setSource(source_);
        player_->play();
        update();
    }

    QMediaPlayer* player_;
    QVideoSink* sink_;
    QUrl source_;
    QImage frame_;
    int frameCount_ = 0;
    bool settled_ = false;
    qreal radius_ = 0;
};

// A short sound on the default output. `loaded` comes once the source has been read far enough to play;
// a failure before that is `loadFailed`, one after it ends the sound like its end does.
class LibraryAudioPlayer : public EmbeddedAudioPlayer {
public:
    explicit LibraryAudioPlayer(QObject* parent)
        : EmbeddedAudioPlayer(parent)
        , player_(new QMediaPlayer(this))
        , output_(new QAudioOutput(this))
    {
        player_->setAudioOutput(output_);
        connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::LoadedMedia && loading_) {
                loading_ = false;
                emit loaded();
            } else if (status == QMediaPlayer::InvalidMedia) {
                fail(QStringLiteral("the sound could not be played"));
            } else if (status == QMediaPlayer::EndOfMedia) {
                if (!looping_)
                    emit finished();
            }
            const bool buffering = status == QMediaPlayer::BufferingMedia || status == QMediaPlayer::StalledMedia;
            if (buffering != buffering_) {
                buffering_ = buffering;
                emit bufferingChanged(buffering);
            }
        });
        connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString& text) {
            if (error != QMediaPlayer::NoError)
                fail(text.isEmpty() ? QStringLiteral("the sound could not be played") : text);
        });
        connect(player_, &QMediaPlayer::positionChanged, this, &EmbeddedAudioPlayer::positionChanged);
        connect(player_, &QMediaPlayer::durationChanged, this, &EmbeddedAudioPlayer::durationChanged);
        connect(player_, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
            emit playingChanged(state == QMediaPlayer::PlayingState);
        });
    }

    void load(const QUrl& url) override
    {
        loading_ = true;
        player_->stop();
        player_->setSource(QUrl());
        player_->setSource(url);
    }
    void play() override { player_->play(); }
    void pause() override { player_->pause(); }
    void seek(qint64 positionMs) override { player_->setPosition(positionMs); }
    void setVolume(double volume) override { output_->setVolume(float(std::clamp(volume, 0.0, 1.0))); }
    void setLooping(bool looping) override
    {
        looping_ = looping;
        player_->setLoops(looping ? QMediaPlayer::Infinite : 1);
    }
    qint64 positionMs() const override { return player_->position(); }
    qint64 durationMs() const override { return player_->duration(); }
    bool isPlaying() const override { return player_->playbackState() == QMediaPlayer::PlayingState; }
    void stop() override
    {
        loading_ = false;
        player_->stop();
        // Told after this call returns, like every other report.
        QMetaObject::invokeMethod(this, [this] { emit stopped(); }, Qt::QueuedConnection);
    }

private:
    void fail(const QString& text)
    {
        if (loading_) {
            loading_ = false;
            emit loadFailed(text);
        } else if (player_->playbackState() != QMediaPlayer::StoppedState) {
            player_->stop();
            emit finished();
        }
    }

    QMediaPlayer* player_;
    QAudioOutput* output_;
    bool loading_ = false;
    bool looping_ = false;
    bool buffering_ = false;
};

class LibraryFactory : public EmbeddedWebMediaFactory {
public:
    EmbeddedWebView* createWebView(const EmbeddedWebSettings& settings, QWidget* parent) override
    {
        return new LibraryWebView(settings, parent);
    }
    EmbeddedMediaView* createMediaView(QWidget* parent) override { return new LibraryMediaView(parent); }
    EmbeddedAudioPlayer* createAudioPlayer(QObject* parent) override { return new LibraryAudioPlayer(parent); }
};

} // namespace

// Qt's own setter of the context that every OpenGL context of the application shares (exported by Qt GUI).
void qt_gl_set_global_share_context(QOpenGLContext* context);

extern "C" Q_DECL_EXPORT EmbeddedWebMediaFactory* quenbyEmbeddedWebMediaFactory()
{
    static LibraryFactory* factory = [] {
        // The web engine draws through a context shared with the application's. The application makes
        // that context at start only when asked to before it is constructed, which would cost every
        // start; it is made here instead, before the engine's first page, as the application would.
        if (!QOpenGLContext::globalShareContext()) {
            auto* shared = new QOpenGLContext(qApp);
            shared->setFormat(QSurfaceFormat::defaultFormat());
            shared->create();
            qt_gl_set_global_share_context(shared);
        }
        return new LibraryFactory;
    }();
    return factory;
}
