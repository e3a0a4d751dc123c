#include "widgets/artifact_panel/video_header_actions.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "theme/toast.h"
#include "utils/url_helpers.h"
#include "widgets/artifact_panel/header_actions_registration.h"
#include "widgets/artifact_panel/panel_chrome.h"
#include "widgets/artifact_panel/video_tools_setup.h"

#include <QHBoxLayout>
#include <QRegularExpression>

namespace {

constexpr char16_t kRenderVideoGlyph = 0xE29B; // clapperboard

QCoro::Task<bool> videoHeaderToolsHere()
{
    auto locate = VideoToolsHooks::instance().locate;
    if (!locate)
        co_return false;
    try {
        const bool found = co_await locate();
        co_return found;
    } catch (...) {
        co_return false;
    }
}

} // namespace

std::optional<QString> renderVideoNamedInstruction(const QString& title)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QString plain = QString(title).replace(space, QStringLiteral(" ")).trimmed();
    if (plain.isEmpty())
        return std::nullopt;
    return QStringLiteral("Turn the document \u201C") + plain + QStringLiteral("\u201D into a motion graphics video with narration.");
}

VideoComposeHeaderAction::VideoComposeHeaderAction(ArtifactPanelController* controller, qreal iconSize, QWidget* parent)
    : QWidget(parent)
    , controller_(controller)
{
    setObjectName(QStringLiteral("ArtifactVideoComposeAction"));
    const bool enabled = controller && controller->current() && controller->current()->backendArtifactId;
    button_ = new OpenEditorButton(enabled ? std::function<void()>([this] { tap(); }) : std::function<void()>(), iconSize, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button_);
}

QCoro::Task<> VideoComposeHeaderAction::tap()
{
    if (!controller_ || !controller_->current())
        co_return;
    const OpenArtifact current = *controller_->current();
    if (!current.backendArtifactId) {
        showError(this, QStringLiteral("Can't edit this video yet"), QStringLiteral("Save it first, then try again."));
        co_return;
    }
    const QPointer<QWidget> context(panelReportContext(this));
    const QPointer<VideoComposeHeaderAction> self(this);
    const VideoComposePageArgs args {*current.backendArtifactId, current.title, current.openedFromConversationId};
    if (!co_await videoHeaderToolsHere()) {
        if (!self)
            co_return;
        if (!co_await showVideoToolsSetupDialog(self))
            co_return;
    }
    if (!context)
        co_return;
    ArtifactActionHooks::instance().push(context, QStringLiteral("/documents/video/") + url::pathSegment(args.backendArtifactId)
                                                          + QStringLiteral("/compose"),
                                         args);
}

RenderVideoHeaderAction::RenderVideoHeaderAction(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
    , button_(new PanelIconButton({}, this))
    , busy_(new PanelBusyIndicator(this))
{
    setObjectName(QStringLiteral("ArtifactRenderVideoAction"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button_);
    row->addWidget(busy_);
    PanelIconButtonParams params;
    params.glyph = kRenderVideoGlyph;
    params.iconSize = inputs_.iconSize;
    if (inputs_.backendArtifactId) {
        params.tooltip = QStringLiteral("Render video");
        params.onTap = [this] { render(); };
    } else {
        params.tooltip = QStringLiteral("Save this to your documents first");
    }
    button_->setParams(params);
    connect(&HeaderActionBusy::instance(), &HeaderActionBusy::changed, this, &RenderVideoHeaderAction::refresh);
    refresh();
}

bool RenderVideoHeaderAction::isBusyShown() const
{
    return HeaderActionBusy::instance().isBusy(QLatin1String(kBusyKey), inputs_.artifactId);
}

void RenderVideoHeaderAction::refresh()
{
    const bool busy = isBusyShown();
    button_->setVisible(!busy);
    busy_->setVisible(busy);
}

void RenderVideoHeaderAction::render()
{
    QWidget* report = panelReportContext(this);
    QString text;
    if (inputs_.currentText)
        text = inputs_.currentText();
    if (text.trimmed().isEmpty()) {
        showError(report, QStringLiteral("Nothing to render"), QStringLiteral("Add some script text first."));
        return;
    }
    if (!inputs_.backendArtifactId)
        return;
    PanelInstruction request;
    request.artifactId = *inputs_.backendArtifactId;
    request.fingerprint = inputs_.fingerprint;
    request.instruction = QString::fromLatin1(kInstruction);
    request.openedFromConversationId = inputs_.openedFromConversationId;
    request.sentNote = QString::fromLatin1(kSentNote);
    request.instructionOffScreen = renderVideoNamedInstruction(inputs_.title);
    const QPointer<QWidget> context(report);
    std::function<QCoro::Task<>()> work = [request, context]() -> QCoro::Task<> {
        const bool sent = co_await ArtifactActionHooks::instance().sendInstruction(request, context.data());
        Q_UNUSED(sent);
    };
    runHeaderActionBusy(QLatin1String(kBusyKey), inputs_.artifactId, std::move(work));
}
