#include "widgets/pending_action/approval_card_hook.h"

ApprovalCardHook::Factory& ApprovalCardHook::factory()
{
    static Factory factory;
    return factory;
}
