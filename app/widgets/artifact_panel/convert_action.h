// The header's convert button for markdown documents and its "Convert to…" sheet. The sheet offers what
// to make (illustration, narration, slides; one is always chosen, illustration at first) and, when the
// document has chapters ("## " headings outside code fences, read from the text as currently edited),
// the scope: the whole document or one chapter. "Create" hands the fixed instruction of
// convert_targets.h to the assistant; nothing is sent when the panel went away meanwhile.
//
// Seams: `ArtifactActionHooks::sendInstruction`.
// Tests: tests/artifact_actions/convert_action_test.cpp.
#pragma once

#include "widgets/artifact_panel/convert_targets.h"

#include <QCoroTask>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class PanelBusyIndicator;
class PanelIconButton;
class QLabel;
class QVBoxLayout;

struct ConvertSubmission {
    ConvertTarget target = ConvertTarget::illustration;
    std::optional<QString> chapter;
};
Q_DECLARE_METATYPE(ConvertSubmission)

class ConvertSheetBody : public QWidget {
    Q_OBJECT
public:
    explicit ConvertSheetBody(QList<ManuscriptChapterHeading> chapters, QWidget* parent = nullptr);

    ConvertTarget target() const { return target_; }
    const std::optional<QString>& chapter() const { return chapter_; }
    bool showsScope() const { return !chapters_.isEmpty(); }
    QString scopeText() const;

    void chooseTarget(ConvertTarget target);
    void chooseChapter(const std::optional<QString>& chapter);
    // The chapter menu: "Whole document" then each chapter, the chosen one ticked.
    void pickChapter();
    void create();
    void cancel();
    void setCloser(std::function<void(std::optional<ConvertSubmission>)> closer) { closer_ = std::move(closer); }

private:
    void rebuild();

    QList<ManuscriptChapterHeading> chapters_;
    ConvertTarget target_ = ConvertTarget::illustration;
    std::optional<QString> chapter_;
    std::function<void(std::optional<ConvertSubmission>)> closer_;
    QVBoxLayout* rows_ = nullptr;
    QWidget* scopeSelector_ = nullptr;
    QLabel* scopeLabel_ = nullptr;
};

class ConvertHeaderAction : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kBusyKey = "convert";
    static constexpr const char* kSentNote = "Check the conversation, I'll drop it there for you to review.";

    struct Inputs {
        QString artifactId;
        std::optional<QString> backendArtifactId;
        std::optional<QString> openedFromConversationId;
        // The document's text as currently edited.
        std::function<QString()> currentText;
        std::function<QString()> fingerprint;
        qreal iconSize = 18;
    };
    explicit ConvertHeaderAction(Inputs inputs, QWidget* parent = nullptr);

    PanelIconButton* button() const { return button_; }
    bool isBusyShown() const;
    QCoro::Task<> open();

private:
    void refresh();

    Inputs inputs_;
    PanelIconButton* button_;
    PanelBusyIndicator* busy_;
};
