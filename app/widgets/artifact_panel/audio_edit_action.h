// "Open in editor" for audio: turns the panel's open audio into an editable one (the controller's audio
// edit mode) and opens the audio editor at "/documents/audio/<id>/editor" (the library id, else the
// panel's own id of that showing) with `AudioEditorPageArgs`. While the controller enters the mode the
// control is the busy indicator; when entering fails, or the panel moved on, no page opens (the
// controller reports its own error).
//
// Seams: `ArtifactActionHooks::push`.
// Tests: tests/artifact_actions/open_in_editor_test.cpp.
#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class ArtifactPanelController;
class EditableAudio;
class OpenEditorButton;
class PanelBusyIndicator;

struct AudioEditorPageArgs {
    std::shared_ptr<EditableAudio> audio;
    QString title;
    std::optional<QString> backendArtifactId;
    std::optional<QString> openedFromConversationId;
};

class AudioEditHeaderAction : public QWidget {
    Q_OBJECT
public:
    explicit AudioEditHeaderAction(ArtifactPanelController* controller, qreal iconSize = 18, QWidget* parent = nullptr);

    OpenEditorButton* button() const { return button_; }
    bool isBusyShown() const;
    QCoro::Task<> open();

private:
    void refresh();

    QPointer<ArtifactPanelController> controller_;
    OpenEditorButton* button_;
    PanelBusyIndicator* busy_;
};
