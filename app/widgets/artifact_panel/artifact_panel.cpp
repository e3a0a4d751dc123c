#include "widgets/artifact_panel/artifact_panel.h"

#include "widgets/artifact_panel/panel_header.h"
#include "widgets/artifact_panel/view_mode.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {
QList<ArtifactPanelBodyRegistry::Builder>& artifactPanelBodyBuilders()
{
    static QList<ArtifactPanelBodyRegistry::Builder> builders;
    return builders;
}
} // namespace

void ArtifactPanelBodyRegistry::add(Builder builder) { artifactPanelBodyBuilders().append(std::move(builder)); }
const QList<ArtifactPanelBodyRegistry::Builder>& ArtifactPanelBodyRegistry::builders() { return artifactPanelBodyBuilders(); }
void ArtifactPanelBodyRegistry::reset() { artifactPanelBodyBuilders().clear(); }

ArtifactPanel::ArtifactPanel(double width, QWidget* parent)
    : QWidget(parent)
    , width_(width)
    , mode_(new ArtifactViewModeController(this))
{
    setObjectName(QStringLiteral("ArtifactPanel"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    header_ = new ArtifactPanelHeader(mode_, this);
    column_->addWidget(header_);
    column_->addStretch(1);
}

ArtifactPanel::~ArtifactPanel() = default;

void ArtifactPanel::setPanelWidth(double width)
{
    width_ = width;
    updateGeometry();
}

void ArtifactPanel::setController(ArtifactPanelController*) { }
ArtifactPanelController* ArtifactPanel::controller() const { return nullptr; }
QList<QWidget*> ArtifactPanel::banners() const { return {}; }
QSize ArtifactPanel::sizeHint() const { return shown_ == Shown::nothing ? QSize(0, 0) : QSize(int(width_), 400); }
void ArtifactPanel::paintEvent(QPaintEvent*) { }
void ArtifactPanel::showEvent(QShowEvent* event) { QWidget::showEvent(event); }
void ArtifactPanel::bind(ArtifactPanelController*) { }
void ArtifactPanel::onControllerChanged() { }
void ArtifactPanel::syncViewMode() { }
void ArtifactPanel::rebuild() { ++builds_; }
