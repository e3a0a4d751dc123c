#include "widgets/artifact_formats/preview/preview_support.h"

#include "platform/url_launcher.h"
#include "services/artifact_panel/artifact_io.h"
#include "services/artifact_panel/artifact_io_errors.h"
#include "services/artifact_panel/artifact_panel_controller.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/log_categories.h"
#include "toolkit/widgets/embedded_web_media.h"
#include "utils/exception_text.h"
#include "utils/friendly_error.h"
#include "utils/outside_address.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr char16_t kPreviewRetryGlyph = 0xE145;   // refresh-cw
constexpr char16_t kPreviewAlertGlyph = 0xE193;   // alert-triangle

QCoro::Task<std::optional<QString>> previewSupportRefresh(std::optional<QString> backendId, std::optional<QString> refreshUrl)
{
    if (refreshUrl && !refreshUrl->isEmpty()) {
        const std::optional<QString> fresh = co_await ArtifactIO::refreshVendorLink(*refreshUrl);
        co_return fresh;
    }
    ArtifactPanelController* controller = ArtifactPanelController::live();
    if (!controller || !backendId || backendId->isEmpty())
        co_return std::nullopt;
    const std::optional<QString> fresh = co_await controller->refreshSignedUrl(*backendId);
    co_return fresh;
}

QCoro::Task<std::optional<QString>> previewSupportRefreshSigned(QString backendId)
{
    ArtifactPanelController* controller = ArtifactPanelController::live();
    if (!controller || backendId.isEmpty())
        co_return std::nullopt;
    const std::optional<QString> fresh = co_await controller->refreshSignedUrl(backendId);
    co_return fresh;
}

bool previewSupportOpenExternally(const QUrl& address)
{
    // Server addresses leave the application only as web addresses.
    const bool web = isSafeOutsideAddress(address, [](const QString& scheme) { return scheme == QLatin1String("http"); });
    if (!web) {
        qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPreview] not opening a non-web address: ") + address.scheme();
        return false;
    }
    return UrlLauncher::open(address);
}

PreviewLinkHooks previewSupportDefaults()
{
    PreviewLinkHooks hooks;
    hooks.refreshArtifactUrl = &previewSupportRefresh;
    hooks.refreshSignedUrl = &previewSupportRefreshSigned;
    hooks.openExternally = &previewSupportOpenExternally;
    return hooks;
}

} // namespace

namespace PreviewWebSurface {

Factory& factory()
{
    static Factory installed;
    return installed;
}

EmbeddedWebView* create(const EmbeddedWebSettings& settings, QWidget* parent)
{
    if (factory())
        return factory()(settings, parent);
    EmbeddedWebMediaFactory* library = EmbeddedWebMedia::factory();
    if (!library) {
        qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPreview] no web view: ") + EmbeddedWebMedia::errorString();
        return nullptr;
    }
    return library->createWebView(settings, parent);
}

} // namespace PreviewWebSurface

PreviewLinkHooks& PreviewLinkHooks::instance()
{
    static PreviewLinkHooks hooks = previewSupportDefaults();
    return hooks;
}

void PreviewLinkHooks::reset() { instance() = previewSupportDefaults(); }

// ---------------------------------------------------------------------------------------------------------------
// PreviewGlyph

PreviewGlyph::PreviewGlyph(char16_t glyph, int size, std::function<QColor(const QWidget*)> color, QWidget* parent)
    : QWidget(parent)
    , glyph_(glyph)
    , size_(size)
    , color_(std::move(color))
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PreviewGlyph::setGlyph(char16_t glyph)
{
    glyph_ = glyph;
    update();
}

void PreviewGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    AppIcons::paintGlyph(painter, QRectF(rect()), QChar(glyph_), size_, color_(this));
}

