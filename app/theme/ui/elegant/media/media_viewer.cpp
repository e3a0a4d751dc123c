#include "theme/ui/elegant/media/media_viewer.h"

#include "platform/url_launcher.h"
#include "theme/app_fonts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/color_math.h"
#include "theme/page_transitions.h"
#include "theme/pressable_widget.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/dialogs/full_window_holder.h"
#include "theme/ui/elegant/media/media_tile.h"
#include "theme/ui/elegant/media/network_picture.h"
#include "theme/ui/elegant/media/pan_zoom_canvas.h"
#include "toolkit/image_loader.h"
#include "toolkit/log_categories.h"
#include "toolkit/widgets/overlay_host.h"
#include "utils/exception_text.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

struct MediaPlatformSeams {
    MediaPlatform::GallerySaver saver;
    MediaPlatform::Sharer sharer;
    MediaPlatform::Fetcher fetcher;
};

MediaPlatformSeams& mediaSeams()
{
    static MediaPlatformSeams seams;
    return seams;
}

// A free name for `fileName` in `folder` ("photo.png", then "photo (2).png"...).
QString mediaFreePath(const QDir& folder, const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString base = info.completeBaseName().isEmpty() ? QStringLiteral("image") : info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    QString candidate = folder.filePath(base + suffix);
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = folder.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
    return candidate;
}

// Keeps only the last path component and characters that are safe in a file name.
QString mediaSafeFileName(const QString& fileName)
{
    QString name = QFileInfo(fileName).fileName();
    static const QString forbidden = QStringLiteral("<>:\"/\\|?*");
    for (QChar& c : name) {
        if (c.unicode() < 0x20 || forbidden.contains(c))
            c = QLatin1Char('_');
    }
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("image.jpg");
    return name;
}

