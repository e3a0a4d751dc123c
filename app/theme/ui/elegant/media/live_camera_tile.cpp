#include "theme/ui/elegant/media/live_camera_tile.h"
#include "toolkit/log_categories.h"

#include "platform/url_launcher.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/color_math.h"
#include "theme/toast.h"
#include "theme/ui/elegant/media/camera_feed_view.h"
#include "theme/ui/elegant/buttons/control_button.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "toolkit/widgets/embedded_web_media.h"
#include "state/app_lifecycle.h"
#include "utils/exception_text.h"

#include <QClipboard>
#include <QDebug>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr char16_t kLiveCameraReloadGlyph = 0xE145;     // refresh-cw
constexpr char16_t kLiveCameraWideGlyph = 0xE113;       // maximize-2
constexpr char16_t kLiveCameraCollapseGlyph = 0xE11B;   // minimize-2
constexpr char16_t kLiveCameraFullScreenGlyph = 0xE112; // maximize
constexpr char16_t kLiveCameraExternalGlyph = 0xE0B9;   // external-link
constexpr char16_t kLiveCameraCopyGlyph = 0xE09E;       // copy
constexpr char16_t kLiveCameraFailureGlyph = 0xE1A6;    // video-off
const QColor kLiveCameraReloadInk = AppTheme::accent();

TextStyle liveCameraLabelStyle()
{
    return AppTheme::labelMedium().withSize(13).withWeight(600).withColor(AppTheme::color(nullptr, OrloColor::inkOnMedia));
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// The "Reload" label of the failure card: the reload glyph at 16, 8 of space, the label.
class LiveCameraReloadLabel : public QWidget {
public:
    explicit LiveCameraReloadLabel(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(AppTheme::labelLarge().font());
        return QSize(qCeil(16 + 8 + metrics.horizontalAdvance(QStringLiteral("Reload"))),
                     qCeil(qMax<qreal>(16, AppTheme::labelLarge().lineHeight())));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        AppIcons::paintGlyph(painter, QRectF(0, (height() - 16) / 2.0, 16, 16), QChar(kLiveCameraReloadGlyph), 16,
                             kLiveCameraReloadInk);
        painter.setFont(AppTheme::labelLarge().font());
        painter.setPen(kLiveCameraReloadInk);
        painter.drawText(QRectF(24, 0, width() - 24, height()), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Reload"));
    }
};

// The failure card: the failure glyph at 40, 6, "Feed unreachable", 8, the "Reload" button.
class LiveCameraFailure : public QWidget {
public:
    LiveCameraFailure(QColor accent, std::function<void()> onReload, QWidget* parent)
        : QWidget(parent)
        , accent_(accent)
    {
        TextActionButtonParams params;
        params.onPressed = std::move(onReload);
        button_ = new TextActionButton(params, this);
        button_->setChild(new LiveCameraReloadLabel());
        button_->setObjectName(QStringLiteral("liveCameraReload"));
        button_->setAccessibleName(QStringLiteral("Reload"));
    }
    TextActionButton* button() const { return button_; }
    static qreal textHeight() { return AppTheme::bodySmall().lineHeight(); }
    QSize sizeHint() const override
    {
        const QSize buttonSize = button_->sizeHint();
        const QFontMetricsF metrics(AppTheme::bodySmall().font());
        const int width = qMax(buttonSize.width(), qCeil(metrics.horizontalAdvance(QStringLiteral("Feed unreachable"))));
        return QSize(width, qCeil(40 + 6 + textHeight() + 8) + buttonSize.height());
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QSize buttonSize = button_->sizeHint();
        button_->setGeometry((width() - buttonSize.width()) / 2, qCeil(40 + 6 + textHeight() + 8), buttonSize.width(),
                             buttonSize.height());
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        AppIcons::paintGlyph(painter, QRectF((width() - 40) / 2.0, 0, 40, 40), QChar(kLiveCameraFailureGlyph), 40,
                             ColorMath::withAlpha(accent_, 0.7));
        const TextStyle style = AppTheme::bodySmall();
        painter.setFont(style.font());
        painter.setPen(AppTheme::txtSecondary(this));
        painter.drawText(QRectF(0, 46, width(), textHeight()), Qt::AlignCenter, QStringLiteral("Feed unreachable"));
    }

private:
    QColor accent_;
    TextActionButton* button_;
};

// The control bar along the tile's bottom edge, on a gradient that darkens downwards.
class LiveCameraControlBar : public QWidget {
public:
    LiveCameraControlBar(QString label, QList<ControlButton*> buttons, QWidget* parent)
        : QWidget(parent)
        , label_(std::move(label))
        , opacity_(new AnimatedValue(1, LiveCameraTile::kChromeFadeMs, QEasingCurve::Linear, this))
        , effect_(new QGraphicsOpacityEffect(this))
    {
        setObjectName(QStringLiteral("liveCameraControlBar"));
        effect_->setEnabled(false);
        setGraphicsEffect(effect_);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kSm, OrloSpacing::kMd, OrloSpacing::kSm);
        row->setSpacing(0);
        row->addStretch(1);
        for (ControlButton* button : buttons) {
            button->setParent(this);
            buttons_.append(button);
            row->addWidget(button);
        }
        QObject::connect(opacity_, &AnimatedValue::changed, this, [this] { applyOpacity(); });
    }
    const QList<ControlButton*>& buttons() const { return buttons_; }
    const QString& label() const { return label_; }
    QString shownLabel() const
    {
        const QFontMetricsF metrics(liveCameraLabelStyle().font());
        return metrics.elidedText(label_, Qt::ElideRight, labelWidth());
    }
    qreal opacity() const { return opacity_->value(); }
    bool isShown() const { return opacity_->target() > 0.5; }
    void setShown(bool shown, bool animate)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
        if (animate)
            opacity_->animateTo(shown ? 1 : 0);
        else
            opacity_->jumpTo(shown ? 1 : 0);
        applyOpacity();
    }
    QSize sizeHint() const override { return QSize(200, 8 + ControlButton::kMinSide + 8); }
    void setTileRect(const QRectF& rect) { tileRect_ = rect; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath tile;
        tile.addRoundedRect(tileRect_, LiveCameraTile::kCornerRadius, LiveCameraTile::kCornerRadius);
        painter.setClipPath(tile);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, ColorMath::withAlpha(AppTheme::color(this, OrloColor::mediaStage), 0));
        gradient.setColorAt(1, ColorMath::withAlpha(AppTheme::color(this, OrloColor::mediaStage), 0.55));
        painter.fillRect(rect(), gradient);
        painter.setClipping(false);
        painter.setFont(liveCameraLabelStyle().font());
        painter.setPen(AppTheme::color(this, OrloColor::inkOnMedia));
        painter.drawText(QRectF(12, 0, labelWidth(), height()), Qt::AlignVCenter | Qt::AlignLeft, shownLabel());
    }

