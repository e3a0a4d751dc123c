#include "widgets/artifact_formats/preview/media_artifact_views.h"

#include "services/artifact_panel/artifact_io.h"
#include "services/artifact_panel/artifact_model.h"
#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/artifact_panel/artifact_player.h"
#include "services/artifact_panel/read_only_artifacts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/primary_button.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/media/pan_zoom_canvas.h"
#include "theme/ui/responsive/transparency_backdrop.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/image_loader.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "toolkit/widgets/embedded_web_media.h"
#include "utils/exception_text.h"
#include "utils/url_helpers.h"
#include "widgets/artifact_formats/preview/preview_support.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr char16_t kMediaViewsAlertGlyph = 0xE193;     // alert-triangle
constexpr char16_t kMediaViewsPlayGlyph = 0xE13C;      // play
constexpr char16_t kMediaViewsPauseGlyph = 0xE12E;     // pause
constexpr char16_t kMediaViewsExternalGlyph = 0xE0B9;  // external-link
constexpr char16_t kMediaViewsDownloadGlyph = 0xE0B2;  // download

// An icon over one line of text, centred: the error state of the media views.
QWidget* mediaViewsErrorState(const QString& text, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("MediaErrorState"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(OrloSpacing::kXxl, 0, OrloSpacing::kXxl, 0);
    column->addStretch(1);
    column->addWidget(new PreviewGlyph(kMediaViewsAlertGlyph, 32, [](const QWidget* w) { return AppTheme::txtTertiary(w); }, box), 0,
                      Qt::AlignHCenter);
    column->addSpacing(OrloSpacing::kMd);
    auto* label = new ThemedLabel(text, [](const QWidget*) { return AppTheme::plainText(14, 300); },
                                  [](const QWidget* w) { return AppTheme::txtSecondary(w); }, box);
    label->setObjectName(QStringLiteral("MediaErrorText"));
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    column->addWidget(label);
    column->addStretch(1);
    return box;
}

// The picture fitted into the stage, over the checkerboard where the picture lies.
class MediaViewsPictureStage : public QWidget {
public:
    MediaViewsPictureStage(QImage image, QWidget* parent)
        : QWidget(parent)
        , image_(std::move(image))
    {
        setObjectName(QStringLiteral("ImagePictureStage"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (image_.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QSizeF fitted = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        // A picture smaller than the view keeps its own size.
        if (fitted.width() > image_.width())
            fitted = QSizeF(image_.size());
        const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(), fitted.height());
        painter.save();
        painter.translate(target.topLeft());
        painter.setClipRect(QRectF(QPointF(), fitted));
        painter.fillPath(TransparencyBackdrop::checkerPath(fitted), AppTheme::inkTint(this));
        painter.restore();
        painter.drawImage(target, image_);
    }

private:
    QImage image_;
};

// A heading of at most two lines, the second cut with an ellipsis.
class MediaViewsTwoLineTitle : public ThemedLabel {
public:
    MediaViewsTwoLineTitle(const QString& text, QWidget* parent)
        : ThemedLabel(text, [](const QWidget* w) { return AppTheme::headingSmallOf(w); },
                      [](const QWidget* w) { return AppTheme::txtPrimary(w); }, parent)
        , full_(text)
    {
        setAlignment(Qt::AlignHCenter);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    const QString& fullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        ThemedLabel::resizeEvent(event);
        const QString cut = FigureText::lines(AppTheme::headingSmallOf(this), full_, width(), 2).join(QLatin1Char('\n'));
        if (cut != text())
            setText(cut);
    }

private:
    QString full_;
};

void mediaViewsFill(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QCoro::Task<> mediaViewsHealImage(QPointer<ImageArtifactView> view, std::shared_ptr<ImageArtifact> artifact,
                                  std::optional<QString> backendId, std::optional<QString> refreshUrl,
                                  std::function<void(bool)> finish)
{
    const std::optional<QString> fresh = co_await previewFreshArtifactUrl(backendId, refreshUrl, "picture");
    if (!view)
        co_return;
    const bool renewed = fresh && !fresh->isEmpty();
    finish(renewed);
    if (renewed && view)
        artifact->reloadFrom(*fresh);
}

} // namespace

QString formatMediaClock(qint64 milliseconds)
{
    const qint64 total = std::max<qint64>(0, milliseconds / 1000);
    const qint64 hours = total / 3600;
    const qint64 minutes = (total % 3600) / 60;
    const qint64 seconds = total % 60;
    const QString tail = QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QString::number(hours) + QLatin1Char(':') + tail : tail;
}

// ---------------------------------------------------------------------------------------------------------------
// ImageArtifactView

ImageArtifactView::ImageArtifactView(std::shared_ptr<ImageArtifact> artifact, std::optional<QString> backendArtifactId,
                                     std::optional<QString> refreshUrl, QWidget* parent)
    : QWidget(parent)
    , artifact_(std::move(artifact))
    , backendArtifactId_(std::move(backendArtifactId))
    , refreshUrl_(std::move(refreshUrl))
{
    setObjectName(QStringLiteral("ImageArtifactView"));
    mediaViewsFill(this, AppTheme::documentCanvas(this));
    stack_ = new QStackedLayout(this);
    loading_ = new PreviewLoadingView(QStringLiteral("Loading image…"), this);
    error_ = mediaViewsErrorState(QStringLiteral("Couldn't load image"), this);
    stack_->addWidget(loading_);
    stack_->addWidget(error_);
    connect(artifact_.get(), &ChangeNotifier::changed, this, &ImageArtifactView::onArtifactChanged);
    load();
}

ImageArtifactView::~ImageArtifactView() = default;

bool ImageArtifactView::canHeal() const
{
    return (backendArtifactId_ && !backendArtifactId_->isEmpty()) || (refreshUrl_ && !refreshUrl_->isEmpty());
}

void ImageArtifactView::onArtifactChanged()
{
    // A new address is a new picture.
    if (artifact_->currentUrl() != loadedUrl_)
        load();
}

void ImageArtifactView::load()
{
    loadedUrl_ = artifact_->currentUrl();
    svg_ = DocumentFormatDetector::isSvg(loadedUrl_);
    const int generation = ++generation_;
    show(State::loading);
    QPointer<ImageArtifactView> self(this);
    ImageLoader::instance().load(QUrl(loadedUrl_), this, [self, generation](const ImageLoadResult& result) {
        if (!self || generation != self->generation_)
            return;
        if (!result.ok()) {
            qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPreview] picture failed: ") + result.error;
            self->onLoadError();
            return;
        }
        self->picture_ = result.image;
        self->healAttempted_ = false;
        self->show(State::shown);
    });
}

void ImageArtifactView::onLoadError()
{
    if (!healAttempted_ && canHeal()) {
        healAttempted_ = true;
        healing_ = true;
        show(State::loading);
        QPointer<ImageArtifactView> self(this);
        FrameScheduler::afterFrame(this, [self] {
            if (self)
                self->heal();
        });
        return;
    }
    show(healing_ ? State::loading : State::failed);
}

void ImageArtifactView::heal()
{
    QPointer<ImageArtifactView> self(this);
    [[maybe_unused]] auto healing = mediaViewsHealImage(self, artifact_, backendArtifactId_, refreshUrl_, [self](bool renewed) {
        if (!self)
            return;
        self->healing_ = false;
        // Without a fresh address the failure stands; with one the reload that follows decides.
        if (!renewed)
            self->show(State::failed);
    });
}

void ImageArtifactView::show(State state)
{
    state_ = state;
    if (canvas_) {
        stack_->removeWidget(canvas_);
        canvas_->deleteLater();
        canvas_ = nullptr;
    }
    switch (state) {
    case State::loading:
        stack_->setCurrentWidget(loading_);
        break;
    case State::failed:
        stack_->setCurrentWidget(error_);
        break;
    case State::shown: {
        auto* canvas = new PanZoomCanvas(new MediaViewsPictureStage(picture_, nullptr), 0.5, 6, this);
        canvas->setObjectName(QStringLiteral("ImagePanZoomCanvas"));
        canvas_ = canvas;
        stack_->addWidget(canvas);
        stack_->setCurrentWidget(canvas);
        break;
    }
    }
    emit stateChanged();
}

// ---------------------------------------------------------------------------------------------------------------
// VideoArtifactView

namespace {

// The black stage: the player's picture at the video's aspect ratio, centred, with the controls over its foot.
class MediaViewsVideoStage : public QWidget {
public:
    MediaViewsVideoStage(VideoArtifact* artifact, std::function<void()> openExternally, QWidget* parent)
        : QWidget(parent)
        , artifact_(artifact)
    {
        setObjectName(QStringLiteral("VideoStage"));
        setAttribute(Qt::WA_StyledBackground, false);
        ArtifactVideoPlayer* player = artifact->player();
        surface_ = player ? qobject_cast<QWidget*>(player->surface()) : nullptr;
        if (surface_) {
            surface_->setParent(this);
            surface_->show();
            if (auto* media = qobject_cast<EmbeddedMediaView*>(surface_.data()))
                connect(media, &EmbeddedMediaView::frameChanged, this, [this] {
                    if (auto* m = qobject_cast<EmbeddedMediaView*>(surface_.data()); m && m->currentFrame().size() != frameSize_) {
                        frameSize_ = m->currentFrame().size();
                        place();
                    }
                });
        }

        controls_ = new QWidget(this);
        controls_->setObjectName(QStringLiteral("VideoControls"));
        auto* column = new QVBoxLayout(controls_);
        column->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kSm, OrloSpacing::kMd, OrloSpacing::kSm);
        column->setSpacing(OrloSpacing::kXs);
        progress_ = new QWidget(controls_);
        progress_->setFixedHeight(4);
        progress_->installEventFilter(this);
        progress_->setCursor(Qt::PointingHandCursor);
        column->addWidget(progress_);
        auto* row = new QHBoxLayout;
        row->setSpacing(OrloSpacing::kSm);
        const auto ink = [](const QWidget* w) { return AppTheme::color(w, OrloColor::inkOnMedia); };
        position_ = new ThemedLabel(QString(), [](const QWidget*) { return AppTheme::plainText(12, 500); }, ink, controls_);
        duration_ = new ThemedLabel(QString(), [](const QWidget*) { return AppTheme::plainText(12, 500); }, ink, controls_);
        TextActionButtonParams playParams;
        playParams.padding = QMargins(6, 4, 6, 4);
        playParams.onPressed = [this] {
            if (ArtifactVideoPlayer* p = artifact_ ? artifact_->player() : nullptr) {
                if (p->isPlaying())
                    p->pause();
                else
                    p->play();
            }
            refresh();
        };
        play_ = new TextActionButton(playParams, controls_);
        play_->setObjectName(QStringLiteral("VideoPlayPause"));
        playGlyph_ = new PreviewGlyph(kMediaViewsPauseGlyph, 18, ink, play_);
        play_->setChild(playGlyph_);
        TextActionButtonParams externalParams;
        externalParams.padding = QMargins(6, 4, 6, 4);
        externalParams.onPressed = std::move(openExternally);
        external_ = new TextActionButton(externalParams, controls_);
        external_->setObjectName(QStringLiteral("VideoOpenExternally"));
        external_->setAccessibleName(QStringLiteral("Open externally"));
        external_->setToolTip(QStringLiteral("Open externally"));
        external_->setChild(new PreviewGlyph(kMediaViewsExternalGlyph, 16, ink, external_));
        row->addWidget(position_);
        row->addStretch(1);
        row->addWidget(play_);
        row->addStretch(1);
        row->addWidget(duration_);
        row->addWidget(external_);
        column->addLayout(row);
        if (ArtifactVideoPlayer* p = artifact->player())
            connect(p, &ArtifactVideoPlayer::progressChanged, this, [this] { refresh(); });
        refresh();
    }

    QString positionText() const { return position_->text(); }
    QString durationText() const { return duration_->text(); }
    QWidget* playButton() const { return play_; }
    QWidget* externalButton() const { return external_; }

    void refresh()
    {
        ArtifactVideoPlayer* p = artifact_ ? artifact_->player() : nullptr;
        const qint64 position = p ? p->positionMs() : 0;
        const qint64 duration = p ? p->durationMs() : 0;
        position_->setText(formatMediaClock(position));
        duration_->setText(formatMediaClock(duration));
        const bool playing = p && p->isPlaying();
        playGlyph_->setGlyph(playing ? kMediaViewsPauseGlyph : kMediaViewsPlayGlyph);
        play_->setAccessibleName(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
        progress_->update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::color(this, OrloColor::mediaStage));
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        place();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != progress_)
            return QWidget::eventFilter(watched, event);
        ArtifactVideoPlayer* p = artifact_ ? artifact_->player() : nullptr;
        if (event->type() == QEvent::Paint) {
            QPainter painter(progress_);
            const QColor ink = AppTheme::color(this, OrloColor::inkOnMedia);
            QColor track = ink;
            track.setAlphaF(0.3);
            painter.fillRect(progress_->rect(), track);
            const qint64 duration = p ? p->durationMs() : 0;
            if (duration > 0) {
                const qreal share = std::clamp(qreal(p->positionMs()) / qreal(duration), 0.0, 1.0);
                painter.fillRect(QRectF(0, 0, progress_->width() * share, progress_->height()), ink);
            }
            return true;
        }
        if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove) && p && p->durationMs() > 0) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (event->type() == QEvent::MouseMove && !(mouse->buttons() & Qt::LeftButton))
                return false;
            const qreal share = std::clamp(mouse->position().x() / std::max(1, progress_->width()), 0.0, 1.0);
            p->seek(qint64(share * p->durationMs()));
            refresh();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    void place()
    {
        const int controlsHeight = controls_->sizeHint().height();
        controls_->setGeometry(0, height() - controlsHeight, width(), controlsHeight);
        controls_->raise();
        if (!surface_)
            return;
        QSizeF box = QSizeF(size());
        if (!frameSize_.isEmpty())
            box = QSizeF(frameSize_).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        surface_->setGeometry(QRectF((width() - box.width()) / 2, (height() - box.height()) / 2, box.width(), box.height()).toRect());
    }

    QPointer<VideoArtifact> artifact_;
    QPointer<QWidget> surface_;
    QSize frameSize_;
    QWidget* controls_;
    QWidget* progress_;
    ThemedLabel* position_;
    ThemedLabel* duration_;
    TextActionButton* play_;
    PreviewGlyph* playGlyph_;
    TextActionButton* external_;
};

