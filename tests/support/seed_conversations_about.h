// Conversations held about calendar items, on the general API host: POST "/conversations/about" answers the
// groups of the ids it knows (in a "data" envelope); GET "/documents/:id/conversations" lists the
// conversations of the document "cal-about-doc".
#pragma once

namespace seed_conversations_about {

// Two conversations about proposing a new time and one about a reply draft (which made a document).
inline constexpr char16_t kEventId[] = u"cal-about-1";
// One conversation about researching the meeting.
inline constexpr char16_t kOtherEventId[] = u"cal-about-2";
// Answered after 400 ms, so that a later lookup overtakes it.
inline constexpr char16_t kSlowEventId[] = u"cal-about-slow";
// Answered with 500.
inline constexpr char16_t kFailingEventId[] = u"cal-about-500";
inline constexpr char16_t kDocumentId[] = u"cal-about-doc";

} // namespace seed_conversations_about
