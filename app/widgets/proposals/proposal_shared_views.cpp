#include "widgets/proposals/proposal_shared_views.h"

#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/lists/elegant_bullet_row.h"
#include "theme/ui/elegant/lists/list_controls.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"

#include <QVBoxLayout>

namespace proposal_shared_views {

QWidget* wrapRow(const QList<QWidget*>& widgets, int gap)
{
    auto* row = new QWidget;
    auto* layout = new ElegantWrapLayout(row, gap, gap);
    layout->setCentredLines(false);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return row;
}

QWidget* clarifyBlock(const QStringList& questions, const char* objectName)
{
    if (questions.isEmpty())
        return nullptr;
    auto* block = new QWidget;
    block->setObjectName(QLatin1String(objectName));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kXs);
    column->addWidget(new ElegantSectionLabel(QStringLiteral("I'd like to clarify")));
    for (const QString& question : questions)
        column->addWidget(new ElegantBulletRow(question));
    return block;
}

} // namespace proposal_shared_views