QCoro::Task<> mediaViewsHealVideo(QPointer<VideoArtifactView> view, std::shared_ptr<VideoArtifact> artifact,
                                  std::optional<QString> backendId, std::optional<QString> refreshUrl,
                                  std::function<void()> finish)
{
    const std::optional<QString> fresh = co_await previewFreshArtifactUrl(backendId, refreshUrl, "video");
    if (!view)
        co_return;
    if (fresh && !fresh->isEmpty())
        artifact->reloadFrom(*fresh);
    if (view)
        finish();
}

} // namespace

VideoArtifactView::VideoArtifactView(std::shared_ptr<VideoArtifact> artifact, std::optional<QString> backendArtifactId,
                                     std::optional<QString> refreshUrl, QWidget* parent)
    : QWidget(parent)
    , artifact_(std::move(artifact))
    , backendArtifactId_(std::move(backendArtifactId))
    , refreshUrl_(std::move(refreshUrl))
{
    setObjectName(QStringLiteral("VideoArtifactView"));
    mediaViewsFill(this, AppTheme::documentCanvas(this));
    stack_ = new QStackedLayout(this);
    loading_ = new PreviewLoadingView(QStringLiteral("Loading video…"), this);
    error_ = mediaViewsErrorState(QStringLiteral("Couldn't play video"), this);
    stack_->addWidget(loading_);
    stack_->addWidget(error_);
    connect(artifact_.get(), &ChangeNotifier::changed, this, &VideoArtifactView::rebuild);
    rebuild();
}

