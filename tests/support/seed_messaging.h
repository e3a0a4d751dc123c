// The demo direct-message inboxes of seed_messaging.cpp, for tests that compare against them.
#pragma once

namespace seed_messaging {

// The Facebook page and the Instagram account linked to it.
inline constexpr const char kPageId[] = "page-harbour";
inline constexpr const char kIgAccountId[] = "ig-harbour";
// A Messenger thread with four messages, the oldest from the customer.
inline constexpr const char kFacebookThread[] = "fb-dana";
// The WhatsApp thread whose reply window has closed; its id is the contact's phone number.
inline constexpr const char kClosedWhatsAppThread[] = "+1 555 0123";
// The product of the catalogue (GET /connections/vendor-accounts) that is off: the Instagram account's
// direct messages; the page's Messenger product is on.
inline constexpr const char kMessagesOffProduct[] = "meta_instagram_dm";
inline constexpr const char kWindowClosedMessage[] = "The 24-hour reply window has closed on this thread.";

} // namespace seed_messaging
