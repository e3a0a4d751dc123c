#include "theme/ui/elegant/media/inline_image.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/page_transitions.h"
#include "theme/ui/elegant/dialogs/full_window_holder.h"
#include "theme/ui/elegant/text/highlighted_text.h"
#include "theme/ui/elegant/media/network_picture.h"
#include "theme/ui/elegant/media/pan_zoom_canvas.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/widgets/overlay_host.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kInlineFrameRadius = OrloRadius::kSm;

// The framed image: a 1-pixel hairline border, corners of radius 6, the picture clipped inside. Its
// size follows the requested box, the picture's proportions and the height cap. A button that opens the
// image (or runs the tap), named by the alternative text.
class InlineImageFrame : public PressableWidget {
public:
    InlineImageFrame(const InlineImageParams& params, NetworkPicture* picture, std::function<void()> action,
                     QWidget* parent = nullptr)
        : PressableWidget(parent)
        , width_(params.width)
        , height_(params.height)
        , maxHeight_(params.maxHeight)
        , picture_(picture)
        , action_(std::move(action))
    {
        picture_->setParent(this);
        picture_->setCornerRadius(kInlineFrameRadius - 1);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(params.alt.isEmpty() ? QStringLiteral("Open image") : params.alt);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        connect(picture_, &NetworkPicture::ready, this, [this] { updateGeometry(); });
    }

    QSize sizeHint() const override
    {
        const QSizeF natural = naturalSize();
        qreal w = width_.value_or(natural.width());
        if (!width_ && height_ && natural.height() > 0)
            w = *height_ * natural.width() / natural.height();
        const int inner = int(std::ceil(w));
        return QSize(inner + 2, heightForWidth(inner + 2));
    }

    bool hasHeightForWidth() const override { return true; }

    int heightForWidth(int outer) const override
    {
        const qreal inner = std::max(0, outer - 2);
        const QSizeF natural = naturalSize();
        qreal h = 0;
        if (height_)
            h = *height_;
        else if (natural.width() > 0)
            h = inner * natural.height() / natural.width();
        if (maxHeight_)
            h = std::min(h, *maxHeight_);
        return int(std::ceil(h)) + 2;
    }

protected:
    void trigger() override
    {
        const auto action = action_;
        action();
    }
    qreal focusRingRadius() const override { return kInlineFrameRadius; }
    void resizeEvent(QResizeEvent*) override { picture_->setGeometry(rect().adjusted(1, 1, -1, -1)); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(AppTheme::bdrHairline(this), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, kInlineFrameRadius, kInlineFrameRadius);
    }

private:
    QSizeF naturalSize() const
    {
        const QImage& image = picture_->image();
        if (image.isNull())
            return {};
        return QSizeF(image.size()) / image.devicePixelRatio();
    }

    std::optional<qreal> width_;
    std::optional<qreal> height_;
    std::optional<qreal> maxHeight_;
    NetworkPicture* picture_;
    std::function<void()> action_;
};

} // namespace

// ---------------------------------------------------------------------------------------------------------
InlineImageFailureCard::InlineImageFailureCard(QString label, QString description, QWidget* parent)
    : QWidget(parent)
    , label_(std::move(label))
    , description_(std::move(description))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg);
    layout->setSpacing(0);
    auto* glyph = new QWidget;
    glyph->setFixedSize(26, 26);
    glyph->setObjectName(QStringLiteral("inlineImageFailureGlyph"));
    layout->addWidget(glyph, 0, Qt::AlignHCenter);
    if (!description_.isEmpty()) {
        layout->addSpacing(OrloSpacing::kSm);
        auto* text = new ThemedLabel(description_, [](const QWidget*) { return AppTheme::caption(); },
            [](const QWidget* context) { return AppTheme::txtSecondary(context); });
        text->setObjectName(QStringLiteral("inlineImageFailureDescription"));
        text->setAlignment(Qt::AlignHCenter);
        text->setWordWrap(true);
        layout->addWidget(text);
    }
    layout->addSpacing(OrloSpacing::kXs);
    auto* line = new HighlightedText(HighlightedTextParams { label_, {}, AppTheme::caption(),
        [](const QWidget* context) { return AppTheme::txtTertiary(context); }, 1 });
    line->setObjectName(QStringLiteral("inlineImageFailureLabel"));
    line->setToolTip(label_);
    auto* lineRow = new QHBoxLayout;
    lineRow->addStretch();
    lineRow->addWidget(line, 0);
    lineRow->addStretch();
    line->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    layout->addLayout(lineRow);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void InlineImageFailureCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(AppTheme::bdrHairline(this), 1));
    painter.setBrush(AppTheme::bgSecondary(this));
    painter.drawRoundedRect(box, OrloRadius::kSm, OrloRadius::kSm);
    if (auto* glyph = findChild<QWidget*>(QStringLiteral("inlineImageFailureGlyph")))
        AppIcons::paintGlyph(painter, QRectF(glyph->geometry()), QChar(kGlyph), 26, AppTheme::txtTertiary(this));
}

// ---------------------------------------------------------------------------------------------------------
bool InlineImage::isWebAddress(const QString& src)
{
    return src.startsWith(QLatin1String("http://")) || src.startsWith(QLatin1String("https://"));
}

Qt::Alignment InlineImage::columnAlignment(const InlineImageParams& params)
{
    if (params.maxHeight)
        return Qt::AlignLeft;
    if (params.width || params.height)
        return Qt::AlignHCenter;
    return {};
}