VideoArtifactView::~VideoArtifactView()
{
    // The player's picture belongs to the player, which outlives this view.
    if (stage_)
        if (ArtifactVideoPlayer* p = artifact_->player())
            if (auto* surface = qobject_cast<QWidget*>(p->surface()); surface && surface->parent() == stage_) {
                surface->hide();
                surface->setParent(nullptr);
            }
}

bool VideoArtifactView::canHeal() const
{
    return (backendArtifactId_ && !backendArtifactId_->isEmpty()) || (refreshUrl_ && !refreshUrl_->isEmpty());
}

QString VideoArtifactView::positionText() const
{
    auto* stage = dynamic_cast<MediaViewsVideoStage*>(stage_.data());
    return stage ? stage->positionText() : QString();
}

QString VideoArtifactView::durationText() const
{
    auto* stage = dynamic_cast<MediaViewsVideoStage*>(stage_.data());
    return stage ? stage->durationText() : QString();
}

QWidget* VideoArtifactView::playPauseButton() const
{
    auto* stage = dynamic_cast<MediaViewsVideoStage*>(stage_.data());
    return stage ? stage->playButton() : nullptr;
}

QWidget* VideoArtifactView::openExternallyButton() const
{
    auto* stage = dynamic_cast<MediaViewsVideoStage*>(stage_.data());
    return stage ? stage->externalButton() : nullptr;
}

