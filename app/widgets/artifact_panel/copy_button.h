// The header's copy control: copies the open buffer's current content, pending edits included, as
// text to the clipboard and says "Copied". A markdown buffer gives its current text, another editable
// buffer its serialised content (the CSV text of a CSV buffer) read as UTF-8; a buffer that is not
// editable copies nothing.
//
// Tests: tests/artifact_actions/download_copy_test.cpp.
#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class Artifact;
class PanelIconButton;

// The text the copy control puts on the clipboard, nothing for a buffer that is not editable.
std::optional<QString> artifactCopyText(const Artifact* artifact);

class CopyButton : public QWidget {
    Q_OBJECT
public:
    CopyButton(std::shared_ptr<Artifact> artifact, qreal iconSize = 18, QWidget* parent = nullptr);

    PanelIconButton* button() const { return button_; }
    void press();

private:
    std::weak_ptr<Artifact> artifact_;
    PanelIconButton* button_;
};