private:
    qreal labelWidth() const
    {
        qreal left = width() - 12;
        for (ControlButton* button : buttons_)
            left = qMin<qreal>(left, button->x());
        return qMax<qreal>(0, left - 12);
    }
    void applyOpacity()
    {
        const qreal value = opacity_->value();
        effect_->setOpacity(value);
        effect_->setEnabled(value < 1);
        setVisible(value > 0 || opacity_->target() > 0);
    }

    QString label_;
    QList<ControlButton*> buttons_;
    AnimatedValue* opacity_;
    QGraphicsOpacityEffect* effect_;
    QRectF tileRect_;
};

// ---------------------------------------------------------------------------------------------------------
LiveCameraTile::LiveCameraTile(LiveCameraTileParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("liveCameraTile"));
    setAttribute(Qt::WA_Hover);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (params_.aspectRatio <= 0)
        params_.aspectRatio = 16.0 / 9.0;

    CircularLoaderParams spinner;
    spinner.size = 28;
    spinner.strokeWidth = 2.4;
    spinner.color = ColorMath::withAlpha(params_.accent, 0.8);
    spinner.trackColor = QColor(Qt::transparent);
    spinner_ = new CircularLoader(spinner, this);
    spinner_->setAttribute(Qt::WA_TransparentForMouseEvents);

    if (params_.showChrome) {
        QList<ControlButton*> buttons;
        auto add = [&](const QString& tooltip, char16_t icon, std::function<void()> onPressed) {
            auto* button = new ControlButton(ControlButtonParams { tooltip, icon, std::move(onPressed) });
            button->setAccessibleName(tooltip);
            buttons.append(button);
        };
        add(QStringLiteral("Reload feed"), kLiveCameraReloadGlyph, [this] { reload(); });
        if (params_.onToggleWide) {
            add(params_.wide ? QStringLiteral("Collapse") : QStringLiteral("Wide view"),
                params_.wide ? kLiveCameraCollapseGlyph : kLiveCameraWideGlyph, params_.onToggleWide);
        }
        if (params_.onFullScreen)
            add(QStringLiteral("Full screen"), kLiveCameraFullScreenGlyph, params_.onFullScreen);
        add(QStringLiteral("Open in browser"), kLiveCameraExternalGlyph, [this] { openExternal(); });
        add(QStringLiteral("Copy embed URL"), kLiveCameraCopyGlyph, [this] { copyUrl(); });
        bar_ = new LiveCameraControlBar(params_.label, buttons, this);
    }

    AppLifecycle* lifecycle = params_.lifecycle ? params_.lifecycle : &AppLifecycle::instance();
    lastResumed_ = lifecycle->state() == AppLifecycleState::resumed;
    connect(lifecycle, &AppLifecycle::stateChanged, this, &LiveCameraTile::onLifecycle);

    buildFeed();
    startWatchdog();
    refresh();
    if (bar_)
        bar_->setShown(isChromeVisible(), false);
}