void VideoArtifactView::rebuild()
{
    State next = State::loading;
    if (artifact_->hasError()) {
        if (!healAttempted_ && canHeal()) {
            healAttempted_ = true;
            healing_ = true;
            QPointer<VideoArtifactView> self(this);
            FrameScheduler::afterFrame(this, [self] {
                if (self)
                    self->heal();
            });
        }
        next = (!healing_ && !artifact_->isReloading()) ? State::failed : State::loading;
    } else {
        // A later failure may heal again.
        healAttempted_ = false;
        healing_ = false;
        next = artifact_->isInitialized() ? State::playing : State::loading;
    }
    if (next == state_ && (next != State::playing || stage_))
        return;
    state_ = next;
    if (stage_ && next != State::playing) {
        stack_->removeWidget(stage_);
        stage_->deleteLater();
        stage_ = nullptr;
    }
    switch (next) {
    case State::loading:
        stack_->setCurrentWidget(loading_);
        break;
    case State::failed:
        stack_->setCurrentWidget(error_);
        break;
    case State::playing:
        if (!stage_) {
            QPointer<VideoArtifactView> self(this);
            stage_ = new MediaViewsVideoStage(artifact_.get(), [self] {
                if (self)
                    self->openExternally();
            }, this);
            stack_->addWidget(stage_);
        }
        stack_->setCurrentWidget(stage_);
        break;
    }
    emit stateChanged();
}

