#include "view_models/pending_action/approval_edit_hint.h"

#include "state/session_context_cache.h"

namespace {
bool approvalEditHintDone = false;
}

bool ApprovalEditHint::done()
{
    if (approvalEditHintDone)
        return true;
    const std::optional<SessionContext> session = SessionContextCache::getCached();
    return session && session->hasEditedDraft;
}

void ApprovalEditHint::markDone()
{
    approvalEditHintDone = true;
}

void ApprovalEditHint::resetForTests()
{
    approvalEditHintDone = false;
}
