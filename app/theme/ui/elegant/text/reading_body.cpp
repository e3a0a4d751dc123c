#include "theme/ui/elegant/text/reading_body.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/lists/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "utils/operator_zone.h"

#include <QVBoxLayout>

ReadingBody::ReadingBody(ReadingBodyParams params, QWidget* parent)
    : QWidget(parent)
    , compiledAt_(params.compiledAt)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!params.bare) {
        column->addWidget(new ElegantSectionLabel(QStringLiteral("What I am seeing"), false, content));
        column->addSpacing(OrloSpacing::kSm);
    }
    if (compiledAt_) {
        compiled_ = new ThemedLabel(QString(), [](const QWidget*) { return AppTheme::labelSmall(); },
                                    &AppTheme::txtTertiary, content);
        column->addWidget(compiled_);
        compiledGap_ = new QWidget(content);
        compiledGap_->setFixedHeight(6);
        column->addWidget(compiledGap_);
        OperatorZoneRebuild::attach(this, [this] { refreshCompiled(); });
        refreshCompiled();
    }
    for (int i = 0; i < params.lines.size(); ++i) {
        if (i > 0)
            column->addSpacing(OrloSpacing::kSm);
        column->addWidget(new ElegantBulletRow(params.lines[i], std::nullopt, content));
    }
    if (!params.nextActions.isEmpty()) {
        column->addSpacing(OrloSpacing::kLg);
        column->addWidget(new ElegantDivider(std::nullopt, 0.04, content));
        column->addSpacing(OrloSpacing::kLg);
        column->addWidget(new ElegantSectionLabel(QStringLiteral("What I would do next"), false, content));
        column->addSpacing(OrloSpacing::kSm);
        for (int i = 0; i < params.nextActions.size(); ++i) {
            if (i > 0)
                column->addSpacing(OrloSpacing::kSm);
            column->addWidget(params.nextActions[i]);
        }
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (params.bare) {
        column->addSpacing(OrloSpacing::kSm);
        outer->addWidget(content);
        return;
    }
    ElegantCardParams card;
    card.padding = QMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd);
    card.toneColor = AppTheme::accent();
    card.elevation = ElegantElevation::standard;
    card_ = new ElegantCard(card, this);
    card_->setChild(content);
    outer->addWidget(card_);
}

void ReadingBody::refreshCompiled()
{
    if (!compiled_)
        return;
    const QString text = OperatorZone::instance().isLoaded() ? compiledAtLabel(*compiledAt_) : QString();
    compiled_->setText(text);
    compiled_->setVisible(!text.isEmpty());
    compiledGap_->setVisible(!text.isEmpty());
}
