#include "widgets/home_v2/expansion_body.h"

#include "theme/app_theme.h"
#include "widgets/home_v2/detail_view.h"

#include <QPainter>
#include <QVBoxLayout>

ExpansionBody::ExpansionBody(QList<WidgetDetailBlock> blocks, QColor accent, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("expansion"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(34, 8, 16, 12);
    column->setSpacing(kBlockGap);
    for (const WidgetDetailBlock& block : blocks) {
        QWidget* view = detailBlockView(block, accent);
        blocks_.append(view);
        column->addWidget(view);
    }
    column->addStretch(1);
}

void ExpansionBody::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::subtleOverlay(this, 0.03));
}
