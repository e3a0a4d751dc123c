#include "theme/ui/environment/environment_fullscreen.h"

#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/page_transitions.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/media/live_camera_tile.h"
#include "toolkit/widgets/overlay_host.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace {

TextStyle environmentStageLabelStyle()
{
    return AppTheme::labelMedium().withSize(13).withWeight(600).withColor(AppTheme::color(nullptr, OrloColor::inkOnMedia));
}

} // namespace

// Holds the stage over the whole window inside the dialog layer and fades it with the route.
class EnvironmentStageHolder : public QWidget {
public:
    explicit EnvironmentStageHolder(QWidget* page)
        : page_(page)
        , fade_(new AnimatedValue(0, EnvironmentFullscreenStage::kFadeMs, QEasingCurve::Linear, this))
        , effect_(new QGraphicsOpacityEffect(this))
    {
        setObjectName(QStringLiteral("environmentStageHolder"));
        page_->setParent(this);
        effect_->setOpacity(0);
        setGraphicsEffect(effect_);
        QObject::connect(fade_, &AnimatedValue::changed, this, [this] { apply(); });
    }
    QSize sizeHint() const override { return QSize(1 << 15, 1 << 15); }
    AnimatedValue* fade() const { return fade_; }
    void apply()
    {
        const qreal value = fade_->value();
        if (value >= 1 && !fade_->isRunning()) {
            if (effect_) {
                setGraphicsEffect(nullptr); // deletes the effect: nothing to blend once fully shown
                effect_ = nullptr;
            }
            return;
        }
        if (!effect_) {
            effect_ = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effect_);
        }
        effect_->setOpacity(value);
    }

protected:
    void resizeEvent(QResizeEvent*) override { page_->setGeometry(rect()); }

private:
    QWidget* page_;
    AnimatedValue* fade_;
    QGraphicsOpacityEffect* effect_;
};

EnvironmentFullscreenStage::EnvironmentFullscreenStage(QString label, LiveCameraTile* tile, QWidget* parent)
    : QWidget(parent)
    , label_(std::move(label))
    , tile_(tile)
{
    setObjectName(QStringLiteral("environmentFullscreenStage"));
    setFocusPolicy(Qt::StrongFocus);
    if (tile_)
        tile_->setParent(this);
    ElegantIconButtonParams close;
    close.icon = AppIcons::kClose;
    close.tooltip = QStringLiteral("Exit full screen (Esc)");
    close.onPressed = [this] { requestClose(); };
    close.active = true;
    close.color = AppTheme::color(this, OrloColor::inkOnMedia);
    close.filled = false;
    close.size = 24;
    close_ = new ElegantIconButton(close, this);
    close_->setObjectName(QStringLiteral("environmentStageClose"));
}

void EnvironmentFullscreenStage::requestClose()
{
    if (closeRequested_)
        return;
    closeRequested_ = true;
    emit closeRequested();
}

void EnvironmentFullscreenStage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !hasFocus())
            setFocus(Qt::OtherFocusReason);
    });
}

void EnvironmentFullscreenStage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        requestClose();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void EnvironmentFullscreenStage::resizeEvent(QResizeEvent*)
{
    if (tile_) {
        // The tile is as large as its proportion allows inside the page, centred.
        const qreal ratio = tile_->params().aspectRatio;
        qreal width = this->width();
        qreal height = width / ratio;
        if (height > this->height()) {
            height = this->height();
            width = height * ratio;
        }
        tile_->setGeometry(qRound((this->width() - width) / 2), qRound((this->height() - height) / 2), qRound(width),
                           qRound(height));
    }
    const QSize closeSize = close_->sizeHint();
    close_->setGeometry(width() - 12 - closeSize.width(), 8, closeSize.width(), closeSize.height());
    close_->raise();
}

void EnvironmentFullscreenStage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::color(this, OrloColor::mediaStage));
}

// The label sits above the tile, so it is drawn by a layer of its own.
class EnvironmentStageLabel : public QWidget {
public:
    EnvironmentStageLabel(QString text, QWidget* parent)
        : QWidget(parent)
        , text_(std::move(text))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("environmentStageLabel"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(environmentStageLabelStyle().font());
        painter.setPen(AppTheme::color(this, OrloColor::inkOnMedia));
        painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignTop, text_);
    }

private:
    QString text_;
};

QCoro::Task<> openEnvironmentFullscreen(QWidget* context, QString label, LiveCameraTile* tile)
{
    OverlayHost* host = OverlayHost::of(context);
    if (!host) {
        delete tile;
        co_return;
    }
    QPointer<EnvironmentFullscreenStage> stage;
    SelectableOverlayRoute route;
    route.opaque = true;
    route.barrierColor = AppTheme::color(nullptr, OrloColor::mediaStage);
    route.transitionMs = EnvironmentFullscreenStage::kFadeMs;
    route.reverseTransitionMs = EnvironmentFullscreenStage::kFadeMs;
    route.builder = [&stage, label, tile] {
        auto* made = new EnvironmentFullscreenStage(label, tile);
        auto* caption = new EnvironmentStageLabel(label, made);
        const QFontMetrics metrics(environmentStageLabelStyle().font());
        caption->setGeometry(20, 16, metrics.horizontalAdvance(label) + 2, metrics.height());
        caption->raise();
        made->closeButton()->raise();
        stage = made;
        return made;
    };
    QWidget* page = route.build();
    auto* holder = new EnvironmentStageHolder(page);
    QPointer<EnvironmentStageHolder> guard(holder);
    if (stage) {
        QObject::connect(stage, &EnvironmentFullscreenStage::closeRequested, holder, [guard] {
            if (!guard)
                return;
            AnimatedValue* fade = guard->fade();
            QObject::connect(fade, &AnimatedValue::finished, guard, [guard] {
                if (guard)
                    OverlayHost::close(guard);
            });
            if (fade->value() <= 0)
                OverlayHost::close(guard);
            else
                fade->animateTo(0);
        });
    }
    holder->fade()->animateTo(1);
    DialogOptions options;
    options.barrierDismissible = false;
    options.escapeDismissible = false;
    const auto closed = co_await host->showDialog(holder, options, 0, QColor(Qt::transparent));
    Q_UNUSED(closed);
}
