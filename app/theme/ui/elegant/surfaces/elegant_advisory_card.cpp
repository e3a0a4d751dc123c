#include "theme/ui/elegant/surfaces/elegant_advisory_card.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

ElegantAdvisoryCard::ElegantAdvisoryCard(const QString& title, const QString& message, ElegantTone tone, QWidget* parent)
    : QWidget(parent)
    , tone_(tone)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    card_ = new ElegantCard({}, this);
    outer->addWidget(card_);

    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(OrloSpacing::kSm);
    chip_ = new ElegantToneChip(title, tone, true, body);
    row->addWidget(chip_, 0, Qt::AlignTop);
    message_ = new ThemedLabel(message, [](const QWidget*) { return AppTheme::bodyMedium(); }, &AppTheme::txtPrimary, body);
    message_->setWordWrap(true);
    row->addWidget(message_, 1, Qt::AlignTop);
    card_->setChild(body);
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, &ElegantAdvisoryCard::refresh);
    refresh();
}

void ElegantAdvisoryCard::refresh()
{
    ElegantCardParams params;
    params.padding = QMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd);
    params.toneColor = ElegantToneColors::resolve(this, tone_);
    params.elevation = ElegantElevation::standard;
    card_->setParams(params);
}
