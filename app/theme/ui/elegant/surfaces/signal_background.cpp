#include "theme/ui/elegant/surfaces/signal_background.h"

#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "toolkit/log_categories.h"

#include <QDebug>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

struct SignalTileStore {
    QHash<int, SignalTileJob*> tiles;
    QHash<int, QImage> ready;
    QString assetResource = assetResourcePath(QString::fromLatin1(SignalBackground::kAssetPath));
    int rasterisations = 0;
};

SignalTileStore& signalTileStore()
{
    static SignalTileStore* store = new SignalTileStore;
    return *store;
}

// Draws the vector asset scaled by `scale` into a square of 600 × scale pixels.
QImage signalRasterise(const QString& resource, qreal scale, QString* error)
{
    QSvgRenderer renderer(resource);
    if (!renderer.isValid()) {
        *error = QStringLiteral("cannot decode %1").arg(resource);
        return {};
    }
    const int side = int(std::lround(SignalBackground::kTileLogicalSide * scale));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        *error = QStringLiteral("cannot allocate a %1 px tile").arg(side);
        return {};
    }
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    const QSizeF natural = renderer.defaultSize().isEmpty() ? QSizeF(SignalBackground::kTileLogicalSide, SignalBackground::kTileLogicalSide)
                                                            : QSizeF(renderer.defaultSize());
    renderer.render(&painter, QRectF(QPointF(0, 0), natural));
    return image;
}

} // namespace

void SignalTileJob::finish(QImage image, QString error)
{
    done_ = true;
    image_ = std::move(image);
    error_ = std::move(error);
    emit finished();
}

SignalBackground::SignalBackground(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , child_(child)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
    setScale(scaleOf(devicePixelRatioF()));
    connect(&ActiveTheme::instance(), &ActiveTheme::changed, this, qOverload<>(&QWidget::update));
}

qreal SignalBackground::scaleOf(qreal devicePixelRatio)
{
    if (!std::isfinite(devicePixelRatio))
        return 1.0;
    return std::clamp(devicePixelRatio, 1.0, 2.0);
}

int SignalBackground::tileKey(qreal scale) { return int(std::lround(scale * 10)); }

qreal SignalBackground::opacityFor(bool dark) { return dark ? 0.011 : 0.015; }

SignalTileJob* SignalBackground::tileFor(qreal scale)
{
    SignalTileStore& store = signalTileStore();
    const int key = tileKey(scale);
    if (SignalTileJob* job = store.tiles.value(key))
        return job;
    auto* job = new SignalTileJob;
    store.tiles.insert(key, job);
    ++store.rasterisations;
    const QString resource = store.assetResource;
    QTimer::singleShot(0, job, [job, key, scale, resource] {
        QString error;
        QImage image = signalRasterise(resource, scale, &error);
        if (!image.isNull() && signalTileStore().tiles.value(key) == job)
            signalTileStore().ready.insert(key, image);
        job->finish(std::move(image), error);
    });
    return job;
}

std::optional<QImage> SignalBackground::readyTile(qreal scale)
{
    const auto found = signalTileStore().ready.constFind(tileKey(scale));
    if (found == signalTileStore().ready.constEnd())
        return std::nullopt;
    return *found;
}

int SignalBackground::rasterisationCount() { return signalTileStore().rasterisations; }

void SignalBackground::resetTilesForTesting(const QString& assetResource)
{
    SignalTileStore& store = signalTileStore();
    // Pending jobs stay alive (backgrounds may still listen); they are only forgotten.
    store.tiles.clear();
    store.ready.clear();
    store.assetResource = assetResource;
}

QColor SignalBackground::ground() const { return AppTheme::bg(this); }

QColor SignalBackground::ink() const
{
    return ColorMath::withAlpha(AppTheme::txtPrimary(this), opacityFor(AppTheme::isDark(this)));
}

QPoint SignalBackground::screenOrigin() const
{
    const QWidget* top = window();
    return top == this ? QPoint(0, 0) : -mapTo(top, QPoint(0, 0));
}

void SignalBackground::setScale(qreal scale)
{
    if (qFuzzyCompare(scale, scale_))
        return;
    scale_ = scale;
    tile_ = readyTile(scale).value_or(QImage());
    loading_ = false;
    tinted_ = QImage();
    update();
}

void SignalBackground::startLoading()
{
    if (loading_)
        return;
    loading_ = true;
    const qreal wanted = scale_;
    SignalTileJob* job = tileFor(wanted);
    QPointer<SignalBackground> self(this);
    auto arrive = [self, job, wanted] {
        if (!self)
            return;
        if (job->failed()) {
            qCDebug(lcUi).noquote() << "[SignalBackground] tile unavailable: " + job->error();
            return; // loading stays set: no retry until the scale changes
        }
        self->loading_ = false;
        if (!qFuzzyCompare(self->scale_, wanted))
            return;
        self->tile_ = job->image();
        self->tinted_ = QImage();
        emit self->tileReady();
        self->update();
    };
    if (job->isDone())
        QTimer::singleShot(0, this, arrive);
    else
        connect(job, &SignalTileJob::finished, this, arrive, Qt::SingleShotConnection);
}

const QImage& SignalBackground::tintedTile()
{
    const QColor wanted = ink();
    if (tinted_.isNull() || tintedInk_ != wanted) {
        // Keep the tile's coverage, replace its colour by the ink (source-in).
        tinted_ = tile_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&tinted_);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(tinted_.rect(), wanted);
        painter.end();
        tinted_.setDevicePixelRatio(scale_);
        tintedInk_ = wanted;
    }
    return tinted_;
}

void SignalBackground::paintEvent(QPaintEvent*)
{
    setScale(scaleOf(devicePixelRatioF()));
    QPainter painter(this);
    painter.fillRect(rect(), ground());
    if (tile_.isNull()) {
        startLoading();
        return;
    }
    QBrush pattern(tintedTile());
    painter.setBrushOrigin(screenOrigin());
    painter.fillRect(rect(), pattern);
}
