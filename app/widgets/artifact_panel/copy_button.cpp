#include "widgets/artifact_panel/copy_button.h"

#include "services/artifact_panel/artifact_model.h"
#include "theme/toast.h"
#include "widgets/artifact_panel/panel_chrome.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>

namespace {

constexpr char16_t kCopyGlyph = 0xE09E; // copy

} // namespace

std::optional<QString> artifactCopyText(const Artifact* artifact)
{
    if (!artifact || !artifact->isEditable())
        return std::nullopt;
    return QString::fromUtf8(artifact->serialize());
}

CopyButton::CopyButton(std::shared_ptr<Artifact> artifact, qreal iconSize, QWidget* parent)
    : QWidget(parent)
    , artifact_(artifact)
    , button_(new PanelIconButton({}, this))
{
    setObjectName(QStringLiteral("ArtifactCopyButton"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button_);
    PanelIconButtonParams params;
    params.tooltip = QStringLiteral("Copy");
    params.glyph = kCopyGlyph;
    params.iconSize = iconSize;
    params.onTap = [this] { press(); };
    button_->setParams(params);
}

void CopyButton::press()
{
    const std::shared_ptr<Artifact> artifact = artifact_.lock();
    const std::optional<QString> text = artifactCopyText(artifact.get());
    if (!text)
        return;
    QGuiApplication::clipboard()->setText(*text);
    showSuccess(this, QStringLiteral("Copied"));
}
