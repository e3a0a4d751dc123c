// The fixed data of the password reset, e-mail code and contact lead endpoints of the local service.
//
// Local service: `seed_sign_in_pages.cpp` serves `/auth/reset-password/request|verify` (code `kPasswordResetCode`,
// link token `kPasswordResetLinkToken` for the demo e-mail), `/oauth/verify-email`, `/oauth/verify-otp` (code
// `kEmailCode`) and `POST /lead/submit` on the general host.
//
// Tests: `tests/signin_pages/` (`SigninPagesWorld`: the real route table against the local service, a recording URL
// launcher and toast presenter); shots `forgot_*`, `reset_link_*`, `collect_email_*`, `contact_*` with
// QUENBY_SHOTS_DIR set.
#pragma once

inline constexpr const char kPasswordResetCode[] = "123456";            // mailed to the demo account
inline constexpr const char kPasswordResetLinkToken[] = "demo-reset-token";
inline constexpr const char kEmailCodeVerificationKey[] = "demo-verification-key";
inline constexpr const char kEmailCode[] = "654321";
inline constexpr const char kEmailCodeAccessToken[] = "email-code-access-token";
inline constexpr const char kEmailCodeRefreshToken[] = "email-code-refresh-token";