LiveCameraTile::~LiveCameraTile() { watchdog_.stop(); }

Clock& LiveCameraTile::clock() const { return params_.clock ? *params_.clock : Clock::system(); }

QString LiveCameraTile::feedKey() const
{
    return QStringLiteral("camera-") + source() + QLatin1Char('-') + QString::number(reloadCount_);
}

bool LiveCameraTile::isChromeVisible() const { return !params_.autoHideChrome || hovered_ || loading_ || failed_; }

QWidget* LiveCameraTile::controlBar() const { return bar_; }

CameraFeedView* LiveCameraTile::feedView() const { return qobject_cast<CameraFeedView*>(feed_.data()); }

QString LiveCameraTile::escapeAttribute(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1String("&"), QLatin1String("&amp;"));
    escaped.replace(QLatin1String("\""), QLatin1String("&quot;"));
    escaped.replace(QLatin1String("<"), QLatin1String("&lt;"));
    escaped.replace(QLatin1String(">"), QLatin1String("&gt;"));
    return escaped;
}

QString LiveCameraTile::directStreamDocument(const QString& streamUrl)
{
    return QStringLiteral(
               "<!DOCTYPE html>\n"
               "<html>\n"
               "<head>\n"
               "<meta charset=\"utf-8\">\n"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
               "<style>\n"
               "html, body { margin: 0; padding: 0; width: 100%; height: 100%; background: #000; overflow: hidden; }\n"
               "img { display: block; width: 100%; height: 100%; object-fit: cover; object-position: center; }\n"
               "</style>\n"
               "</head>\n"
               "<body><img alt=\"\" src=\"%1\"></body>\n"
               "</html>\n")
        .arg(escapeAttribute(streamUrl));
}

QString LiveCameraTile::originOf(const QString& url)
{
    const QUrl parsed(url);
    if (parsed.isValid() && !parsed.authority().isEmpty())
        return parsed.scheme() + QStringLiteral("://") + parsed.authority() + QLatin1Char('/');
    return url;
}

QString LiveCameraTile::embedStyleSheet()
{
    return QStringLiteral(
        "html, body { margin: 0 !important; padding: 0 !important; overflow: hidden !important; background: #000 !important; }\n"
        "header, footer, #MainMenu, [data-testid=\"stHeader\"], [data-testid=\"stToolbar\"], "
        "[data-testid=\"stDecoration\"], [data-testid=\"stStatusWidget\"] { display: none !important; }\n"
        ".stApp, [data-testid=\"stApp\"], [data-testid=\"stAppViewContainer\"], [data-testid=\"stMain\"] "
        "{ padding: 0 !important; overflow: hidden !important; }\n"
        ".block-container, [data-testid=\"stMainBlockContainer\"], [data-testid=\"stAppViewBlockContainer\"] "
        "{ padding: 0 !important; margin: 0 !important; max-width: 100% !important; }\n"
        "[data-testid=\"stVerticalBlock\"], [data-testid=\"stVerticalBlockBorderWrapper\"] { gap: 0 !important; }\n");
}

