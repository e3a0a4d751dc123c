#include "widgets/interrupts/kinds/proposal_kind_views.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QVBoxLayout>
#include <QWidget>

namespace proposal_kind_views {

QWidget* apologyParagraph(const QString& text)
{
    auto* label = new ThemedLabel(text, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                  [](const QWidget* context) { return AppTheme::txtSecondary(context); });
    label->setObjectName(QStringLiteral("proposalApology"));
    label->setWordWrap(true);
    return label;
}

QWidget* stackedCards(const QList<QWidget*>& cards)
{
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("proposalCardStack"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kCardGap);
    for (QWidget* card : cards)
        layout->addWidget(card);
    return column;
}

} // namespace proposal_kind_views
