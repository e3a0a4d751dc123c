// The sign-in seed's fixed data, for tests that sign in against the local service.
#pragma once

inline constexpr const char kSignInDemoEmail[] = "demo@example.com";
inline constexpr const char kSignInDemoPassword[] = "demo-password";
inline constexpr const char kSignInDemoAccessToken[] = "demo-access-token";
inline constexpr const char kSignInDemoRefreshToken[] = "demo-refresh-token";
inline constexpr int kSignInDemoExpiresIn = 3600;
