// What the card actions of home cards talk to on the general API host: pending-action decisions for the
// ids starting with "card-act-", tracker health of the input streams of the same prefix, the feed placement
// question and answer, and two writes the server hands to cards.
#pragma once

#include <QString>

namespace seed_card_actions {

inline constexpr char16_t kIdPrefix[] = u"card-act-";
// A pending action whose decision the server cannot handle (501, no sentence of its own).
inline constexpr char16_t kUnsupportedId[] = u"card-act-501";
// A pending action whose decision the server refuses with its own sentence (409).
inline constexpr char16_t kRefusedId[] = u"card-act-taken";
inline constexpr char16_t kRefusedSentence[] = u"Someone on your team already answered this one.";

// The feed that has a question; "card-act-quiet" has none; "card-act-gone" answers 404 with ok false.
inline constexpr char16_t kFeedWithQuestion[] = u"card-act-feed";
inline constexpr char16_t kGoneFeedSentence[] = u"That feed was removed.";

// The two server-given writes: a follow-up enrolment (POST) and an item update (PATCH, id one segment).
// The item "card-act-locked" is refused with kLockedSentence.
inline constexpr char16_t kFollowUpPath[] = u"/card-actions/follow-up";
inline constexpr char16_t kItemPathPrefix[] = u"/card-actions/items/";
inline constexpr char16_t kLockedSentence[] = u"That item is locked while a send runs.";

} // namespace seed_card_actions
