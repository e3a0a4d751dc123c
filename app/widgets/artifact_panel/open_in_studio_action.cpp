#include "widgets/artifact_panel/open_in_studio_action.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/artifact_panel/markdown_buffer.h"
#include "services/studio/format_editor_registry.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "utils/url_helpers.h"
#include "widgets/artifact_panel/header_actions_registration.h"
#include "widgets/artifact_panel/panel_chrome.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QJsonObject>

namespace {

// The document id whose stamp was asked for, kept on the buffer so that a rebuilt header does not ask again.
constexpr const char* kOpenStudioAskedProperty = "quenbyManuscriptAskedFor";

// True exactly when the document's metadata holds "manuscript" as the JSON value true.
bool openStudioStamp(const std::optional<QJsonObject>& document)
{
    if (!document)
        return false;
    const QJsonValue metadata = document->value(QStringLiteral("metadata"));
    if (!metadata.isObject())
        return false;
    const QJsonValue stamp = metadata.toObject().value(QStringLiteral("manuscript"));
    return stamp.isBool() && stamp.toBool();
}

} // namespace

OpenStudioAction::OpenStudioAction(ArtifactPanelController* controller, std::shared_ptr<MarkdownBuffer> buffer,
                                   std::optional<QString> backendArtifactId, qreal iconSize, QWidget* parent)
    : QWidget(parent)
    , controller_(controller)
    , buffer_(buffer)
    , backendArtifactId_(std::move(backendArtifactId))
{
    setObjectName(QStringLiteral("ArtifactOpenStudioAction"));
    button_ = new OpenEditorButton([this] { open(); }, iconSize, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button_);
    if (buffer)
        connect(buffer.get(), &ChangeNotifier::changed, this, &OpenStudioAction::refresh);
    refresh();
    maybeResolve();
}

bool OpenStudioAction::isButtonShown() const
{
    const std::shared_ptr<MarkdownBuffer> buffer = buffer_.lock();
    return buffer && buffer->isManuscript() == std::optional<bool>(true);
}

void OpenStudioAction::refresh()
{
    const bool shown = isButtonShown();
    button_->setVisible(shown);
    setVisible(shown);
}

void OpenStudioAction::maybeResolve()
{
    const std::shared_ptr<MarkdownBuffer> buffer = buffer_.lock();
    if (!buffer || !backendArtifactId_ || buffer->isManuscript())
        return;
    if (buffer->property(kOpenStudioAskedProperty).toString() == *backendArtifactId_)
        return;
    buffer->setProperty(kOpenStudioAskedProperty, *backendArtifactId_);
    resolve(*backendArtifactId_);
}

QCoro::Task<> OpenStudioAction::resolve(QString documentId)
{
    const QPointer<OpenStudioAction> self(this);
    const std::weak_ptr<MarkdownBuffer> weak = buffer_;
    auto read = ArtifactActionHooks::instance().readDocument;
    std::optional<QJsonObject> document;
    try {
        document = co_await read(documentId);
    } catch (...) {
        qCDebug(lcDocuments).noquote() << QStringLiteral("[OpenStudioAction] manuscript-stamp resolve failed: ")
                + exceptionText(std::current_exception());
        co_return;
    }
    const std::shared_ptr<MarkdownBuffer> buffer = weak.lock();
    if (!self || !buffer || buffer->isManuscript())
        co_return;
    buffer->markManuscript(openStudioStamp(document));
}

void OpenStudioAction::open()
{
    if (!backendArtifactId_)
        return;
    ManuscriptOpenPayload payload;
    if (controller_ && controller_->current())
        payload.openArtifact = std::make_shared<const OpenArtifact>(*controller_->current());
    ArtifactActionHooks::instance().push(this, QStringLiteral("/documents/manuscript/") + url::pathSegment(*backendArtifactId_)
                                                       + QStringLiteral("/editor"),
                                         payload);
}
