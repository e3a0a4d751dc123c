#include "state/drop_claims.h"

#include "toolkit/frame_scheduler.h"

DropClaims& DropClaims::instance()
{
    static DropClaims* claims = new DropClaims();
    return *claims;
}

void DropClaims::add(const std::shared_ptr<DropClaim>& claim)
{
    if (!claim)
        return;
    claims_.removeAll(claim);
    claims_.append(claim);
    announce();
}

void DropClaims::remove(const std::shared_ptr<DropClaim>& claim)
{
    if (claims_.removeAll(claim) > 0)
        announce();
}

void DropClaims::announce()
{
    if (scheduled_)
        return;
    scheduled_ = true;
    FrameScheduler::afterFrame(this, [this] {
        scheduled_ = false;
        notifyListeners();
    });
}
