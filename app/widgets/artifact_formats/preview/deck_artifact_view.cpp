#include "widgets/artifact_formats/preview/deck_artifact_view.h"

#include "services/artifact_panel/read_only_artifacts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/pressable_widget.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "toolkit/widgets/embedded_web_media.h"
#include "utils/exception_text.h"
#include "utils/url_helpers.h"
#include "widgets/artifact_formats/preview/preview_support.h"
#include "widgets/artifact_formats/preview/preview_web_area.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QVariant>
#include <QVBoxLayout>

namespace {

constexpr char16_t kDeckViewPreviousGlyph = 0xE06E;  // chevron-left
constexpr char16_t kDeckViewNextGlyph = 0xE06F;      // chevron-right
constexpr int kDeckViewButton = 32;
constexpr int kDeckViewIcon = 18;
constexpr int kDeckViewEdge = 8;

// One third of the view that steps the deck: a round button near its outer edge, shown faintly while enabled and
// more strongly while the pointer is over the zone; invisible and inert while disabled.
class DeckViewTapZone : public PressableWidget {
public:
    DeckViewTapZone(bool forward, std::function<void()> action, QWidget* parent)
        : PressableWidget(parent)
        , forward_(forward)
        , action_(std::move(action))
    {
        setObjectName(forward ? QStringLiteral("DeckNextZone") : QStringLiteral("DeckPreviousZone"));
        setAccessibleName(forward ? QStringLiteral("Next slide") : QStringLiteral("Previous slide"));
        setEnabledZone(true);
    }

    void setEnabledZone(bool enabled)
    {
        enabled_ = enabled;
        setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setFocusPolicy(enabled ? Qt::TabFocus : Qt::NoFocus);
        update();
    }
    bool isEnabledZone() const { return enabled_; }
    // The button's opacity now.
    qreal buttonOpacity() const { return enabled_ ? (isHovered() ? 0.9 : 0.45) : 0.0; }

protected:
    bool acceptsPress() const override { return enabled_; }
    void trigger() override
    {
        if (enabled_ && action_)
            action_();
    }
    void pointerStateChanged() override { update(); }
    QRectF focusRingRect() const override { return buttonRect(); }
    qreal focusRingRadius() const override { return kDeckViewButton / 2.0; }
    void paintEvent(QPaintEvent* event) override
    {
        const qreal opacity = buttonOpacity();
        if (opacity > 0) {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setOpacity(opacity);
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppTheme::color(this, OrloColor::mediaStage, int(0.35 * 255)));
            const QRectF button = buttonRect();
            painter.drawEllipse(button);
            AppIcons::paintGlyph(painter, button, QChar(forward_ ? kDeckViewNextGlyph : kDeckViewPreviousGlyph), kDeckViewIcon,
                                 AppTheme::color(this, OrloColor::inkOnMedia));
        }
        PressableWidget::paintEvent(event);
    }

private:
    QRectF buttonRect() const
    {
        const qreal x = forward_ ? width() - kDeckViewEdge - kDeckViewButton : kDeckViewEdge;
        return QRectF(x, (height() - kDeckViewButton) / 2.0, kDeckViewButton, kDeckViewButton);
    }

    bool forward_;
    std::function<void()> action_;
    bool enabled_ = true;
};

} // namespace

DeckArtifactView::DeckArtifactView(std::shared_ptr<DeckArtifact> deck, QWidget* parent)
    : QWidget(parent)
    , deck_(std::move(deck))
{
    setObjectName(QStringLiteral("DeckArtifactView"));
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    PreviewWebArea::Options options;
    options.autoplayMedia = true;
    options.startScripts = { chromeHidingScript(QString::fromLatin1(kChromeCss)) };
    area_ = new PreviewWebArea(options, QStringLiteral("Loading presentation…"), this);
    column->addWidget(area_);

    overlay_ = new QWidget;
    overlay_->setObjectName(QStringLiteral("DeckNavOverlay"));
    auto* row = new QHBoxLayout(overlay_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    previous_ = new DeckViewTapZone(false, [this] { navigate(false); }, overlay_);
    next_ = new DeckViewTapZone(true, [this] { navigate(true); }, overlay_);
    auto* middle = new QWidget(overlay_);
    middle->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(previous_, 1);
    row->addWidget(middle, 1);
    row->addWidget(next_, 1);
    area_->setOverlay(overlay_);

    connect(area_, &PreviewWebArea::loadStopped, this, [this] {
        loading_ = false;
        render();
        refreshSlideCounter();
    });
    connect(area_, &PreviewWebArea::mainFrameLoadError, this, [this](const QString& description) {
        qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPreview] deck failed to load: ") + description;
        loading_ = false;
        failed_ = true;
        render();
    });
    connect(area_, &PreviewWebArea::mainFrameHttpError, this, [this](int status) {
        if (isExpiredLinkStatus(status)) {
            handleExpiry();
            return;
        }
        qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPreview] deck answered HTTP %1").arg(status);
        loading_ = false;
        failed_ = true;
        render();
    });
    render();
}

