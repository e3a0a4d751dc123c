#include "widgets/home_v2/stream_poster.h"

#include "platform/url_launcher.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/lists/list_controls.h"
#include "theme/ui/elegant/text/highlighted_text.h"
#include "toolkit/image_loader.h"
#include "toolkit/log_categories.h"
#include "utils/widget_visual_layout.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

namespace {

TextStyle chipStyle() { return AppTheme::plainText(13, 600); }

} // namespace

// ---- placeholder

StreamPlaceholder::StreamPlaceholder(QColor accent, QWidget* parent)
    : QWidget(parent)
    , accent_(std::move(accent))
{
}

void StreamPlaceholder::paint(QPainter& painter, const QRectF& box, const QColor& accent)
{
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    QColor from = accent;
    from.setAlphaF(0.25f);
    QColor to = accent;
    to.setAlphaF(0.1f);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(box, gradient);
    AppIcons::paintGlyph(painter, QRectF(box.center() - QPointF(24, 24), QSizeF(48, 48)), QChar(0xE1A5), 48, QColor(255, 255, 255, 153));
}

void StreamPlaceholder::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p, QRectF(rect()), accent_);
}

// ---- chip

StreamOverlayChip::StreamOverlayChip(HomeWidgetStreamOverlayMetric metric, QWidget* parent)
    : QWidget(parent)
    , metric_(std::move(metric))
{
    setObjectName(QStringLiteral("streamChip"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(text());
}

QString StreamOverlayChip::text() const
{
    return metric_.label + QStringLiteral(": ") + metric_.value;
}

QColor StreamOverlayChip::borderColor() const
{
    QColor color = metric_.tone == PreviewTone::warning ? QColor(0xFFF2C14E)
                 : metric_.tone == PreviewTone::critical ? QColor(0xFFFF5A5A)
                                                         : QColor(Qt::white);
    color.setAlphaF(0.45f);
    return color;
}

QSize StreamOverlayChip::sizeHint() const
{
    const QFontMetricsF metrics(chipStyle().font());
    return { int(std::ceil(metrics.horizontalAdvance(text()) + 16)), int(std::ceil(metrics.height() + 8)) };
}

void StreamOverlayChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(borderColor(), 0.5));
    p.setBrush(QColor(0, 0, 0, 140));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 4, 4);
    p.setFont(chipStyle().font());
    p.setPen(Qt::white);
    p.drawText(QRectF(rect()).adjusted(8, 4, -8, -4), Qt::AlignCenter, text());
}

// ---- poster face

StreamPosterFace::StreamPosterFace(QColor accent, std::function<void()> onOpen, QWidget* parent)
    : PressableWidget(parent)
    , accent_(std::move(accent))
    , onOpen_(std::move(onOpen))
{
    setObjectName(QStringLiteral("streamPoster"));
    setAccessibleName(QStringLiteral("Play stream"));
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void StreamPosterFace::setImage(const QImage& image)
{
    image_ = image;
    update();
}

int StreamPosterFace::heightForWidth(int width) const
{
    return int(std::round(width * 9.0 / 16.0));
}

QSize StreamPosterFace::sizeHint() const
{
    return { 320, heightForWidth(320) };
}

void StreamPosterFace::trigger()
{
    if (onOpen_)
        onOpen_();
}

void StreamPosterFace::resizeEvent(QResizeEvent* event)
{
    PressableWidget::resizeEvent(event);
    placeChips();
}

void StreamPosterFace::placeChips()
{
    if (!chips_)
        return;
    const int w = std::max(0, width() - 24);
    const int h = chips_->layout() ? chips_->layout()->heightForWidth(w) : 0;
    chips_->setGeometry(12, height() - 12 - h, w, h);
}

void StreamPosterFace::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect());
    QPainterPath clip;
    clip.addRoundedRect(box, 6, 6);
    p.save();
    p.setClipPath(clip);
    if (image_.isNull()) {
        StreamPlaceholder::paint(p, box, accent_);
    } else {
        // Cover: scale to fill, centre, crop.
        const QSizeF scaled = QSizeF(image_.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
        p.drawImage(target, image_);
    }
    QLinearGradient shade(box.topLeft(), box.bottomLeft());
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 140));
    p.fillRect(box, shade);
    if (isHovered() || isPressed())
        p.fillRect(box, QColor(255, 255, 255, isPressed() ? 20 : 12));
    p.restore();
    const QRectF button(box.center() - QPointF(24, 24), QSizeF(48, 48));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 217));
    p.drawEllipse(button);
    AppIcons::paintGlyph(p, button, QChar(0xE13C), 32, accent_);
}

// ---- poster

StreamPoster::StreamPoster(HomeWidgetPreviewVisual visual, QColor accent, QWidget* parent)
    : QWidget(parent)
    , visual_(std::move(visual))
{
    setObjectName(QStringLiteral("streamVisual"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    poster_ = new StreamPosterFace(accent, [this] { open(); });
    if (!visual_.overlayMetrics.isEmpty()) {
        poster_->chips_ = new QWidget(poster_);
        poster_->chips_->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* wrap = new ElegantWrapLayout(poster_->chips_, 12, 4);
        wrap->setCentredLines(false);
        wrap->setContentsMargins(0, 0, 0, 0);
        for (const HomeWidgetStreamOverlayMetric& metric : std::as_const(visual_.overlayMetrics)) {
            auto* chip = new StreamOverlayChip(metric);
            chips_.append(chip);
            wrap->addWidget(chip);
        }
    }
    column->addWidget(poster_);
    if (visual_.posterUrl && !visual_.posterUrl->isEmpty()) {
        const QUrl url(*visual_.posterUrl);
        if (const auto cached = ImageLoader::instance().cached(url)) {
            poster_->setImage(*cached);
        } else {
            QPointer<StreamPosterFace> face = poster_;
            ImageLoader::instance().load(url, poster_, [face](const ImageLoadResult& result) {
                // A picture that fails to load leaves the placeholder; the poster stays tappable.
                if (face && result.ok())
                    face->setImage(result.image);
            });
        }
    }
    if (visual_.caption && !visual_.caption->isEmpty()) {
        column->addSpacing(8);
        HighlightedTextParams params;
        params.text = *visual_.caption;
        params.style = AppTheme::plainText(14, 400, 1.4);
        params.color = [](const QWidget* c) { return AppTheme::txtSecondary(c); };
        caption_ = new HighlightedText(params);
        caption_->setObjectName(QStringLiteral("streamCaption"));
        column->addWidget(caption_);
    }
}

bool StreamPoster::open()
{
    const std::optional<QUrl> target = streamOpenTarget(visual_.embedUrl);
    if (!target) {
        if (visual_.embedUrl && !visual_.embedUrl->trimmed().isEmpty())
            qCInfo(lcDashboard) << "Stream address not opened: not a web address";
        return false;
    }
    try {
        UrlLauncher::open(*target);
    } catch (const std::exception& error) {
        qCWarning(lcDashboard) << "Opening the stream failed:" << error.what();
    }
    return true;
}
