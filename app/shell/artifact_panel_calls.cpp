#include "shell/artifact_panel_calls.h"

#include "services/artifact_panel/artifact_io.h"

#include "services/chat/conversation_side_services.h"
#include "services/http/api_http_client.h"
#include "services/http/api_result.h"
#include "services/http/http_failure.h"
#include "utils/url_helpers.h"
#include "theme/ui/elegant/media/inline_image.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "widgets/chat/content_message_parse.h"
#include "widgets/composer/document_picker_sheet.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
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
    // Handed over as a named copy: built as a temporary inside the awaited call, its captured `picked` was
    // released once too often (memory checker) and freed while the sheet still held it.
    const DocumentPickerSheet::PickCallback onPick = [picked](const BoundArtifact& artifact) { *picked = artifact; };
    co_await DocumentPickerSheet::show(context, onPick);
    co_return *picked;
}

// Without the panel: the bindings of each conversation asked for, as the server lists them. A conversation is
// listed when first asked for and again on every refresh tick for it (or for none); only the answer of the
// latest listing of a conversation is kept.
struct ArtifactPanelCallsBindings {
    QHash<QString, QList<BoundArtifact>> files;
    QHash<QString, int> generations;
    QMetaObject::Connection ticks;
};

ArtifactPanelCallsBindings& artifactPanelCallsBindings()
{
    static ArtifactPanelCallsBindings store;
    return store;
}

void artifactPanelCallsList(const QString& conversationId)
{
    const int generation = ++artifactPanelCallsBindings().generations[conversationId];
    QCoro::connect(ConversationArtifactService::list(conversationId), qApp, [conversationId, generation](const QList<BoundArtifact>& files) {
        ArtifactPanelCallsBindings& store = artifactPanelCallsBindings();
        if (store.generations.value(conversationId) != generation)
            return;
        if (store.files.value(conversationId) == files && store.files.contains(conversationId))
            return;
        store.files.insert(conversationId, files);
        ArtifactPanelCalls::notifyChanged();
    });
}

QList<BoundArtifact> artifactPanelCallsBoundFor(const QString& conversationId)
{
    ArtifactPanelCallsBindings& store = artifactPanelCallsBindings();
    if (!store.ticks) {
        store.ticks = QObject::connect(&ArtifactPanelCalls::conversationArtifactsRefresh(), &ChangeNotifier::changed, qApp, [] {
            const std::optional<QString> changed = ArtifactPanelCalls::conversationArtifactsRefresh().value().conversationId;
            for (const QString& id : artifactPanelCallsBindings().generations.keys()) {
                if (!changed || *changed == id)
                    artifactPanelCallsList(id);
            }
        });
    }
    if (!store.generations.contains(conversationId))
        artifactPanelCallsList(conversationId);
    return store.files.value(conversationId);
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
    calls.boundFor = artifactPanelCallsBoundFor;
    calls.unbindFromConversation = [](const QString& conversationId, const QString& artifactId) {
        ArtifactPanelCallsBindings& store = artifactPanelCallsBindings();
        if (store.files.contains(conversationId)) {
            store.files[conversationId].removeIf([&](const BoundArtifact& a) { return a.artifactId == artifactId; });
            ArtifactPanelCalls::notifyChanged();
        }
        QCoro::connect(unbindConversationArtifact(conversationId, artifactId), qApp,
            [conversationId] { ArtifactPanelCalls::bumpConversationArtifactsRefresh(conversationId); });
    };
    return calls;
}
} // namespace

ArtifactPanelCalls& ArtifactPanelCalls::instance()
{
    static ArtifactPanelCalls calls = artifactPanelCallsDefaults();
    return calls;
}

void ArtifactPanelCalls::reset()
{
    ArtifactPanelCallsBindings& store = artifactPanelCallsBindings();
    QObject::disconnect(store.ticks);
    store = {};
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
    co_return co_await ArtifactIO::refreshVendorLink(std::move(refreshUrl));
}

QCoro::Task<> unbindConversationArtifact(QString conversationId, QString artifactId)
{
    co_await ArtifactIO::unbindArtifact(std::move(conversationId), std::move(artifactId));
}
