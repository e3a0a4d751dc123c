// What the shell's panel slot holds while the panel is shown: the drag handle at the left edge and the
// `ArtifactPanel` filling the rest. Dragging the handle stores the new width in the controller (kept between
// 430 px and 75 % of the window less 296, see `draggedPanelWidth`); the shell then lays the slot out again.
// A double click on the handle closes the panel and its artifact.
#pragma once

#include <QPointer>
#include <QWidget>

class ArtifactPanel;
class ArtifactPanelController;
class ArtifactPanelDragHandle;

class ArtifactPanelHost : public QWidget {
    Q_OBJECT
public:
    explicit ArtifactPanelHost(double width, QWidget* parent = nullptr);

    ArtifactPanel* panel() const { return panel_; }
    ArtifactPanelDragHandle* handle() const { return handle_; }
    // The controller the panel follows (tests may give their own).
    void setController(ArtifactPanelController* controller);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ArtifactPanelController* controller() const;
    double windowWidth() const;

    ArtifactPanelDragHandle* handle_;
    ArtifactPanel* panel_;
};
