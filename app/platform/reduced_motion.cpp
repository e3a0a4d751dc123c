#include "platform/reduced_motion.h"

ReducedMotion& ReducedMotion::instance()
{
    static ReducedMotion* motion = new ReducedMotion;
    return *motion;
}

bool ReducedMotion::isRequested()
{
    // No platform here tells Qt about a reduce-motion wish; only the override speaks.
    return instance().override_.value_or(false);
}

void ReducedMotion::setOverride(std::optional<bool> reduce)
{
    ReducedMotion& motion = instance();
    if (motion.override_ == reduce)
        return;
    motion.override_ = reduce;
    emit motion.changed();
}