void VideoArtifactView::heal()
{
    QPointer<VideoArtifactView> self(this);
    [[maybe_unused]] auto healing = mediaViewsHealVideo(self, artifact_, backendArtifactId_, refreshUrl_, [self] {
        if (!self)
            return;
        self->healing_ = false;
        self->rebuild();
    });
}

void VideoArtifactView::openExternally()
{
    const QUrl address(artifact_->currentUrl());
    if (!address.isValid())
        return;
    try {
        PreviewLinkHooks::instance().openExternally(address);
    } catch (...) {
        qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPreview] opening the video outside failed: ")
                + exceptionText(std::current_exception());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// DownloadOnlyArtifactView

namespace {

QCoro::Task<> mediaViewsAttemptDownload(QPointer<DownloadOnlyArtifactView> view, bool retry,
                                        std::function<void(QString)> setUrl, std::function<QString()> currentUrl,
                                        QString title, DocumentFormat format, std::optional<QString> backendId)
{
    std::exception_ptr failure;
    try {
        const QByteArray bytes = co_await ArtifactIO::fetchUrl(currentUrl(), { .skipAuth = true, .suppressErrorToast = true });
        if (!view)
            co_return;
        const std::optional<QString> saved =
            co_await ArtifactIO::saveBytesAs(bytes, ArtifactIO::documentFilename(title, format), format);
        if (saved && view)
            showSuccess(view, QStringLiteral("Saved"));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPreview] download failed: ") + exceptionText(failure);
    const bool expired = ArtifactIO::isExpiredUrlError(failure);
    if (expired && !retry && backendId && !backendId->isEmpty()) {
        std::optional<QString> fresh;
        try {
            fresh = co_await PreviewLinkHooks::instance().refreshSignedUrl(*backendId);
        } catch (...) {
            qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPreview] download link refresh failed: ")
                    + exceptionText(std::current_exception());
        }
        if (fresh && !fresh->isEmpty() && view) {
            setUrl(*fresh);
            co_await mediaViewsAttemptDownload(view, true, setUrl, currentUrl, title, format, backendId);
            co_return;
        }
    }
    if (!view)
        co_return;
    if (expired) {
        QPointer<DownloadOnlyArtifactView> target = view;
        ToastOptions options;
        options.message = QStringLiteral("Refresh to try again.");
        options.variant = ToastVariant::error;
        options.actions.append(ToastAction { QStringLiteral("Retry"), [target] {
                                                if (target)
                                                    target->download();
                                            } });
        showToast(view, QStringLiteral("This link timed out"), options);
    } else {
        showError(view, QStringLiteral("Couldn't download the file"), QStringLiteral("Please try again."));
    }
}

QCoro::Task<> mediaViewsDownload(QPointer<DownloadOnlyArtifactView> view, std::function<void(QString)> setUrl,
                                 std::function<QString()> currentUrl, QString title, DocumentFormat format,
                                 std::optional<QString> backendId, std::function<void()> done)
{
    co_await mediaViewsAttemptDownload(view, false, setUrl, currentUrl, title, format, backendId);
    if (view)
        done();
}

} // namespace

