#include "widgets/artifact_formats/preview/preview_web_area.h"

#include "theme/app_theme.h"
#include "toolkit/log_categories.h"
#include "toolkit/widgets/embedded_web_media.h"
#include "widgets/artifact_formats/preview/preview_support.h"

#include <QDebug>
#include <QPainter>
#include <QTimer>

PreviewWebArea::PreviewWebArea(Options options, QString loadingText, QWidget* parent)
    : QWidget(parent)
    , options_(std::move(options))
    , loadingText_(std::move(loadingText))
{
    setObjectName(QStringLiteral("PreviewWebArea"));
    loading_ = new PreviewLoadingView(loadingText_, this);
    loading_->hide();
}

void PreviewWebArea::showWeb(const QString& key, const QUrl& url)
{
    if (web_ && key == key_)
        return;
    dropWeb();
    key_ = key;
    const int generation = ++generation_;
    EmbeddedWebSettings settings;
    settings.transparentBackground = true;
    settings.autoplayMedia = options_.autoplayMedia;
    settings.showPdf = options_.showPdf;
    EmbeddedWebView* view = PreviewWebSurface::create(settings, this);
    if (!view) {
        QPointer<PreviewWebArea> self(this);
        QTimer::singleShot(0, this, [self, generation] {
            if (self && self->generation_ == generation)
                emit self->mainFrameLoadError(QStringLiteral("The web view isn't available in this build."));
        });
        return;
    }
    web_ = view;
    view->setObjectName(QStringLiteral("PreviewWebView"));
    for (const QString& script : options_.startScripts)
        view->addDocumentStartScript(script);
    connect(view, &EmbeddedWebView::loadStopped, this, &PreviewWebArea::loadStopped);
    connect(view, &EmbeddedWebView::frameLoadError, this, [this](const QString& description, bool mainFrame) {
        if (!mainFrame) {
            qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPreview] a part of the page failed: ") + description;
            return;
        }
        emit mainFrameLoadError(description);
    });
    connect(view, &EmbeddedWebView::frameHttpError, this, [this](int status, bool mainFrame) {
        if (!mainFrame)
            return;
        emit mainFrameHttpError(status);
    });
    view->show();
    place();
    emit webCreated(view);
    view->load(url);
}

void PreviewWebArea::dropWeb()
{
    key_.clear();
    ++generation_;
    if (web_) {
        EmbeddedWebView* old = web_;
        web_ = nullptr;
        disconnect(old, nullptr, this, nullptr);
        old->hide();
        old->deleteLater();
    }
}

void PreviewWebArea::setLoading(bool loading)
{
    loading_->setVisible(loading);
    place();
}

EmbeddedWebView* PreviewWebArea::webView() const { return web_.data(); }

bool PreviewWebArea::isLoadingShown() const { return !loading_->isHidden(); }

void PreviewWebArea::setMessage(const std::optional<QString>& text, std::function<void()> retry)
{
    if (message_ && text && message_->text() == *text)
        return;
    if (message_) {
        message_->hide();
        message_->deleteLater();
        message_ = nullptr;
    }
    if (text) {
        message_ = new PreviewMessageView(*text, std::move(retry), this);
        message_->show();
    }
    place();
}

void PreviewWebArea::showState(const State& state, std::function<void()> retry)
{
    if (!state.failed && !state.expired)
        showWeb(state.key, state.url);
    else
        dropWeb();
    setLoading(state.loading && !state.failed && !state.expired);
    if (state.expired)
        setMessage(QStringLiteral("This preview timed out. Refresh to reload it."), std::move(retry));
    else if (state.failed)
        setMessage(state.failedText, std::move(retry));
    else
        setMessage(std::nullopt);
}

std::optional<QString> PreviewWebArea::messageShown() const
{
    if (!message_)
        return std::nullopt;
    return message_->text();
}

void PreviewWebArea::setOverlay(QWidget* overlay)
{
    overlay_ = overlay;
    if (overlay)
        overlay->setParent(this);
    place();
}

void PreviewWebArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void PreviewWebArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::documentCanvas(this));
}

void PreviewWebArea::place()
{
    // Bottom to top: the web view, the preview's overlay, the loading line, the message.
    for (QWidget* layer : { static_cast<QWidget*>(web_.data()), overlay_.data(), static_cast<QWidget*>(loading_),
                            static_cast<QWidget*>(message_.data()) }) {
        if (!layer)
            continue;
        layer->setGeometry(rect());
        layer->raise();
    }
}