MediaGallerySaveResult mediaDefaultSave(const QByteArray& bytes, const QString& fileName)
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        return MediaGallerySaveResult::failed;
    QDir folder(pictures);
    if (!folder.exists() && !folder.mkpath(QStringLiteral(".")))
        return MediaGallerySaveResult::accessDenied;
    QFile file(mediaFreePath(folder, mediaSafeFileName(fileName)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return file.error() == QFileDevice::PermissionsError ? MediaGallerySaveResult::accessDenied : MediaGallerySaveResult::failed;
    if (file.write(bytes) != bytes.size()) {
        file.remove();
        return MediaGallerySaveResult::failed;
    }
    return MediaGallerySaveResult::saved;
}

// The desktop's stand-in for a share sheet: the file is written to a private temporary folder and put
// on the clipboard (as a file and, when it decodes, as a picture) for pasting into any application.
bool mediaDefaultShare(const QByteArray& bytes, const QString& fileName, const QString& mimeType)
{
    QDir folder(QDir::temp().filePath(QStringLiteral("quenby-share")));
    if (!folder.exists() && !folder.mkpath(QStringLiteral(".")))
        return false;
    QFile file(mediaFreePath(folder, mediaSafeFileName(fileName)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    auto* mime = new QMimeData;
    mime->setUrls({ QUrl::fromLocalFile(file.fileName()) });
    mime->setData(mimeType, bytes);
    const QImage image = ImageLoader::decode(bytes);
    if (!image.isNull())
        mime->setImageData(image);
    QApplication::clipboard()->setMimeData(mime);
    return true;
}

// A picture page's content: the picture over the dark checkerboard, a white spinner while it loads and
// the broken-picture glyph when it fails.
class MediaImagePageContent : public QWidget {
public:
    explicit MediaImagePageContent(const QString& url)
    {
        picture_ = new NetworkPicture(url, NetworkPictureFit::contain, NetworkPictureBackdrop::dark, false, this);
        picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
        spinner_ = new CircularLoader(CircularLoaderParams { 20, 2, AppTheme::color(this, OrloColor::inkOnMedia), 1200, QColor(Qt::transparent) }, this);
        spinner_->setObjectName(QStringLiteral("mediaPageSpinner"));
        connect(picture_, &NetworkPicture::ready, this, [this] { refresh(); });
        connect(picture_, &NetworkPicture::failed, this, [this] { refresh(); });
        setAccessibleName(QStringLiteral("Media preview"));
        refresh();
    }

    NetworkPicture* picture() const { return picture_; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        picture_->setGeometry(rect());
        spinner_->setGeometry(QRect(width() / 2 - 10, height() / 2 - 10, 20, 20));
    }

    void paintEvent(QPaintEvent*) override
    {
        if (picture_->state() != NetworkPictureState::failed)
            return;
        QPainter painter(this);
        AppIcons::paintGlyph(painter, QRectF(rect()), QChar(MediaGlyphs::kBrokenPicture), 48, ColorMath::withAlpha(AppTheme::color(this, OrloColor::inkOnMedia), 0.54));
    }

private:
    void refresh()
    {
        spinner_->setVisible(picture_->state() == NetworkPictureState::loading);
        update();
    }

    NetworkPicture* picture_;
    CircularLoader* spinner_;
};

// A video's still, fitted, with a round play mark over the middle of the picture; on failure a box 240
// high with the broken-picture glyph.
class MediaVideoStill : public QWidget {
public:
    explicit MediaVideoStill(const QString& url)
    {
        picture_ = new NetworkPicture(url, NetworkPictureFit::contain, NetworkPictureBackdrop::none, false, this);
        picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture_->setAccessibleName(QStringLiteral("Video preview"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(picture_, &NetworkPicture::failed, this, [this] {
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            setFixedHeight(240);
            update();
        });
        connect(picture_, &NetworkPicture::ready, this, qOverload<>(&QWidget::update));
    }

    NetworkPicture* picture() const { return picture_; }

protected:
    void resizeEvent(QResizeEvent*) override { picture_->setGeometry(rect()); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (picture_->state() == NetworkPictureState::failed) {
            AppIcons::paintGlyph(painter, QRectF(rect()), QChar(MediaGlyphs::kBrokenPicture), 48,
                ColorMath::withAlpha(AppTheme::color(this, OrloColor::inkOnMedia), 0.54));
            return;
        }
    }

private:
    NetworkPicture* picture_;
};

// The play mark drawn above the still's picture.
class MediaPlayMark : public QWidget {
public:
    explicit MediaPlayMark(MediaVideoStill* still)
        : QWidget(still)
        , still_(still)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        NetworkPicture* picture = still_->picture();
        if (picture->state() == NetworkPictureState::failed)
            return;
        const QRectF placed = picture->state() == NetworkPictureState::ready ? picture->pictureRect(QRectF(rect())) : QRectF(rect());
        QRectF circle(0, 0, 56, 56);
        circle.moveCenter(placed.center());
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ColorMath::withAlpha(AppTheme::color(this, OrloColor::mediaStage), 0.4));
        painter.drawEllipse(circle);
        AppIcons::paintGlyph(painter, circle, QChar(MediaGlyphs::kPlay), 28, AppTheme::color(this, OrloColor::inkOnMedia));
    }

private:
    MediaVideoStill* still_;
};

// "Open video": a white text button with an external-link glyph.
class MediaOpenVideoButton : public PressableWidget {
public:
    explicit MediaOpenVideoButton(std::function<void()> onPressed)
        : onPressed_(std::move(onPressed))
    {
        setObjectName(QStringLiteral("mediaOpenVideo"));
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QString::fromLatin1(kLabel));
        setFocusPolicy(Qt::StrongFocus);
        setProperty("selectionExcluded", true);
    }

    static constexpr auto kLabel = "Open video";

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(labelFont());
        return QSize(12 + 18 + 8 + metrics.horizontalAdvance(QString::fromLatin1(kLabel)) + 12, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPressWash(painter, OrloRadius::kSm);
        AppIcons::paintGlyph(painter, QRectF(12, 0, 18, height()), QChar(MediaGlyphs::kExternalLink), 18, AppTheme::color(this, OrloColor::inkOnMedia));
        painter.setFont(labelFont());
        painter.setPen(AppTheme::color(this, OrloColor::inkOnMedia));
        painter.drawText(QRectF(38, 0, width() - 38 - 12, height()), Qt::AlignVCenter | Qt::AlignLeft, QString::fromLatin1(kLabel));
    }

    void trigger() override
    {
        if (onPressed_)
            onPressed_();
    }

private:
    static QFont labelFont()
    {
        QFont font(QStringLiteral("NeueHaasGrotesk"));
        font.setPixelSize(14);
        font.setWeight(QFont::DemiBold);
        return font;
    }

    std::function<void()> onPressed_;
};

void mediaOpenExternally(const QString& url)
{
    const auto address = parseWebAddress(url);
    if (!address)
        return;
    try {
        UrlLauncher::open(*address);
    } catch (const std::exception& error) {
        qCDebug(lcUi).noquote() << "[MediaViewer] could not open the video:" << error.what();
    }
}


ElegantIconButtonParams mediaBarButton(char16_t glyph, const QString& tooltip, std::function<void()> onPressed)
{
    ElegantIconButtonParams params;
    params.icon = glyph;
    params.tooltip = tooltip;
    params.onPressed = std::move(onPressed);
    params.active = true;
    params.color = AppTheme::color(nullptr, OrloColor::inkOnMedia);
    params.filled = false;
    params.size = 22;
    return params;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
void MediaPlatform::setGallerySaver(GallerySaver saver) { mediaSeams().saver = std::move(saver); }
void MediaPlatform::setSharer(Sharer sharer) { mediaSeams().sharer = std::move(sharer); }
void MediaPlatform::setFetcher(Fetcher fetcher) { mediaSeams().fetcher = std::move(fetcher); }

MediaGallerySaveResult MediaPlatform::saveToGallery(const QByteArray& bytes, const QString& fileName)
{
    if (mediaSeams().saver)
        return mediaSeams().saver(bytes, fileName);
    return mediaDefaultSave(bytes, fileName);
}

bool MediaPlatform::share(const QByteArray& bytes, const QString& fileName, const QString& mimeType)
{
    if (mediaSeams().sharer)
        return mediaSeams().sharer(bytes, fileName, mimeType);
    return mediaDefaultShare(bytes, fileName, mimeType);
}

QCoro::Task<QByteArray> MediaPlatform::fetch(QUrl url)
{
    if (mediaSeams().fetcher) {
        QByteArray bytes = co_await mediaSeams().fetcher(url);
        co_return bytes;
    }
    QByteArray bytes = co_await ImageLoader::fetchBytes(url);
    co_return bytes;
}

// ---------------------------------------------------------------------------------------------------------
MediaViewer::MediaViewer(QList<MediaAsset> assets, int startIndex, QWidget* parent)
    : QWidget(parent)
    , assets_(std::move(assets))
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
    const int count = int(assets_.size());
    currentIndex_ = count == 0 ? 0 : std::clamp(startIndex, 0, count - 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("mediaViewerBar"));
    bar->setFixedHeight(56);
    bar->setProperty("selectionExcluded", true);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(OrloSpacing::kXs, 0, OrloSpacing::kXs, 0);
    barRow->setSpacing(OrloSpacing::kXs);
    closeButton_ = new ElegantIconButton(mediaBarButton(MediaGlyphs::kClose, QStringLiteral("Close"), [this] { emit closeRequested(); }));
    barRow->addWidget(closeButton_);
    title_ = new QLabel;
    title_->setObjectName(QStringLiteral("mediaViewerTitle"));
    QFont titleFont(QStringLiteral("NeueHaasGrotesk"));
    titleFont.setPixelSize(14);
    title_->setFont(titleFont);
    QPalette titlePalette = title_->palette();
    titlePalette.setColor(QPalette::WindowText, AppTheme::color(this, OrloColor::inkOnMedia));
    title_->setPalette(titlePalette);
    barRow->addSpacing(OrloSpacing::kSm);
    barRow->addWidget(title_, 1);

    actions_ = new QWidget;
    auto* actionRow = new QHBoxLayout(actions_);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(0);
    const auto spinnerBox = [] {
        auto* box = new QWidget;
        box->setFixedSize(44, 44);
        auto* spinner = new CircularLoader(CircularLoaderParams { 20, 2, AppTheme::color(box, OrloColor::inkOnMedia), 1200, QColor(Qt::transparent) }, box);
        spinner->setGeometry(12, 12, 20, 20);
        box->hide();
        return box;
    };
    shareButton_ = new ElegantIconButton(mediaBarButton(MediaGlyphs::kShare, QStringLiteral("Share"), [this] { shareCurrent(); }));
    shareSpinner_ = spinnerBox();
    shareSpinner_->setObjectName(QStringLiteral("mediaShareSpinner"));
    saveButton_ = new ElegantIconButton(mediaBarButton(MediaGlyphs::kSave, QStringLiteral("Save to photos"), [this] { saveCurrent(); }));
    saveSpinner_ = spinnerBox();
    saveSpinner_->setObjectName(QStringLiteral("mediaSaveSpinner"));
    actionRow->addWidget(shareButton_);
    actionRow->addWidget(shareSpinner_);
    actionRow->addWidget(saveButton_);
    actionRow->addWidget(saveSpinner_);
    barRow->addWidget(actions_);
    column->addWidget(bar);

    pager_ = new QStackedWidget;
    for (int i = 0; i < count; ++i) {
        auto* slot = new QWidget;
        pager_->addWidget(slot);
        pages_.append(nullptr);
    }
    column->addWidget(pager_, 1);
    setCurrentIndex(currentIndex_);
}

MediaViewer::~MediaViewer() = default;

QSize MediaViewer::sizeHint() const { return QSize(1 << 15, 1 << 15); }

QString MediaViewer::pageKey(const MediaAsset& asset, int index)
{
    return QStringLiteral("%1:%2:%3").arg(asset.isVideo() ? QStringLiteral("video") : QStringLiteral("image")).arg(index).arg(asset.url);
}

QWidget* MediaViewer::pageAt(int index) const
{
    if (index < 0 || index >= pages_.size())
        return nullptr;
    return pages_[index];
}

QWidget* MediaViewer::buildPage(int index)
{
    const MediaAsset& asset = assets_[index];
    QWidget* page;
    if (!asset.isVideo()) {
        auto* content = new MediaImagePageContent(asset.url);
        page = new PanZoomCanvas(content, 0.8, 2.5);
    } else {
        page = new QWidget;
        page->setAccessibleName(QStringLiteral("Video preview, tap to play"));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg);
        layout->setSpacing(0);
        auto* still = new MediaVideoStill(asset.pictureUrl());
        auto* mark = new MediaPlayMark(still);
        still->installEventFilter(page);
        QObject::connect(still->picture(), &NetworkPicture::ready, mark, qOverload<>(&QWidget::update));
        layout->addStretch(0);
        layout->addWidget(still, 1);
        layout->addSpacing(OrloSpacing::kLg);
        const QString url = asset.url;
        auto* open = new MediaOpenVideoButton([url] { mediaOpenExternally(url); });
        layout->addWidget(open, 0, Qt::AlignHCenter);
        layout->addStretch(0);
        // The mark follows the still's size.
        struct MarkFollower : QObject {
            QWidget* mark;
            explicit MarkFollower(QWidget* m, QObject* parent)
                : QObject(parent)
                , mark(m)
            {
            }
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Resize)
                    mark->setGeometry(static_cast<QWidget*>(watched)->rect());
                return false;
            }
        };
        still->removeEventFilter(page);
        still->installEventFilter(new MarkFollower(mark, still));
    }
    page->setObjectName(pageKey(asset, index));
    QWidget* slot = pager_->widget(index);
    auto* slotLayout = new QVBoxLayout(slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->addWidget(page);
    pages_[index] = page;
    return page;
}

