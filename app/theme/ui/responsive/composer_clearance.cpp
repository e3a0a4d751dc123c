#include "theme/ui/responsive/composer_clearance.h"

#include <algorithm>

ComposerClearance& ComposerClearance::instance()
{
    static ComposerClearance clearance;
    return clearance;
}

int ComposerClearance::of(const QWidget* context) const
{
    return rule_ ? std::max(0, rule_(context)) : 0;
}

void ComposerClearance::setRule(Rule rule)
{
    rule_ = std::move(rule);
    notifyListeners();
}
