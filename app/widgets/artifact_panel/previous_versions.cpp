#include "widgets/artifact_panel/previous_versions.h"

PreviousVersionsButton::PreviousVersionsButton(ArtifactPanelController*, std::optional<QString> backendArtifactId,
                                               std::optional<QString> openedFromConversationId, qreal iconSize,
                                               QWidget* parent)
    : QWidget(parent)
    , backendArtifactId_(std::move(backendArtifactId))
    , openedFromConversationId_(std::move(openedFromConversationId))
    , iconSize_(iconSize)
{
    setFixedSize(0, 0);
}

PreviousVersionsButton::~PreviousVersionsButton() = default;
QStringList PreviousVersionsButton::menuLabels() const { return {}; }
std::optional<int> PreviousVersionsButton::currentRow() const { return std::nullopt; }
int PreviousVersionsButton::versionCount() const { return 0; }
void PreviousVersionsButton::openMenu() { }
void PreviousVersionsButton::choose(int) { }
