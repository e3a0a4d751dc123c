#include "widgets/home_v2/meditating_loading.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "widgets/home_v2/quiet_home.h"

#include <QVBoxLayout>

MeditatingLoading::MeditatingLoading(QWidget* parent)
    : QWidget(parent)
    , figure_(new BreathingFigure(new SeatedIllustration))
    , title_(new ThemedLabel(QStringLiteral("I'm meditating."),
                             [](const QWidget* c) { return DeckEditorial::serifStyle(c, 26, { .weight = 300 }); },
                             [](const QWidget* c) { return AppTheme::txtPrimary(c); }))
    , line_(new ThemedLabel(QStringLiteral("Let's give ourselves a moment to relax and breathe."),
                            [](const QWidget* c) { return DeckEditorial::body(c, 15); },
                            [](const QWidget* c) { return DeckEditorial::body(c, 15).color.value_or(AppTheme::txtSecondary(c)); }))
{
    setObjectName(QStringLiteral("meditatingLoading"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    figure_->setFixedSize(SeatedIllustration::kWidth, SeatedIllustration::kHeight);
    column->addWidget(figure_, 0, Qt::AlignHCenter);
    column->addSpacing(kFigureGap);
    title_->setAlignment(Qt::AlignCenter);
    column->addWidget(title_, 0, Qt::AlignHCenter);
    column->addSpacing(kLineGap);
    line_->setAlignment(Qt::AlignCenter);
    column->addWidget(line_, 0, Qt::AlignHCenter);
}
