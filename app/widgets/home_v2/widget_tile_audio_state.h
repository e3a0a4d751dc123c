// The audio playback state a home page hands its tiles. The page owns the one player; it builds this value
// afresh for every tile on every rebuild, so at most one item (a preview row or a card's digest) plays
// across all tiles. The tiles only show the state and call `onToggle` and `onSeek`; they never play
// anything themselves.
#pragma once

#include "models/home/preview_item.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

struct WidgetTileAudioState {
    // The preview item (or digest) whose audio is loaded; none when nothing is loaded.
    std::optional<QString> playingItemId;
    std::chrono::milliseconds position { 0 };
    // Zero until the player reports the length.
    std::chrono::milliseconds duration { 0 };
    bool loading = false;
    bool playing = false;
    // Start, pause or resume that item's audio.
    std::function<void(const HomeWidgetPreviewItem& item)> onToggle;
    // Move the loaded audio to that position.
    std::function<void(std::chrono::milliseconds position)> onSeek;

    bool isActive(const HomeWidgetPreviewItem& item) const { return playingItemId && *playingItemId == item.id; }
};
