#include "pages/common/studio_missing_artifact_page.h"

#include <QLabel>
#include <QVBoxLayout>

StudioMissingArtifactPage::StudioMissingArtifactPage(const QString& title, const QString& message, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("StudioMissingArtifactPage"));
    setProperty("screen", QStringLiteral("StudioMissingArtifactPage"));
    setProperty("title", title);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->addStretch(1);
    auto* heading = new QLabel(title, this);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    auto* text = new QLabel(message, this);
    text->setObjectName(QStringLiteral("StudioMissingArtifactMessage"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addStretch(2);
}