DownloadOnlyArtifactView::DownloadOnlyArtifactView(QString url, DocumentFormat format, char16_t icon, QString subtitle,
                                                   QString title, std::optional<QString> backendArtifactId, QWidget* parent)
    : QWidget(parent)
    , currentUrl_(std::move(url))
    , format_(format)
    , title_(std::move(title))
    , backendArtifactId_(std::move(backendArtifactId))
{
    setObjectName(QStringLiteral("DownloadOnlyArtifactView"));
    mediaViewsFill(this, AppTheme::documentCanvas(this));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(OrloSpacing::kXxl, 0, OrloSpacing::kXxl, 0);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(new PreviewGlyph(icon, 40, [](const QWidget* w) { return AppTheme::txtSecondary(w); }, this), 0,
                      Qt::AlignHCenter);
    column->addSpacing(OrloSpacing::kLg);
    auto* heading = new MediaViewsTwoLineTitle(title_, this);
    heading->setObjectName(QStringLiteral("DownloadOnlyTitle"));
    column->addWidget(heading);
    column->addSpacing(OrloSpacing::kSm);
    auto* line = new ThemedLabel(subtitle, [](const QWidget*) { return AppTheme::plainText(14, 300); },
                                 [](const QWidget* w) { return AppTheme::txtSecondary(w); }, this);
    line->setAlignment(Qt::AlignHCenter);
    line->setWordWrap(true);
    column->addWidget(line);
    column->addSpacing(OrloSpacing::kXl);
    button_ = new PrimaryButton({}, this);
    button_->setObjectName(QStringLiteral("DownloadOnlyButton"));
    column->addWidget(button_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    setSaving(false);
}

void DownloadOnlyArtifactView::setSaving(bool saving)
{
    saving_ = saving;
    PrimaryButtonParams params;
    params.glyph = saving ? QChar() : QChar(kMediaViewsDownloadGlyph);
    params.text = saving ? QStringLiteral("Saving") : QStringLiteral("Download");
    params.height = 40;
    if (!saving)
        params.onPressed = [this] { download(); };
    button_->setParams(params);
    if (saving) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(OrloSpacing::kSm);
        CircularLoaderParams spinner;
        spinner.size = 14;
        spinner.strokeWidth = 2;
        spinner.color = button_->contentColor();
        layout->addWidget(new CircularLoader(spinner, row));
        auto* label = new QLabel(QStringLiteral("Saving"), row);
        layout->addWidget(label);
        button_->setChild(row);
    } else {
        button_->setChild(nullptr);
    }
    button_->setAccessibleName(params.text);
    emit savingChanged();
}

