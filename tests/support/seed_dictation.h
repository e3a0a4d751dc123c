// The dictation seed's fixed data, for tests that dictate against the local service.
//
// `seed_dictation.cpp` serves the transcription socket `/fennwick/ws/transcribe` on the assistant host: a
// token other than the sign-in seed's access token is refused by closing the socket (code 4001, reason
// "invalid token") before "ready"; otherwise the socket sends "ready" at once, one "partial" after the first
// audio frame, and on the client's stop frame "transcribing", one "final" and a normal close.
#pragma once

inline constexpr const char kDictationSeedPartial[] = "dictated by";
inline constexpr const char kDictationSeedFinal[] = "dictated by the local service";
inline constexpr int kDictationSeedRefusedCode = 4001;
inline constexpr const char kDictationSeedRefusedReason[] = "invalid token";
