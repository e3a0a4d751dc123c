#include "widgets/artifact_panel/audio_edit_action.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/artifact_panel/editable_artifact_audio.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "utils/url_helpers.h"
#include "widgets/artifact_panel/header_actions_registration.h"
#include "widgets/artifact_panel/panel_chrome.h"

#include <QDebug>
#include <QHBoxLayout>

AudioEditHeaderAction::AudioEditHeaderAction(ArtifactPanelController* controller, qreal iconSize, QWidget* parent)
    : QWidget(parent)
    , controller_(controller)
{
    setObjectName(QStringLiteral("ArtifactAudioEditAction"));
    button_ = new OpenEditorButton([this] { open(); }, iconSize, this);
    busy_ = new PanelBusyIndicator(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button_);
    row->addWidget(busy_);
    if (controller)
        connect(controller, &ChangeNotifier::changed, this, &AudioEditHeaderAction::refresh);
    refresh();
}

bool AudioEditHeaderAction::isBusyShown() const { return controller_ && controller_->isEnteringAudioEdit(); }

void AudioEditHeaderAction::refresh()
{
    const bool busy = isBusyShown();
    button_->setVisible(!busy);
    busy_->setVisible(busy);
}

QCoro::Task<> AudioEditHeaderAction::open()
{
    const QPointer<ArtifactPanelController> controller = controller_;
    const QPointer<QWidget> context(panelReportContext(this));
    if (!controller)
        co_return;
    try {
        co_await controller->enterAudioEditMode();
    } catch (...) {
        qCDebug(lcUi).noquote() << QStringLiteral("[ArtifactPanel] audio edit mode failed: ") + exceptionText(std::current_exception());
        co_return;
    }
    if (!controller || !controller->current() || !context)
        co_return;
    const OpenArtifact current = *controller->current();
    auto audio = std::dynamic_pointer_cast<EditableAudio>(current.artifact);
    if (!audio)
        co_return;
    const QString id = current.backendArtifactId.value_or(current.id);
    ArtifactActionHooks::instance().push(context, QStringLiteral("/documents/audio/") + url::pathSegment(id) + QStringLiteral("/editor"),
                                         AudioEditorPageArgs {audio, current.title, current.backendArtifactId,
                                                              current.openedFromConversationId});
}
