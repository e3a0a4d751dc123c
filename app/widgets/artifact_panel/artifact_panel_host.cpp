#include "widgets/artifact_panel/artifact_panel_host.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "shell/desktop_shell.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "widgets/artifact_panel/artifact_panel.h"
#include "widgets/artifact_panel/panel_drag_handle.h"

#include <QHBoxLayout>

ArtifactPanelHost::ArtifactPanelHost(double width, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ArtifactPanelHost"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QPointer<ArtifactPanelHost> self(this);
    handle_ = new ArtifactPanelDragHandle(
        { [self](double dx) {
             if (!self)
                 return;
             ArtifactPanelController* controller = self->controller();
             if (!controller)
                 return;
             const double window = self->windowWidth();
             const double current = ArtifactPanelWidths::displayWidth(window, controller->width());
             controller->setWidth(draggedPanelWidth(current, dx, window));
         },
          [self] {
              if (self)
                  self->handle_->setDragging(true);
          },
          [self] {
              if (self)
                  self->handle_->setDragging(false);
          },
          [self] {
              if (self && self->controller())
                  self->controller()->close();
          } },
        this);
    panel_ = new ArtifactPanel(std::max(width - ArtifactPanelDragHandle::kWidth, 0.0), this);
    row->addWidget(handle_);
    row->addWidget(panel_, 1);
}

void ArtifactPanelHost::setController(ArtifactPanelController* controller) { panel_->setController(controller); }

ArtifactPanelController* ArtifactPanelHost::controller() const { return panel_->controller(); }

double ArtifactPanelHost::windowWidth() const { return ResponsiveUtils::windowWidth(this); }

void ArtifactPanelHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    panel_->setPanelWidth(std::max(width() - ArtifactPanelDragHandle::kWidth, 0));
}