LiveCameraTile::FeedKind LiveCameraTile::feedKindOf(const QString& streamUrl)
{
    if (streamUrl.isEmpty())
        return FeedKind::page;
    const QUrl parsed(streamUrl);
    static const QStringList streamingSchemes {
        QStringLiteral("rtsp"), QStringLiteral("rtsps"), QStringLiteral("rtspt"), QStringLiteral("rtmp"),
        QStringLiteral("rtmps"), QStringLiteral("rtp"), QStringLiteral("srt"), QStringLiteral("udp"),
        QStringLiteral("mms"), QStringLiteral("mmsh")};
    if (streamingSchemes.contains(parsed.scheme().toLower()))
        return FeedKind::media;
    static const QStringList mediaSuffixes {
        QStringLiteral("m3u8"), QStringLiteral("m3u"), QStringLiteral("mpd"), QStringLiteral("mp4"),
        QStringLiteral("m4v"), QStringLiteral("mov"), QStringLiteral("webm"), QStringLiteral("mkv"),
        QStringLiteral("ogv"), QStringLiteral("ogg"), QStringLiteral("avi"), QStringLiteral("ts"),
        QStringLiteral("flv"), QStringLiteral("3gp")};
    const QString path = parsed.path();
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && dot > path.lastIndexOf(QLatin1Char('/')) && mediaSuffixes.contains(path.mid(dot + 1).toLower()))
        return FeedKind::media;
    return FeedKind::picture;
}

EmbeddedWebView* LiveCameraTile::webView() const { return qobject_cast<EmbeddedWebView*>(feed_.data()); }

EmbeddedMediaView* LiveCameraTile::mediaView() const { return qobject_cast<EmbeddedMediaView*>(feed_.data()); }

void LiveCameraTile::buildFeed()
{
    if (feed_)
        feed_->deleteLater();
    QWidget* view = nullptr;
    switch (feedKind()) {
    case FeedKind::page:
        view = buildWebFeed();
        break;
    case FeedKind::media:
        view = buildMediaFeed();
        break;
    case FeedKind::picture:
        break;
    }
    // The picture view also stands in when the web view and player library is missing.
    if (!view)
        view = buildPictureFeed();
    feed_ = view;
    feed_->setObjectName(feedKey());
    feed_->lower();
    layoutChildren();
    feed_->show();
}

QWidget* LiveCameraTile::buildWebFeed()
{
    EmbeddedWebMediaFactory* engine = EmbeddedWebMedia::factory();
    if (!engine)
        return nullptr;
    EmbeddedWebSettings settings;
    settings.transparentBackground = true;
    settings.autoplayMedia = true;
    settings.allowMixedContent = true;
    settings.allowFullScreen = true;
    settings.showScrollBars = false;
    EmbeddedWebView* web = engine->createWebView(settings, this);
    const QPointer<QWidget> view = web;
    connect(web, &EmbeddedWebView::loadStopped, this, [this, view, web] {
        if (view != feed_)
            return;
        web->injectStyleSheet(embedStyleSheet());
        settleLoaded();
    });
    connect(web, &EmbeddedWebView::loadError, this, [this, view] {
        if (view == feed_)
            settleFailed();
    });
    connect(web, &EmbeddedWebView::httpError, this, [this, view] {
        if (view == feed_)
            settleFailed();
    });
    web->load(QUrl(params_.url));
    return web;
}

QWidget* LiveCameraTile::buildMediaFeed()
{
    EmbeddedWebMediaFactory* engine = EmbeddedWebMedia::factory();
    if (!engine)
        return nullptr;
    EmbeddedMediaView* media = engine->createMediaView(this);
    media->setCornerRadius(kCornerRadius);
    const QPointer<QWidget> view = media;
    connect(media, &EmbeddedMediaView::loadStopped, this, [this, view] {
        if (view == feed_)
            settleLoaded();
    });
    connect(media, &EmbeddedMediaView::loadError, this, [this, view] {
        if (view == feed_)
            settleFailed();
    });
    media->play(QUrl(params_.streamUrl));
    return media;
}

QWidget* LiveCameraTile::buildPictureFeed()
{
    auto* picture = new CameraFeedView(this);
    picture->setCornerRadius(kCornerRadius);
    const QPointer<CameraFeedView> view = picture;
    connect(picture, &CameraFeedView::loadStopped, this, [this, view] {
        if (view != feed_)
            return;
        if (!hasStream())
            view->injectStyleSheet(embedStyleSheet());
        settleLoaded();
    });
    connect(picture, &CameraFeedView::loadError, this, [this, view] {
        if (view == feed_)
            settleFailed();
    });
    connect(picture, &CameraFeedView::httpError, this, [this, view] {
        if (view == feed_)
            settleFailed();
    });
    if (hasStream())
        picture->loadHtml(directStreamDocument(params_.streamUrl), QUrl(originOf(params_.streamUrl)));
    else
        picture->loadUrl(QUrl(params_.url));
    return picture;
}

