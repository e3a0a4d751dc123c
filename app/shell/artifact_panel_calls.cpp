#include "shell/artifact_panel_calls.h"

#include "services/http/api_http_client.h"
#include "services/http/api_result.h"
#include "theme/ui/elegant/media/inline_image.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "widgets/chat/content_message_parse.h"
#include "widgets/composer/document_picker_sheet.h"

#include <QDebug>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace {

QCoro::Task<std::optional<BoundArtifact>> artifactPanelCallsSameArtifact(BoundArtifact artifact, std::optional<QString>)
{
    co_return artifact;
}

QCoro::Task<std::optional<QString>> artifactPanelCallsNoLink(QString, std::optional<QString>)
{
    co_return std::nullopt;
}

// Without the panel: a picture opens in the full-window viewer, anything else goes to the external opener.
QCoro::Task<> artifactPanelCallsOpenOutside(QWidget* context, BoundArtifact artifact, std::optional<QString>)
{
    const QString url = artifact.downloadUrl.value_or(QString());
    if (url.isEmpty()) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ArtifactPanelCalls] nothing to open for ") + artifact.fileName;
        co_return;
    }
    if (artifact.kind == QLatin1StringView("image") && context) {
        co_await InlineImage::openViewer(context, url);
        co_return;
    }
    content_card::launch(url);
}

// The library's document picker: the picked document, nothing when the user closed it.
QCoro::Task<std::optional<BoundArtifact>> artifactPanelCallsPickDocument(QWidget* context)
{
    auto picked = std::make_shared<std::optional<BoundArtifact>>();
    co_await DocumentPickerSheet::show(context, [picked](const BoundArtifact& artifact) { *picked = artifact; });
    co_return *picked;
}

ArtifactPanelCalls artifactPanelCallsDefaults()
{
    ArtifactPanelCalls calls;
    calls.isShown = [] { return false; };
    calls.openBackendArtifactId = [] { return std::optional<QString>(); };
    calls.conversationId = [] { return std::optional<QString>(); };
    calls.withFreshUrl = artifactPanelCallsSameArtifact;
    calls.refreshSignedUrl = artifactPanelCallsNoLink;
    calls.openFromBoundArtifact = artifactPanelCallsOpenOutside;
    calls.refreshVendorLink = refreshArtifactVendorLink;
    calls.openSagaReview = [](const QString&, const QString& interruptId, const QString& sagaId, const QString&) {
        qCInfo(lcChat).noquote() << QStringLiteral("[ArtifactPanelCalls] no review grid yet for batch %1 (interrupt %2)").arg(sagaId, interruptId);
    };
    calls.pickDocument = artifactPanelCallsPickDocument;
    return calls;
}

std::optional<QString> artifactPanelCallsUrlOf(const QJsonValue& data, QString& why)
{
    const QJsonValue url = data.toObject().value(QLatin1StringView("url"));
    if (!url.isString() || url.toString().isEmpty()) {
        why = QStringLiteral("no url in the answer");
        return std::nullopt;
    }
    return url.toString();
}

} // namespace

ArtifactPanelCalls& ArtifactPanelCalls::instance()
{
    static ArtifactPanelCalls calls = artifactPanelCallsDefaults();
    return calls;
}

void ArtifactPanelCalls::reset()
{
    instance() = artifactPanelCallsDefaults();
}

ChangeNotifier& ArtifactPanelCalls::changes()
{
    static ChangeNotifier notifier;
    return notifier;
}

ValueNotifier<ConversationArtifactsTick>& ArtifactPanelCalls::conversationArtifactsRefresh()
{
    static ValueNotifier<ConversationArtifactsTick> counter;
    return counter;
}

void ArtifactPanelCalls::bumpConversationArtifactsRefresh(std::optional<QString> conversationId)
{
    ValueNotifier<ConversationArtifactsTick>& counter = conversationArtifactsRefresh();
    counter.setValue({ counter.value().count + 1, std::move(conversationId) });
}

QCoro::Task<std::optional<QString>> refreshArtifactVendorLink(QString refreshUrl)
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    try {
        ApiResult<QString> answer = co_await ApiHttpClient::request<QString>(
            "GET", refreshUrl, {}, &artifactPanelCallsUrlOf, std::move(options));
        if (answer.ok())
            co_return answer.value();
        qCDebug(lcChat).noquote() << QStringLiteral("[ArtifactIO] vendor link refresh failed: ")
                + answer.error().describe();
    } catch (...) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ArtifactIO] vendor link refresh failed: ")
                + exceptionText(std::current_exception());
    }
    co_return std::nullopt;
}
