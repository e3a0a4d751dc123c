// What the stand-in general host answers for the sending-mailbox lookup of a pending action
// (seed_mailbox_routing.cpp): GET /pending-actions/:id/sending-mailbox.
// - an id starting "ask-": kind "ask", reason "no_mailbox" and the two mailboxes below (the second the default);
// - an id starting "broken": 500 with kMailboxRoutingSeedFailure;
// - an id starting "slow-": the named mailbox after kMailboxRoutingSeedDelayMs;
// - any other id: kind "mailbox" naming kMailboxRoutingSeedConnection / kMailboxRoutingSeedAddress.
#pragma once

inline constexpr const char* kMailboxRoutingSeedConnection = "conn-ops";
inline constexpr const char* kMailboxRoutingSeedAddress = "ops@northwind.example";
inline constexpr const char* kMailboxRoutingSeedOtherConnection = "conn-sales";
inline constexpr const char* kMailboxRoutingSeedOtherAddress = "sales@northwind.example";
inline constexpr const char* kMailboxRoutingSeedFailure = "Mailbox lookup is unavailable";
inline constexpr int kMailboxRoutingSeedDelayMs = 150;
