// "Open in editor" for a markdown document that the library marks as a manuscript. Whether it is one is
// not known when the document opens: the action reads the library document once per document id and
// records the answer on the buffer (`MarkdownBuffer::markManuscript`): true exactly when the document's
// metadata holds "manuscript" as the JSON value true. The button shows only once the stamp is true (the
// buffer notifies, the panel redraws); a tap pushes "/documents/manuscript/<id>/editor" with a
// `ManuscriptOpenPayload` holding the open artifact. A document not in the library never asks.
// A failed read is logged ("[OpenStudioAction] manuscript-stamp resolve failed: ...") and leaves the stamp
// unknown; it is not asked again for the same id on that buffer.
//
// Seams: `ArtifactActionHooks::readDocument`, `ArtifactActionHooks::push`.
// Tests: tests/artifact_actions/open_in_editor_test.cpp.
#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class ArtifactPanelController;
class MarkdownBuffer;
class OpenEditorButton;

class OpenStudioAction : public QWidget {
    Q_OBJECT
public:
    OpenStudioAction(ArtifactPanelController* controller, std::shared_ptr<MarkdownBuffer> buffer,
                     std::optional<QString> backendArtifactId, qreal iconSize = 18, QWidget* parent = nullptr);

    OpenEditorButton* button() const { return button_; }
    bool isButtonShown() const;
    void open();

private:
    void maybeResolve();
    QCoro::Task<> resolve(QString documentId);
    void refresh();

    QPointer<ArtifactPanelController> controller_;
    std::weak_ptr<MarkdownBuffer> buffer_;
    std::optional<QString> backendArtifactId_;
    OpenEditorButton* button_;
};