void LiveCameraTile::startWatchdog()
{
    watchdog_.stop();
    watchdog_ = clock().singleShot(kWatchdogMs, this, [this] {
        if (loading_) {
            loading_ = false;
            failed_ = true;
            refresh();
        }
    });
}

void LiveCameraTile::settleLoaded()
{
    watchdog_.stop();
    loading_ = false;
    refresh();
}

void LiveCameraTile::settleFailed()
{
    watchdog_.stop();
    loading_ = false;
    failed_ = true;
    refresh();
}

void LiveCameraTile::reload()
{
    loading_ = true;
    failed_ = false;
    ++reloadCount_;
    startWatchdog();
    // The feed view is rebuilt under its new key, which loads the source afresh.
    buildFeed();
    refresh();
}

void LiveCameraTile::onLifecycle(AppLifecycleState state)
{
    const bool resumed = state == AppLifecycleState::resumed;
    const bool becameResumed = resumed && !lastResumed_;
    lastResumed_ = resumed;
    if (becameResumed)
        reload();
}

void LiveCameraTile::copyUrl()
{
    QGuiApplication::clipboard()->setText(params_.url);
    showSuccess(this, QStringLiteral("Camera embed URL copied"));
}

void LiveCameraTile::openExternal()
{
    const std::optional<QUrl> address = parseWebAddress(params_.url);
    if (!address)
        return;
    try {
        UrlLauncher::open(*address);
    } catch (...) {
        // A failed launch raises nothing to the user.
        qCDebug(lcUi).noquote() << QStringLiteral("[LiveCameraTile] open failed: ") + exceptionText(std::current_exception());
    }
}

void LiveCameraTile::setHovered(bool hovered)
{
    if (hovered_ == hovered)
        return;
    hovered_ = hovered;
    refresh();
}

void LiveCameraTile::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void LiveCameraTile::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void LiveCameraTile::refresh()
{
    if (failed_ && feed_) {
        feed_->deleteLater();
        feed_ = nullptr;
    }
    spinner_->setVisible(loading_ && !failed_);
    if (failed_ && !failure_) {
        failure_ = new LiveCameraFailure(params_.accent, [this] { reload(); }, this);
        failure_->show();
    } else if (!failed_ && failure_) {
        failure_->deleteLater();
        failure_ = nullptr;
    }
    if (bar_) {
        const bool shown = isChromeVisible();
        if (shown != bar_->isShown())
            bar_->setShown(shown, true);
        bar_->raise();
    }
    spinner_->raise();
    layoutChildren();
    update();
    emit stateChanged();
}

void LiveCameraTile::layoutChildren()
{
    const QRect box = rect();
    if (feed_) {
        feed_->setGeometry(box);
        if (webView()) {
            // The web view draws on its own surface: cut its corners to the tile's radius.
            QPainterPath corners;
            corners.addRoundedRect(QRectF(box), kCornerRadius, kCornerRadius);
            feed_->setMask(QRegion(corners.toFillPolygon().toPolygon()));
        }
    }
    spinner_->setGeometry((box.width() - 28) / 2, (box.height() - 28) / 2, 28, 28);
    if (failure_) {
        const QSize hint = failure_->sizeHint();
        failure_->setGeometry((box.width() - hint.width()) / 2, (box.height() - hint.height()) / 2, hint.width(),
                              hint.height());
    }
    if (bar_) {
        const int height = bar_->sizeHint().height();
        bar_->setGeometry(0, box.height() - height, box.width(), height);
        bar_->setTileRect(QRectF(0, -(box.height() - height), box.width(), box.height()));
    }
}

void LiveCameraTile::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

QSize LiveCameraTile::sizeHint() const { return QSize(480, heightForWidth(480)); }

int LiveCameraTile::heightForWidth(int width) const { return qRound(width / params_.aspectRatio); }

void LiveCameraTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    QLinearGradient gradient(QPointF(0, 0), QPointF(width(), height()));
    gradient.setColorAt(0, ColorMath::withAlpha(params_.accent, 0.18));
    gradient.setColorAt(1, ColorMath::withAlpha(params_.accent, 0.06));
    painter.fillPath(clip, gradient);
}