void DownloadOnlyArtifactView::download()
{
    if (saving_)
        return;
    setSaving(true);
    QPointer<DownloadOnlyArtifactView> self(this);
    [[maybe_unused]] auto running = mediaViewsDownload(
        self,
        [self](QString fresh) {
            if (self)
                self->currentUrl_ = std::move(fresh);
        },
        [self] { return self ? self->currentUrl_ : QString(); }, title_, format_, backendArtifactId_,
        [self] {
            if (self)
                self->setSaving(false);
        });
}

// ---------------------------------------------------------------------------------------------------------------
// EditingInStudioCard

EditingInStudioCard::EditingInStudioCard(char16_t icon, std::function<void()> openEditor, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("EditingInStudioCard"));
    mediaViewsFill(this, AppTheme::bgCard(this));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(OrloSpacing::kXxl, 0, OrloSpacing::kXxl, 0);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(new PreviewGlyph(icon, 32, [](const QWidget* w) { return AppTheme::txtSecondary(w); }, this), 0,
                      Qt::AlignHCenter);
    column->addSpacing(OrloSpacing::kMd);
    auto* heading = new ThemedLabel(QStringLiteral("Editing in Studio"), [](const QWidget* w) { return AppTheme::headingSmallOf(w); },
                                    [](const QWidget* w) { return AppTheme::txtPrimary(w); }, this);
    heading->setAlignment(Qt::AlignHCenter);
    column->addWidget(heading);
    column->addSpacing(OrloSpacing::kXs);
    auto* line = new ThemedLabel(QStringLiteral("Your changes are open in the full-screen editor."),
                                 [](const QWidget*) { return AppTheme::plainText(14, 300); },
                                 [](const QWidget* w) { return AppTheme::txtSecondary(w); }, this);
    line->setAlignment(Qt::AlignHCenter);
    line->setWordWrap(true);
    column->addWidget(line);
    column->addSpacing(OrloSpacing::kLg);
    PrimaryButtonParams params;
    params.text = QStringLiteral("Open the editor");
    params.onPressed = std::move(openEditor);
    params.height = 40;
    auto* open = new PrimaryButton(params, this);
    open->setObjectName(QStringLiteral("EditingInStudioOpen"));
    open->setAccessibleName(params.text);
    open_ = open;
    column->addWidget(open, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void openImageEditor(QWidget* context, const ImageArtifact& artifact, std::optional<QString> conversationId,
                     const QString& backendArtifactId, const QString& fileName)
{
    Router* router = context ? Router::of(context) : nullptr;
    if (!router) {
        qCDebug(lcUi).noquote() << QStringLiteral("[ArtifactPreview] no router for the image editor");
        return;
    }
    ImageEditorPageArgs args { backendArtifactId, artifact.currentUrl(), fileName, std::move(conversationId) };
    router->push(QStringLiteral("/documents/image/") + url::pathSegment(backendArtifactId) + QStringLiteral("/editor"), std::any(args));
}
