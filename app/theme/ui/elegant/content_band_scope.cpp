#include "theme/ui/elegant/content_band_scope.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

ContentBandScope::ContentBandScope(QWidget* child, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ContentBandScope"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setChild(child);
}

void ContentBandScope::setChild(QWidget* child)
{
    if (child_ == child)
        return;
    delete child_;
    child_ = child;
    if (child_)
        layout()->addWidget(child_);
}

bool ContentBandScope::isInside(const QWidget* context)
{
    for (const QWidget* ancestor = context ? context->parentWidget() : nullptr; ancestor;
         ancestor = ancestor->parentWidget()) {
        if (qobject_cast<const ContentBandScope*>(ancestor))
            return true;
    }
    return false;
}

qreal ContentBandScope::bandWidth(qreal available, qreal maxWidth, bool gutterPaid)
{
    if (!std::isfinite(available))
        return maxWidth;
    const qreal gutters = gutterPaid ? 0 : 2 * 48;
    if (available > gutters)
        return std::clamp(available - gutters, qreal(0), maxWidth);
    return std::min(available, maxWidth);
}

bool ContentBandScope::isExpanded(const QWidget* context)
{
    return context && context->window()->width() >= 840;
}
