// What the home sheets talk to on the general API host: the widget instance settings, the accounts not yet
// filed under a place, and the memory captures and trackers of the ids starting with "sheets-".
#pragma once

namespace seed_home_sheets {

inline constexpr char16_t kIdPrefix[] = u"sheets-";

// Widget instances: any id saves with 200; these answer otherwise.
inline constexpr char16_t kNoContentInstance[] = u"sheets-wi-204";       // 204, no body
inline constexpr char16_t kRefusedInstance[] = u"sheets-wi-refused";     // 422 with a "message"
inline constexpr char16_t kRefusedSentence[] = u"That focus is too vague for me to act on.";
inline constexpr char16_t kBrokenInstance[] = u"sheets-wi-broken";       // 500 without words

// Accounts without a place: three accounts, two places (one with a hint), 5 in all on the server. A save
// of an account whose id starts with kFailingAccount fails with 500.
inline constexpr char16_t kFailingAccount[] = u"sheets-acct-broken";

// Memory captures and trackers: ids starting with kFailingId fail (500); the rest succeed.
inline constexpr char16_t kFailingId[] = u"sheets-fail";
// A tracker whose pause fails but whose report goes through.
inline constexpr char16_t kNoPauseTracker[] = u"sheets-trk-nopause";

} // namespace seed_home_sheets