void MediaViewer::setCurrentIndex(int index)
{
    if (assets_.isEmpty())
        return;
    index = std::clamp(index, 0, int(assets_.size()) - 1);
    currentIndex_ = index;
    if (!pages_[index])
        buildPage(index);
    pager_->setCurrentIndex(index);
    refreshBar();
}

QString MediaViewer::titleText() const { return QStringLiteral("%1 / %2").arg(currentIndex_ + 1).arg(assets_.size()); }

bool MediaViewer::showsActions() const
{
    return !assets_.isEmpty() && !assets_[currentIndex_].isVideo();
}

void MediaViewer::refreshBar()
{
    title_->setText(titleText());
    actions_->setVisible(showsActions());
    const bool idle = action_ == MediaAction::none;
    ElegantIconButtonParams share = shareButton_->params();
    share.onPressed = idle ? std::function<void()>([this] { shareCurrent(); }) : std::function<void()>();
    shareButton_->setParams(share);
    ElegantIconButtonParams save = saveButton_->params();
    save.onPressed = idle ? std::function<void()>([this] { saveCurrent(); }) : std::function<void()>();
    saveButton_->setParams(save);
    shareButton_->setVisible(action_ != MediaAction::share);
    shareSpinner_->setVisible(action_ == MediaAction::share);
    saveButton_->setVisible(action_ != MediaAction::save);
    saveSpinner_->setVisible(action_ == MediaAction::save);
}

