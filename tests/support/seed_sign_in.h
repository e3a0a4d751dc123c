// The sign-in seed's fixed data, for tests that sign in against the local service.
//
// Local service: `seed_sign_in.cpp` serves `POST /auth/login` (`demo@example.com` / `demo-password`), a provider
// start page `GET /oauth/:provider` that sends the browser straight back with a code and the state (for the landing
// delivery of the in-app sign-in it shows a page whose buttons `#allow` and `#deny` post to
// `/oauth/:provider/consent`, which sends the browser to the landing page with tokens, or `error=access_denied`,
// and the state), `POST /oauth/desktop-exchange` (checks the verifier's SHA-256 against the challenge; one
// use per code), `/oauth/desktop-landing` and the failure report. Tests: `tests/signin/` (a real
// `QNetworkAccessManager` plays the browser against the listener).
#pragma once

inline constexpr const char kSignInDemoEmail[] = "demo@example.com";
inline constexpr const char kSignInDemoPassword[] = "demo-password";
inline constexpr const char kSignInDemoAccessToken[] = "demo-access-token";
inline constexpr const char kSignInDemoRefreshToken[] = "demo-refresh-token";
inline constexpr int kSignInDemoExpiresIn = 3600;
