#include "widgets/artifact_panel/header_actions_registration.h"

#include "services/artifact_panel/artifact_io.h"
#include "services/artifact_panel/artifact_io_errors.h"
#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/artifact_panel/editable_artifact.h"
#include "services/http/api_http_client.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/exception_text.h"
#include "utils/friendly_error.h"
#include "utils/url_helpers.h"
#include "services/artifact_panel/editable_artifact_audio.h"
#include "services/artifact_panel/markdown_buffer.h"
#include "services/artifact_panel/workbook_buffer.h"
#include "widgets/artifact_panel/audio_edit_action.h"
#include "widgets/artifact_panel/convert_action.h"
#include "widgets/artifact_panel/copy_button.h"
#include "widgets/artifact_panel/download_button.h"
#include "widgets/artifact_panel/more_menu.h"
#include "widgets/artifact_panel/open_in_studio_action.h"
#include "widgets/artifact_panel/panel_action.h"
#include "widgets/artifact_panel/publish_action.h"
#include "widgets/artifact_panel/video_header_actions.h"
#include "widgets/artifact_formats/preview/preview_registration.h"

#include <QDebug>
#include <QJsonObject>

namespace {

QCoro::Task<bool> headerActionsSend(PanelInstruction request, QWidget* context)
{
    const bool sent = co_await sendPanelInstruction(std::move(request), context);
    co_return sent;
}

void headerActionsPush(QWidget* context, const QString& location, std::any extra)
{
    Router* router = context ? Router::of(context) : nullptr;
    if (!router) {
        qCDebug(lcUi).noquote() << QStringLiteral("[ArtifactPanel] no router for ") + location;
        return;
    }
    router->push(location, std::move(extra));
}

QCoro::Task<std::optional<QJsonObject>> headerActionsReadDocument(QString documentId)
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    const HttpResponse answer = co_await ApiHttpClient::http().get(
            ApiHttpClient::url(QStringLiteral("/documents/") + url::pathSegment(documentId)), std::move(options));
    if (!answer.isSuccess()) {
        qCDebug(lcDocuments).noquote() << QStringLiteral("[DocumentService] Failed to fetch document ") + documentId
                + QStringLiteral(": ") + answer.failureText();
        co_return std::nullopt;
    }
    const QJsonValue body = answer.data();
    if (!body.isObject())
        co_return std::nullopt;
    QJsonObject document = body.toObject();
    const QJsonValue data = document.value(QStringLiteral("data"));
    if (data.isObject())
        document = data.toObject();
    co_return document;
}

QString headerActionsBusyKey(const QString& control, const QString& artifactId) { return control + QLatin1Char('\n') + artifactId; }

// --- the controller's operations for each control

DownloadOps headerActionsDownloadOps(ArtifactPanelController* controller)
{
    const QPointer<ArtifactPanelController> live(controller);
    DownloadOps ops;
    ops.isConverting = [live] { return live && live->isConverting(); };
    ops.exportAs = [live](std::optional<DocumentFormat> target) -> QCoro::Task<std::optional<QString>> {
        if (!live)
            co_return std::nullopt;
        const std::optional<QString> path = co_await live->exportAs(target);
        co_return path;
    };
    ops.exportMarkdownConverted = [live](QString format) -> QCoro::Task<std::optional<QString>> {
        if (!live)
            co_return std::nullopt;
        const std::optional<QString> path = co_await live->exportMarkdownConverted(format);
        co_return path;
    };
    ops.isExpiredUrlError = &ArtifactIO::isExpiredUrlError;
    ops.notifier = controller;
    fillPreviewDownloadOps(ops, controller);
    return ops;
}