bool MediaViewer::stillShown() const { return isVisible(); }

void MediaViewer::saveCurrent()
{
    if (action_ != MediaAction::none || !showsActions())
        return;
    runSave(assets_[currentIndex_]);
}

void MediaViewer::shareCurrent()
{
    if (action_ != MediaAction::none || !showsActions())
        return;
    runShare(assets_[currentIndex_]);
}

QCoro::Task<> MediaViewer::runSave(MediaAsset asset)
{
    QPointer<MediaViewer> self(this);
    action_ = MediaAction::save;
    refreshBar();
    emit actionChanged();
    MediaGallerySaveResult result = MediaGallerySaveResult::failed;
    try {
        const QByteArray bytes = co_await MediaPlatform::fetch(QUrl(asset.url));
        if (self)
            result = MediaPlatform::saveToGallery(bytes, filenameFor(asset.url));
    } catch (const std::exception& error) {
        qCDebug(lcUi).noquote() << "[MediaViewer] save failed:" << error.what();
        result = MediaGallerySaveResult::failed;
    } catch (...) {
        result = MediaGallerySaveResult::failed;
    }
    if (!self)
        co_return;
    if (self->stillShown()) {
        switch (result) {
        case MediaGallerySaveResult::saved:
            showSuccess(self, QStringLiteral("Saved to your photos"));
            break;
        case MediaGallerySaveResult::accessDenied:
            showError(self, QStringLiteral("Allow photo access to save"));
            break;
        case MediaGallerySaveResult::failed:
            showError(self, QStringLiteral("Couldn't save this image"));
            break;
        }
    }
    self->action_ = MediaAction::none;
    self->refreshBar();
    emit self->actionChanged();
}