QString DeckArtifactView::presentUrl(const QString& link)
{
    return link.contains(QLatin1Char('#')) ? link : link + QStringLiteral("#present");
}

QString DeckArtifactView::counterReadScript()
{
    return QStringLiteral("var el=document.querySelector('.slide-number-a');if(!el)return null;"
                          "var m=(el.textContent||'').match(/(\\d+)\\s*\\/\\s*(\\d+)/);return m?(m[1]+'/'+m[2]):null;");
}

QString DeckArtifactView::stepScript(bool forward)
{
    const QString key = forward ? QStringLiteral("ArrowRight") : QStringLiteral("ArrowLeft");
    const int code = forward ? 39 : 37;
    return QStringLiteral("(function(){document.dispatchEvent(new KeyboardEvent('keydown',{key:'%1',code:'%1',keyCode:%2,which:%2,"
                          "bubbles:true,cancelable:true}));%3})()")
        .arg(key)
        .arg(code)
        .arg(counterReadScript());
}

QString DeckArtifactView::currentUrl() const { return fresherLink_.value_or(deck_->downloadUrl()); }

bool DeckArtifactView::previousEnabled() const { return !slideNumber_ || *slideNumber_ > 1; }

bool DeckArtifactView::nextEnabled() const { return !slideNumber_ || !slideCount_ || *slideNumber_ < *slideCount_; }

void DeckArtifactView::render()
{
    overlay_->setVisible(!loading_ && !failed_ && !expired_);
    static_cast<DeckViewTapZone*>(previous_)->setEnabledZone(previousEnabled());
    static_cast<DeckViewTapZone*>(next_)->setEnabledZone(nextEnabled());
    area_->showState({ QStringLiteral("deck-") + currentUrl() + QLatin1Char('-') + QString::number(generation_), QUrl(presentUrl(currentUrl())),
                       loading_, failed_, expired_, QStringLiteral("Couldn't load this presentation. Try again.") },
                     [this] { retry(); });
    emit stateChanged();
}

void DeckArtifactView::navigate(bool forward)
{
    EmbeddedWebView* web = area_->webView();
    if (!web)
        return;
    QPointer<DeckArtifactView> self(this);
    web->runJavaScript(stepScript(forward), [self](const QVariant& result) {
        if (self)
            self->applyCounterResult(result);
    });
}

void DeckArtifactView::refreshSlideCounter()
{
    EmbeddedWebView* web = area_->webView();
    if (!web)
        return;
    QPointer<DeckArtifactView> self(this);
    web->runJavaScript(QStringLiteral("(function(){") + counterReadScript() + QStringLiteral("})()"), [self](const QVariant& result) {
        if (self)
            self->applyCounterResult(result);
    });
}

void DeckArtifactView::applyCounterResult(const QVariant& result)
{
    if (!result.isValid() || result.isNull())
        return;
    static const QRegularExpression shape(QStringLiteral("^(\\d+)/(\\d+)$"));
    const QRegularExpressionMatch match = shape.match(result.toString());
    if (!match.hasMatch())
        return;
    bool ok = false;
    const int number = match.captured(1).toInt(&ok);
    slideNumber_ = ok ? std::optional<int>(number) : std::nullopt;
    const int count = match.captured(2).toInt(&ok);
    slideCount_ = ok ? std::optional<int>(count) : std::nullopt;
    render();
}

void DeckArtifactView::handleExpiry()
{
    if (renewalTried_) {
        loading_ = false;
        expired_ = true;
        render();
        return;
    }
    renewalTried_ = true;
    QPointer<DeckArtifactView> self(this);
    const QString backendId = deck_->backendArtifactId();
    [[maybe_unused]] auto asking = [](QPointer<DeckArtifactView> view, QString id) -> QCoro::Task<> {
        const std::optional<QString> fresh = co_await previewFreshSignedUrl(id, "deck");
        if (!view)
            co_return;
        if (fresh) {
            view->fresherLink_ = *fresh;
            view->loading_ = true;
            ++view->generation_;
        } else {
            view->loading_ = false;
            view->expired_ = true;
        }
        view->render();
    }(self, backendId);
}

void DeckArtifactView::retry()
{
    loading_ = true;
    failed_ = false;
    expired_ = false;
    renewalTried_ = false;
    slideNumber_.reset();
    slideCount_.reset();
    ++generation_;
    render();
}

void DeckArtifactView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Right) {
        navigate(true);
        return;
    }
    if (event->key() == Qt::Key_Left) {
        navigate(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void DeckArtifactView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void DeckArtifactView::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

void openDeckEditor(QWidget* context, const std::shared_ptr<DeckArtifact>& deck)
{
    Router* router = context && deck ? Router::of(context) : nullptr;
    if (!router) {
        qCDebug(lcUi).noquote() << QStringLiteral("[ArtifactPreview] no router for the deck editor");
        return;
    }
    router->push(QStringLiteral("/documents/deck/") + url::pathSegment(deck->backendArtifactId()) + QStringLiteral("/editor"), std::any(deck));
}
