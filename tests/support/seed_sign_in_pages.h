// The fixed data of the password reset, e-mail code and contact lead endpoints of the local service.
#pragma once

inline constexpr const char kPasswordResetCode[] = "123456";            // mailed to the demo account
inline constexpr const char kPasswordResetLinkToken[] = "demo-reset-token";
inline constexpr const char kEmailCodeVerificationKey[] = "demo-verification-key";
inline constexpr const char kEmailCode[] = "654321";
inline constexpr const char kEmailCodeAccessToken[] = "email-code-access-token";
inline constexpr const char kEmailCodeRefreshToken[] = "email-code-refresh-token";