PreviewLoadingView::PreviewLoadingView(const QString& text, QWidget* parent)
    : QWidget(parent)
    , text_(text)
{
    setObjectName(QStringLiteral("PreviewLoadingView"));
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    CircularLoaderParams params;
    params.size = 24;
    params.strokeWidth = 1.5;
    params.color = AppTheme::txtSecondary(this);
    column->addWidget(new CircularLoader(params, this), 0, Qt::AlignHCenter);
    column->addSpacing(OrloSpacing::kMd);
    auto* caption = new ThemedLabel(text_, [](const QWidget*) {
        TextStyle style = AppTheme::plainText(12, 300);
        style.letterSpacing = 0.6;
        return style;
    }, [](const QWidget* w) { return AppTheme::txtSecondary(w); }, this);
    caption->setAlignment(Qt::AlignHCenter);
    column->addWidget(caption, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

PreviewMessageView::PreviewMessageView(const QString& text, std::function<void()> retry, QWidget* parent)
    : QWidget(parent)
    , text_(text)
{
    setObjectName(QStringLiteral("PreviewMessageView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(OrloSpacing::kXxl, 0, OrloSpacing::kXxl, 0);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(new PreviewGlyph(kPreviewAlertGlyph, 40, [](const QWidget* w) { return AppTheme::txtTertiary(w); }, this), 0,
                      Qt::AlignHCenter);
    column->addSpacing(OrloSpacing::kMd);
    auto* label = new ThemedLabel(text_, [](const QWidget*) { return AppTheme::plainText(14, 300); },
                                  [](const QWidget* w) { return AppTheme::txtSecondary(w); }, this);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    column->addWidget(label);
    column->addSpacing(OrloSpacing::kMd);

    TextActionButtonParams params;
    params.onPressed = std::move(retry);
    params.padding = QMargins(10, 6, 10, 6);
    params.borderRadius = OrloRadius::kXs;
    auto* button = new TextActionButton(params, this);
    button->setObjectName(QStringLiteral("PreviewRetryButton"));
    button->setAccessibleName(QStringLiteral("Try again"));
    auto* content = new QWidget(button);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new PreviewGlyph(kPreviewRetryGlyph, 14, [](const QWidget*) { return AppTheme::accent(); }, content));
    row->addWidget(new ThemedLabel(QStringLiteral("Try again"), [](const QWidget*) { return AppTheme::plainText(12, 600); },
                                   [](const QWidget*) { return AppTheme::accent(); }, content));
    button->setChild(content);
    retry_ = button;
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

QString deckErrorMessage(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ArtifactIOError& known) {
        return known.message();
    } catch (...) {
    }
    if (ArtifactIO::isExpiredUrlError(error))
        return QStringLiteral("That link timed out. Please try again.");
    return friendlyErrorMessage(error);
}

QString chromeHidingScript(const QString& css)
{
    const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray { css }).toJson(QJsonDocument::Compact));
    // At document start there may be no element yet: the style goes in as soon as the first one exists.
    return QStringLiteral("(function(){var s=document.createElement('style');s.textContent=%1[0];"
                          "var put=function(){var t=document.head||document.documentElement;if(t){t.appendChild(s);return true;}return false;};"
                          "if(!put()){var o=new MutationObserver(function(){if(put())o.disconnect();});"
                          "o.observe(document,{childList:true,subtree:true});}})();")
        .arg(literal);
}

bool isExpiredLinkStatus(int status) { return status == 401 || status == 403 || status == 410; }

namespace {

void previewSupportLogRefreshFailure(const char* what, const std::exception_ptr& failure)
{
    qCDebug(lcArtifacts).noquote() << QStringLiteral("[ArtifactPreview] ") + QString::fromLatin1(what) + QStringLiteral(" link refresh failed: ")
            + exceptionText(failure);
}

} // namespace

QCoro::Task<std::optional<QString>> previewFreshArtifactUrl(std::optional<QString> backendId, std::optional<QString> refreshUrl,
                                                            const char* what)
{
    std::optional<QString> fresh;
    std::exception_ptr failure;
    try {
        fresh = co_await PreviewLinkHooks::instance().refreshArtifactUrl(backendId, refreshUrl);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        previewSupportLogRefreshFailure(what, failure);
    if (!fresh || fresh->isEmpty())
        co_return std::nullopt;
    co_return fresh;
}

QCoro::Task<std::optional<QString>> previewFreshSignedUrl(QString backendId, const char* what)
{
    std::optional<QString> fresh;
    std::exception_ptr failure;
    try {
        fresh = co_await PreviewLinkHooks::instance().refreshSignedUrl(backendId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        previewSupportLogRefreshFailure(what, failure);
    if (!fresh || fresh->isEmpty())
        co_return std::nullopt;
    co_return fresh;
}
