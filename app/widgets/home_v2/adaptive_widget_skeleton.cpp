#include "widgets/home_v2/adaptive_widget_skeleton.h"

#include "theme/app_theme.h"
#include "theme/box_decoration.h"
#include "theme/shimmer_loader.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

AdaptiveWidgetSkeleton::AdaptiveWidgetSkeleton(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("adaptiveWidgetSkeleton"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Loading"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kMarginX + kPadding, kMarginY + kPadding, kMarginX + kPadding, kMarginY + kPadding);
    outer->setSpacing(0);

    auto block = [this](ShimmerLoaderParams params) {
        auto* loader = new ShimmerLoader(params);
        blocks_.append(loader);
        return loader;
    };
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(12);
    head->addWidget(block({ .width = 36, .height = 36, .radius = 8 }), 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(4);
    titles->addWidget(block({ .width = 150, .height = 16, .radius = 4 }));
    titles->addWidget(block({ .width = 100, .height = 14, .radius = 4 }));
    head->addLayout(titles);
    head->addStretch(1);
    outer->addLayout(head);
    outer->addSpacing(12);
    outer->addWidget(block({ .height = 14, .radius = 4 }));
    outer->addSpacing(4);
    outer->addWidget(block({ .width = 200, .height = 14, .radius = 4 }));
}

QRect AdaptiveWidgetSkeleton::cardRect() const
{
    return rect().adjusted(kMarginX, kMarginY, -kMarginX, -kMarginY);
}

void AdaptiveWidgetSkeleton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    BoxDecoration decoration;
    decoration.fill = AppTheme::bgCard(this);
    QColor border = AppTheme::bdrNeutral(this);
    border.setAlphaF(0.3);
    decoration.borderColor = border;
    decoration.borderWidth = 0.5;
    decoration.radius = kRadius;
    decoration.shadows = AppTheme::shadowThemed(this);
    BoxPainter::paint(p, QRectF(cardRect()), decoration);
}