InlineImage::InlineImage(InlineImageParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!isWebAddress(params_.src)) {
        failureCard_ = new InlineImageFailureCard(params_.failureLabel.value_or(params_.src), params_.alt);
        layout->addWidget(failureCard_);
        return;
    }
    picture_ = new NetworkPicture(params_.src, NetworkPictureFit::contain, NetworkPictureBackdrop::light, true);
    auto* frame = new InlineImageFrame(params_, picture_, [this] { activate(); });
    frame_ = frame;
    layout->addWidget(frame_, 0, columnAlignment(params_));
    connect(picture_, &NetworkPicture::failed, this, &InlineImage::showFailure);
    picture_->setAttribute(Qt::WA_TransparentForMouseEvents);

    if (!params_.alt.isEmpty()) {
        layout->addSpacing(kCaptionGap);
        if (params_.maxHeight) {
            caption_ = new HighlightedText(HighlightedTextParams { params_.alt, {}, AppTheme::caption(),
                [](const QWidget* context) { return AppTheme::txtTertiary(context); }, kCompactCaptionLines });
            layout->addWidget(caption_);
        } else {
            auto* label = new ThemedLabel(params_.alt, [](const QWidget*) { return AppTheme::caption(); },
                [](const QWidget* context) { return AppTheme::txtTertiary(context); });
            label->setAlignment(Qt::AlignHCenter);
            label->setWordWrap(true);
            caption_ = label;
            layout->addWidget(caption_);
        }
        caption_->setObjectName(QStringLiteral("inlineImageCaption"));
    }
    if (picture_->state() == NetworkPictureState::failed)
        showFailure();
}

void InlineImage::showFailure()
{
    if (failureCard_)
        return;
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    failureCard_ = new InlineImageFailureCard(params_.failureLabel.value_or(params_.src), params_.alt);
    if (frame_) {
        const int at = layout->indexOf(frame_);
        layout->insertWidget(at, failureCard_);
        frame_->hide();
        frame_->deleteLater();
        frame_ = nullptr;
        picture_ = nullptr;
    }
    if (params_.onError) {
        auto onError = params_.onError;
        FrameScheduler::afterFrame(this, [onError] { onError(); });
    }
}

void InlineImage::activate()
{
    if (params_.onTap) {
        const auto tap = params_.onTap;
        tap();
        return;
    }
    openViewer(this, params_.src);
}

QCoro::Task<> InlineImage::openViewer(QWidget* context, QString src)
{
    OverlayHost* host = OverlayHost::of(context);
    if (!host)
        co_return;
    SelectableOverlayRoute route;
    route.opaque = false;
    route.builder = [src] { return new InlineImageViewer(src); };
    QWidget* page = route.build();
    QWidget* holder = new FullWindowHolder(page);
    auto* viewer = page->findChild<InlineImageViewer*>();
    if (viewer) {
        QPointer<QWidget> guard(holder);
        QObject::connect(viewer, &InlineImageViewer::closeRequested, holder, [guard] {
            if (guard)
                OverlayHost::close(guard);
        });
    }
    DialogOptions options;
    options.barrierDismissible = false;
    options.escapeDismissible = true;
    const auto closed = co_await host->showDialog(holder, options, 0, QColor(Qt::transparent));
    Q_UNUSED(closed);
}

// ---------------------------------------------------------------------------------------------------------
InlineViewerCloseButton::InlineViewerCloseButton(std::function<void()> onPressed, QWidget* parent)
    : PressableWidget(parent)
    , onPressed_(std::move(onPressed))
{
    setFixedSize(36, 36);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Close"));
    setAccessibleName(QStringLiteral("Close"));
    setProperty("selectionExcluded", true);
}

void InlineViewerCloseButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    painter.fillPath(circle, ColorMath::withAlpha(AppTheme::color(this, OrloColor::inkOnMedia), 0.12));
    if (isPressed() || isHovered()) {
        painter.setClipPath(circle);
        painter.fillPath(circle, ColorMath::withAlpha(AppTheme::color(this, OrloColor::inkOnMedia), isPressed() ? 0.12 : 0.06));
    }
    AppIcons::paintGlyph(painter, QRectF(rect()), QChar(AppIcons::kClose), 20, AppTheme::color(this, OrloColor::inkOnMedia));
}

void InlineViewerCloseButton::trigger()
{
    if (onPressed_)
        onPressed_();
}

// ---------------------------------------------------------------------------------------------------------
InlineImageViewer::InlineImageViewer(QString src, QWidget* parent)
    : QWidget(parent)
{
    picture_ = new NetworkPicture(src, NetworkPictureFit::contain, NetworkPictureBackdrop::dark, false);
    canvas_ = new PanZoomCanvas(picture_, 0.8, 2.5, this);
    closeButton_ = new InlineViewerCloseButton([this] { emit closeRequested(); }, this);
    connect(canvas_, &PanZoomCanvas::tapped, this, &InlineImageViewer::closeRequested);
    setFocusPolicy(Qt::StrongFocus);
}

QSize InlineImageViewer::sizeHint() const { return QSize(1 << 15, 1 << 15); }

void InlineImageViewer::resizeEvent(QResizeEvent*)
{
    canvas_->setGeometry(rect());
    closeButton_->move(width() - 16 - closeButton_->width(), 16);
    closeButton_->raise();
}

void InlineImageViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ColorMath::withAlpha(AppTheme::color(this, OrloColor::mediaStage), 0.85));
}

void InlineImageViewer::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit closeRequested();
}