MoreMenuOps headerActionsMoreOps(const PanelActionContext& context)
{
    const QPointer<ArtifactPanelController> live(context.controller);
    MoreMenuOps ops;
    ops.isConverting = [live] { return live && live->isConverting(); };
    ops.activeConversationId = [live]() -> std::optional<QString> { return live ? live->activeConversationId() : std::nullopt; };
    PanelActionContext copy = context;
    copy.artifact = nullptr;
    copy.header = nullptr;
    ops.showsNow = [live, copy](PanelAction action) {
        if (!live || !live->current())
            return false;
        PanelActionContext now = copy;
        now.artifact = &*live->current();
        return panelActionShowsNow(action, now);
    };
    ops.saveAsNewDocument = [live]() -> QCoro::Task<QString> {
        if (!live)
            throw ArtifactIOError(QStringLiteral("The panel is closed."));
        const QString name = co_await live->saveAsNewDocument();
        co_return name;
    };
    ops.discardChanges = [live]() -> QCoro::Task<> {
        if (live)
            co_await live->discardChanges();
    };
    ops.openFromBytes = [live](const QByteArray& bytes, const QString& title) {
        if (live)
            live->openFromBytes(bytes, title);
    };
    ops.bindToConversation = [live](const QString& conversationId, const BoundArtifact& artifact) {
        if (live)
            live->bindToConversation(conversationId, artifact);
    };
    ops.activeSheetName = [live]() -> std::optional<QString> {
        const auto* workbook = live && live->current() ? qobject_cast<const XlsxBuffer*>(live->current()->artifact.get()) : nullptr;
        return workbook ? workbook->activeSheetName() : std::nullopt;
    };
    ops.exportSheetCsv = [live](const QString& sheet) {
        const auto* workbook = live && live->current() ? qobject_cast<const XlsxBuffer*>(live->current()->artifact.get()) : nullptr;
        return workbook ? workbook->exportSheetAsCsv(sheet) : QByteArray();
    };
    ops.notifier = context.controller;
    return ops;
}

std::function<QString()> headerActionsFingerprint(const PanelActionContext& context)
{
    auto read = context.fingerprint;
    return [read] { return read ? read().value_or(QString()) : QString(); };
}

std::function<QString()> headerActionsText(const std::shared_ptr<MarkdownBuffer>& buffer)
{
    const std::weak_ptr<MarkdownBuffer> weak = buffer;
    return [weak] {
        const auto live = weak.lock();
        return live ? live->text() : QString();
    };
}

} // namespace

ArtifactActionHooks& ArtifactActionHooks::instance()
{
    static ArtifactActionHooks hooks = [] {
        ArtifactActionHooks defaults;
        defaults.sendInstruction = &headerActionsSend;
        defaults.push = &headerActionsPush;
        defaults.readDocument = &headerActionsReadDocument;
        return defaults;
    }();
    return hooks;
}

void ArtifactActionHooks::reset()
{
    instance().sendInstruction = &headerActionsSend;
    instance().push = &headerActionsPush;
    instance().readDocument = &headerActionsReadDocument;
}

HeaderActionBusy& HeaderActionBusy::instance()
{
    static HeaderActionBusy busy;
    return busy;
}

bool HeaderActionBusy::isBusy(const QString& control, const QString& artifactId) const
{
    return busy_.contains(headerActionsBusyKey(control, artifactId));
}

bool HeaderActionBusy::mark(const QString& control, const QString& artifactId)
{
    const QString key = headerActionsBusyKey(control, artifactId);
    if (busy_.contains(key))
        return false;
    busy_.insert(key);
    emit changed();
    return true;
}

void HeaderActionBusy::clear(const QString& control, const QString& artifactId)
{
    if (busy_.remove(headerActionsBusyKey(control, artifactId)))
        emit changed();
}

void HeaderActionBusy::reset()
{
    busy_.clear();
    emit changed();
}

QString artifactActionErrorText(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ArtifactIOError& known) {
        return known.message();
    } catch (...) {
    }
    return friendlyErrorMessage(error);
}

QCoro::Task<> runHeaderActionBusy(QString control, QString artifactId, std::function<QCoro::Task<>()> work)
{
    if (!HeaderActionBusy::instance().mark(control, artifactId))
        co_return;
    try {
        co_await work();
    } catch (...) {
        qCDebug(lcUi).noquote() << QStringLiteral("[ArtifactPanel] ") + control + QStringLiteral(" failed: ")
                + exceptionText(std::current_exception());
    }
    HeaderActionBusy::instance().clear(control, artifactId);
}

