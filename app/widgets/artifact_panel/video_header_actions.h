// The video controls of the artifact panel's header.
//
// - `VideoComposeHeaderAction` ("Open in editor" for a video): opens the video composer
//   ("/documents/video/<id>/compose" with `VideoComposePageArgs`), first making sure the media tools are
//   here (the set-up dialog of video_tools_setup.h when they are not). A video that is not in the library
//   cannot be composed: the button is disabled, and a tap that still reaches it says "Can't edit this
//   video yet" / "Save it first, then try again.".
// - `RenderVideoHeaderAction` (markdown scripts): asks the assistant to "Turn the open script into a motion
//   graphics video with narration.", with a fuller wording naming the document for when the conversation
//   is not on screen. An empty script is not sent ("Nothing to render" / "Add some script text first.").
//
// Ids go into locations as one encoded path segment.
// Tests: tests/artifact_actions/video_actions_test.cpp.
#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ArtifactPanelController;
class PanelBusyIndicator;
class PanelIconButton;

struct VideoComposePageArgs {
    QString backendArtifactId;
    QString title;
    std::optional<QString> openedFromConversationId;
};

// "Turn the document “<title>” into a motion graphics video with narration." with the title's white space
// runs made one space; nothing for a blank title.
std::optional<QString> renderVideoNamedInstruction(const QString& title);

class VideoComposeHeaderAction : public QWidget {
    Q_OBJECT
public:
    explicit VideoComposeHeaderAction(ArtifactPanelController* controller, qreal iconSize = 18, QWidget* parent = nullptr);

    PanelIconButton* button() const { return button_; }
    QCoro::Task<> tap();

private:
    QPointer<ArtifactPanelController> controller_;
    PanelIconButton* button_;
};

class RenderVideoHeaderAction : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kBusyKey = "renderVideo";
    static constexpr const char* kInstruction = "Turn the open script into a motion graphics video with narration.";
    static constexpr const char* kSentNote = "Check the conversation, I'll drop the video there for you to review.";

    struct Inputs {
        QString artifactId;
        std::optional<QString> backendArtifactId;
        std::optional<QString> openedFromConversationId;
        std::function<QString()> currentText;
        std::function<QString()> fingerprint;
        QString title;
        qreal iconSize = 18;
    };
    explicit RenderVideoHeaderAction(Inputs inputs, QWidget* parent = nullptr);

    PanelIconButton* button() const { return button_; }
    bool isBusyShown() const;
    // Hands the script to the assistant (the button's tap).
    void render();

private:
    void refresh();

    Inputs inputs_;
    PanelIconButton* button_;
    PanelBusyIndicator* busy_;
};
