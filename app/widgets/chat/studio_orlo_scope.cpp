#include "widgets/chat/studio_orlo_scope.h"

#include "toolkit/widgets/find_ancestor.h"

StudioOrloScope::StudioOrloScope(Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , callbacks_(std::move(callbacks))
{
    setObjectName(QStringLiteral("studioOrloScope"));
}

StudioOrloScope* StudioOrloScope::maybeOf(const QWidget* context)
{
    return context ? findAncestor<StudioOrloScope>(context) : nullptr;
}
