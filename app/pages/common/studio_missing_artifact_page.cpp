#include "pages/common/studio_missing_artifact_page.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kStudioMissingCardWidth = 480;

} // namespace

StudioMissingArtifactPage::StudioMissingArtifactPage(const QString& title, const QString& message, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("StudioMissingArtifactPage"));
    setProperty("screen", QStringLiteral("StudioMissingArtifactPage"));
    setProperty("title", title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(OrloSpacing::kXxxl, OrloSpacing::kXxxl, OrloSpacing::kXxxl, OrloSpacing::kXxxl);
    layout->addStretch(1);

    ElegantCardParams cardParams;
    constexpr int kCardPaddingH = 28;
    cardParams.padding = QMargins(kCardPaddingH, OrloSpacing::kXxl, kCardPaddingH, OrloSpacing::kXxl);
    cardParams.bordered = true;
    auto* card = new ElegantCard(cardParams, this);
    card->setFixedWidth(kStudioMissingCardWidth);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kSm);

    auto* heading = new ThemedLabel(title, AppTheme::headingSmallOf, AppTheme::txtPrimary, content);
    heading->setObjectName(QStringLiteral("StudioMissingArtifactTitle"));
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    auto* text = new ThemedLabel(message, [](const QWidget*) { return AppTheme::bodyMedium(); }, AppTheme::txtSecondary, content);
    text->setObjectName(QStringLiteral("StudioMissingArtifactMessage"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);

    card->setChild(content);
    layout->addWidget(card, 0, Qt::AlignHCenter);
    layout->addStretch(2);
}

void StudioMissingArtifactPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bg(this));
}