QCoro::Task<> MediaViewer::runShare(MediaAsset asset)
{
    QPointer<MediaViewer> self(this);
    action_ = MediaAction::share;
    refreshBar();
    emit actionChanged();
    bool shared = false;
    try {
        const QByteArray bytes = co_await MediaPlatform::fetch(QUrl(asset.url));
        if (self) {
            const QString name = filenameFor(asset.url);
            shared = MediaPlatform::share(bytes, name, mimeTypeFor(name));
        }
    } catch (const std::exception& error) {
        qCDebug(lcUi).noquote() << "[MediaViewer] share failed:" << error.what();
    } catch (...) {
        qCDebug(lcUi).noquote() << "[MediaViewer] share failed: unknown error";
    }
    if (!self)
        co_return;
    if (!shared && self->stillShown())
        showError(self, QStringLiteral("Couldn't share this image"));
    self->action_ = MediaAction::none;
    self->refreshBar();
    emit self->actionChanged();
}

QString MediaViewer::filenameFor(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid())
        return QStringLiteral("image.jpg");
    const QStringList segments = parsed.path(QUrl::FullyDecoded).split(QLatin1Char('/'));
    for (auto it = segments.crbegin(); it != segments.crend(); ++it) {
        if (!it->isEmpty())
            return *it;
    }
    return QStringLiteral("image.jpg");
}

QString MediaViewer::mimeTypeFor(const QString& fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString extension = (dot < 0 ? fileName : fileName.mid(dot + 1)).toLower();
    if (extension == QLatin1String("png"))
        return QStringLiteral("image/png");
    if (extension == QLatin1String("gif"))
        return QStringLiteral("image/gif");
    if (extension == QLatin1String("webp"))
        return QStringLiteral("image/webp");
    if (extension == QLatin1String("heic"))
        return QStringLiteral("image/heic");
    return QStringLiteral("image/jpeg");
}

void MediaViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::color(this, OrloColor::mediaStage));
}

void MediaViewer::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        setCurrentIndex(currentIndex_ - 1);
        return;
    case Qt::Key_Right:
        setCurrentIndex(currentIndex_ + 1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void MediaViewer::wheelEvent(QWheelEvent* event)
{
    // A horizontal swipe (or shift and the wheel) turns the page.
    const int dx = event->angleDelta().x();
    if (dx == 0) {
        event->ignore();
        return;
    }
    wheelAccumulator_ += dx;
    if (wheelAccumulator_ <= -120) {
        wheelAccumulator_ = 0;
        setCurrentIndex(currentIndex_ + 1);
    } else if (wheelAccumulator_ >= 120) {
        wheelAccumulator_ = 0;
        setCurrentIndex(currentIndex_ - 1);
    }
    event->accept();
}

QCoro::Task<> MediaViewer::open(QWidget* context, QList<MediaAsset> assets, int startIndex)
{
    OverlayHost* host = OverlayHost::of(context);
    if (!host || assets.isEmpty())
        co_return;
    SelectablePageRoute route;
    route.fullscreenDialog = true;
    route.builder = [assets, startIndex] { return new MediaViewer(assets, startIndex); };
    QWidget* page = route.build();
    QWidget* holder = new FullWindowHolder(page);
    if (auto* viewer = page->findChild<MediaViewer*>()) {
        QPointer<QWidget> guard(holder);
        QObject::connect(viewer, &MediaViewer::closeRequested, holder, [guard] {
            if (guard)
                OverlayHost::close(guard);
        });
    }
    DialogOptions options;
    options.barrierDismissible = false;
    options.escapeDismissible = true;
    const auto closed = co_await host->showDialog(holder, options, 0, AppTheme::color(nullptr, OrloColor::mediaStage));
    Q_UNUSED(closed);
}
