// Whether the card still shows "Tap the words to change them": it stops once, in this run, an approve went
// out for a card whose body the user had changed (the card calls `markDone`), or when the cached session
// says the user has edited a draft before.
#pragma once

struct ApprovalEditHint {
    static bool done();
    static void markDone();
    static void resetForTests();
};