void registerArtifactHeaderActions()
{
    PanelActionRegistry::setFactory(PanelAction::download, [](const PanelActionContext& context, QWidget* parent) -> QWidget* {
        if (!context.artifact)
            return nullptr;
        return new DownloadButton(context.artifact->id, downloadBufferKindOf(*context.artifact), context.saving,
                                  headerActionsDownloadOps(context.controller), context.iconSize, parent);
    });
    PanelActionRegistry::setFactory(PanelAction::copySource, [](const PanelActionContext& context, QWidget* parent) -> QWidget* {
        if (!context.artifact)
            return nullptr;
        return new CopyButton(context.artifact->artifact, context.iconSize, parent);
    });
    PanelActionRegistry::setFactory(PanelAction::convert, [](const PanelActionContext& context, QWidget* parent) -> QWidget* {
        if (!context.artifact)
            return nullptr;
        auto buffer = std::dynamic_pointer_cast<MarkdownBuffer>(context.artifact->artifact);
        if (!buffer)
            return nullptr;
        return new ConvertHeaderAction({context.artifact->id, context.artifact->backendArtifactId, context.conversationId,
                                        headerActionsText(buffer), headerActionsFingerprint(context), context.iconSize},
                                       parent);
    });
    PanelActionRegistry::setFactory(PanelAction::renderVideo, [](const PanelActionContext& context, QWidget* parent) -> QWidget* {
        if (!context.artifact)
            return nullptr;
        auto buffer = std::dynamic_pointer_cast<MarkdownBuffer>(context.artifact->artifact);
        if (!buffer)
            return nullptr;
        return new RenderVideoHeaderAction({context.artifact->id, context.artifact->backendArtifactId, context.conversationId,
                                            headerActionsText(buffer), headerActionsFingerprint(context), context.artifact->title,
                                            context.iconSize},
                                           parent);
    });
    PanelActionRegistry::setFactory(PanelAction::publish, [](const PanelActionContext& context, QWidget* parent) -> QWidget* {
        if (!context.artifact || !context.artifact->formatHint)
            return nullptr;
        return new PublishHeaderAction({context.artifact->id, context.artifact->backendArtifactId, context.conversationId,
                                        toWire(*context.artifact->formatHint), headerActionsFingerprint(context), context.iconSize},
                                       parent);
    });
    PanelActionRegistry::setFactory(PanelAction::openEditor, [](const PanelActionContext& context, QWidget* parent) -> QWidget* {
        if (!context.artifact)
            return nullptr;
        const std::shared_ptr<Artifact>& buffer = context.artifact->artifact;
        if (auto markdown = std::dynamic_pointer_cast<MarkdownBuffer>(buffer))
            return new OpenStudioAction(context.controller, markdown, context.artifact->backendArtifactId, context.iconSize, parent);
        if (std::dynamic_pointer_cast<EditableAudio>(buffer))
            return nullptr;
        if (context.artifact->formatHint == DocumentFormat::video)
            return new VideoComposeHeaderAction(context.controller, context.iconSize, parent);
        if (context.artifact->formatHint == DocumentFormat::audio)
            return new AudioEditHeaderAction(context.controller, context.iconSize, parent);
        return nullptr;
    });
    PanelActionRegistry::setActiveSheetReader([](const Artifact& buffer) -> std::optional<QString> {
        const auto* workbook = qobject_cast<const XlsxBuffer*>(&buffer);
        return workbook ? workbook->activeSheetName() : std::nullopt;
    });
    PanelActionRegistry::setMoreMenuFactory(
            [](const PanelActionContext& context, QList<PanelAction> entries, QWidget* parent) -> QWidget* {
                if (!context.artifact)
                    return nullptr;
                return new MoreMenu(*context.artifact, std::move(entries), headerActionsMoreOps(context), context.iconSize, parent);
            });
}
