#include "widgets/pending_action/outcome_media_strip.h"

#include "platform/url_launcher.h"
#include "shell/artifact_panel_calls.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/lists/list_controls.h"
#include "toolkit/image_loader.h"
#include "toolkit/log_categories.h"
#include "utils/pending_action_status.h"

#include <QCoroTask>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

constexpr qreal kOutcomeMediaRadius = 12;

std::optional<QUrl> outcomeMediaHttps(const QString& text)
{
    const std::optional<QUrl> url = parseWebAddress(text);
    if (!url || url->scheme() != QLatin1String("https") || url->host().isEmpty())
        return std::nullopt;
    return url;
}

QCoro::Task<> outcomeMediaOpenInPanel(OutcomeMedia medium)
{
    // Hold the callee while it runs: the panel may put other functions in place meanwhile.
    const auto openFromUrl = ArtifactPanelCalls::instance().openFromUrl;
    try {
        co_await openFromUrl(medium.url, medium.alt.value_or(QString()),
                             medium.kind == QLatin1String("video") ? QStringLiteral("video") : QStringLiteral("image"),
                             medium.artifactId, std::nullopt);
    } catch (...) {
        qCWarning(lcUi).noquote() << QStringLiteral("[OutcomeMediaStrip] the artifact panel could not open ") + medium.url;
    }
}

} // namespace

// The picture's bytes come through the application's fetcher (the service's credentials only to its own
// hosts, no error toast); any failure leaves the placeholder.
QCoro::Task<> OutcomeMediaTile::outcomeMediaFetch(QPointer<OutcomeMediaTile> self, QUrl address)
{
    QImage image;
    try {
        image = ImageLoader::decode(co_await ImageLoader::fetchBytes(address), ImageLoader::isSvg(address.toString()));
    } catch (...) {
        qCDebug(lcUi).noquote() << QStringLiteral("[OutcomeMediaStrip] no picture at ") + address.toString(QUrl::RemoveQuery);
    }
    if (!self)
        co_return;
    self->picture_ = image;
    self->failed_ = image.isNull();
    self->update();
}

OutcomeMediaStrip::OutcomeMediaStrip(const QList<OutcomeMedia>& media, int indent, QWidget* parent)
    : QWidget(parent)
    , media_(media.mid(0, kMaxTiles))
{
    setObjectName(QStringLiteral("outcomeMediaStrip"));
    auto* layout = new ElegantWrapLayout(this, 12, 12);
    layout->setCentredLines(false);
    setContentsMargins(indent, 0, 0, 0);
    for (int i = 0; i < media_.size(); ++i) {
        const OutcomeMedia& medium = media_[i];
        const bool video = medium.kind == QLatin1String("video");
        const QString name = medium.alt.value_or(video ? QStringLiteral("Open the film") : QStringLiteral("Open the picture"));
        QPointer<OutcomeMediaStrip> self(this);
        layout->addWidget(new OutcomeMediaTile(video, name, medium.url, [self, i] {
            if (self)
                self->open(i);
        }));
    }
}

int OutcomeMediaStrip::tileCount() const
{
    return int(media_.size());
}

void OutcomeMediaStrip::open(int index)
{
    if (index < 0 || index >= media_.size())
        return;
    const OutcomeMedia medium = media_[index];
    const std::optional<QUrl> url = outcomeMediaHttps(medium.url);
    if (!url)
        return;
    if (medium.artifactId && ArtifactPanelCalls::instance().openFromUrl) {
        QCoro::connect(outcomeMediaOpenInPanel(medium), this, [] {});
        return;
    }
    UrlLauncher::open(*url);
}

OutcomeMediaTile::OutcomeMediaTile(bool video, const QString& accessibleName, const QString& url, std::function<void()> onOpen, QWidget* parent)
    : PressableWidget(parent)
    , video_(video)
    , onOpen_(std::move(onOpen))
{
    setObjectName(QStringLiteral("outcomeMediaTile"));
    setFixedSize(OutcomeMediaStrip::kTileWidth, OutcomeMediaStrip::kTileHeight);
    setAccessibleName(accessibleName);
    setCursor(Qt::PointingHandCursor);
    if (video)
        return;
    const std::optional<QUrl> address = outcomeMediaHttps(url);
    if (!address) {
        failed_ = true;
        return;
    }
    QCoro::connect(outcomeMediaFetch(this, *address), this, [] {});
}

QSize OutcomeMediaTile::sizeHint() const
{
    return { OutcomeMediaStrip::kTileWidth, OutcomeMediaStrip::kTileHeight };
}

void OutcomeMediaTile::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kOutcomeMediaRadius, kOutcomeMediaRadius);
    painter.setClipPath(shape);
    const QRectF box(rect());
    if (video_) {
        QColor fill = AppTheme::txtPrimary(this);
        fill.setAlphaF(AppTheme::isDark(this) ? 0.14 : 0.12);
        painter.fillRect(box, fill);
        AppIcons::paintGlyph(painter, box, AppIcons::forActionIconKey(QStringLiteral("play")), 32, AppTheme::txtSecondary(this));
    } else if (!picture_.isNull()) {
        const QSizeF scaled = QSizeF(picture_.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2, scaled.width(), scaled.height());
        painter.drawImage(target, picture_);
    } else {
        painter.fillRect(box, AppTheme::inkHairline(this));
        AppIcons::paintGlyph(painter, box, AppIcons::forActionIconKey(QStringLiteral("poster")), 32, AppTheme::txtSecondary(this));
    }
    if (isHovered() || isPressed())
        paintPressWash(painter, kOutcomeMediaRadius);
    painter.setClipping(false);
    PressableWidget::paintEvent(event);
}

void OutcomeMediaTile::trigger()
{
    if (onOpen_)
        onOpen_();
}
