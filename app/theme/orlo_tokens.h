// The theme extension that carries the thirteen core neutrals and accent colours inside each theme record,
// and the named colours beyond them (OrloColor), each with its light and its dark value.
//
// Widgets read a named colour for the theme in force where they are with AppTheme::color(widget, token);
// code without a widget that already knows the brightness uses OrloTokens::color(token, dark). A colour
// that does not follow the theme has equal light and dark values. No colour outside the theme files is
// written as a literal: add a token here (and its row in orlo_tokens.cpp) instead.
#pragma once

#include <QColor>

#include <array>
#include <cstddef>

enum class OrloColor {
    inkOnAccent, // text and glyphs on an accent or coloured fill
    inkOnMedia, // text, glyphs and light washes over pictures, video and the media stage
    mediaStage, // the backdrop of full-screen media and camera views; at an alpha, their scrims
    shadowInk, // shadows, shades, veils and barriers, always used at an alpha
    shadowSoftNear, // the near layer of a soft resting shadow
    shadowSoftFar, // the far layer of a soft resting shadow
    popupShadow, // the shadow under a popup menu
    pickerBarrier, // the barrier behind a list picker
    accountMenuBarrier, // the barrier behind the account menu
    sheetVeil, // the veil over the backdrop of a sheet
    sidebarDropdownShade, // one of the six rings of the sidebar dropdown's shade
    captionHover, // a window caption button under the pointer
    captionPressed, // a pressed window caption button
    captionCloseHover, // the close caption button under the pointer or pressed
    captionGlyph, // a caption button's glyph at rest
    captionGlyphActive, // a caption button's glyph under the pointer or pressed
    captionGlyphDim, // a pressed flyout caption button's glyph
    teamTileDark, // the dark team tile of the team pickers
    teamTileBlue, // the blue team tile of the team pickers
    noticeInfo, // the info tone of banners and toasts
    toneCritical, // the critical tone of tone chips and figures
    neutralInk, // loaders, empty media tiles and the table's quiet glyphs
    loaderTrack, // the track of a loading ring, used at an alpha
    shimmerEdge, // the clear ends of the shimmer band
    unreadFallback, // a notification's unread mark when its severity has no colour
    environmentSelectedFill, // the fill of the selected environment rail chip
    controlButtonFill, // a media control button's round fill
    controlButtonFillPressed, // a pressed media control button's round fill
    controlButtonRing, // the focus ring of a media control button
    switchThumb, // the thumb of a switch
    accentDeep, // the deeper accent of content cards' links and marks
    signInErrorFill, // the sign-in error box's fill
    signInErrorBorder, // the sign-in error box's border
    authGlow1, // the first glow of the sign-in backdrop (used at an alpha)
    authGlow2, // the second glow of the sign-in backdrop
    authGlow3, // the third glow of the sign-in backdrop
    authGlow4, // the fourth glow of the sign-in backdrop
    scoreHighInk, // a content card's high score text
    scoreMediumInk, // a content card's medium score text
    scoreLowInk, // a content card's low score text
    scoreHighFill, // a content card's high score badge
    scoreMediumFill, // a content card's medium score badge
    scoreLowFill, // a content card's low score badge
    consoleBackground, // the debug console (dark in both themes): its ground
    consoleTopLine, // the console's top rule and debug entries
    consoleText, // the console's text and info labels
    consoleMuted, // the console's muted text
    consoleWarning, // the console's warning entries
    consoleError, // the console's error entries
    consoleInfoMessage, // the console's info messages
    consoleSelection, // the console's selected row
    fileTypeBlue, // a file preview's glyph: images, word-processor documents
    fileTypePurple, // a file preview's glyph: video
    fileTypeAmber, // a file preview's glyph: audio, slide decks
    fileTypeRed, // a file preview's glyph: PDF documents
    fileTypeGreen, // a file preview's glyph: spreadsheets
    composerIdleStart, // an input bar's action button with nothing it can do: the gradient's start
    composerIdleEnd, // the same gradient's end
    fileTypeImage, // an attachment tile's glyph for pictures
    fileTypeVideo, // an attachment tile's glyph for video
    fileTypeDocument, // an attachment tile's glyph for documents
    fileTypeAudio, // an attachment tile's glyph for audio
    codeComment, // the code view: comments and quotes
    codeVariable, // the code view: variables, tags, names, selectors, patterns, deletions
    codeNumber, // the code view: numbers, built-ins, literals, types, parameters, meta, links
    codeAttribute, // the code view: attributes (keys)
    codeString, // the code view: strings, symbols, bullets, additions
    codeTitle, // the code view: titles and sections
    codeKeyword, // the code view: keywords and selector tags
    sheetRowTint, // every other row of a spreadsheet grid
    count
};

struct OrloColorEntry {
    OrloColor token;
    const char* name;
    QRgb light; // 0 never occurs: no token is fully transparent black
    QRgb dark;
};

struct OrloTokens {
    QColor bg;
    QColor bgSecondary;
    QColor bgCard;
    QColor canvas;
    QColor txtPrimary;
    QColor txtBody;
    QColor txtSecondary;
    QColor txtTertiary;
    QColor inkLine;
    QColor inkWash;
    QColor accent;
    QColor accentTint;
    QColor accentOn;

    static OrloTokens light();
    static OrloTokens dark();

    // The named colour `token` in the light or the dark theme.
    static QColor color(OrloColor token, bool dark);
    // Every named colour, in the order of OrloColor.
    static const std::array<OrloColorEntry, static_cast<size_t>(OrloColor::count)>& colorTable();

    // Every field linearly interpolated in ARGB at t (0 gives this instance, 1 gives `other`).
    OrloTokens lerp(const OrloTokens& other, qreal t) const;

    bool operator==(const OrloTokens& other) const;
    bool operator!=(const OrloTokens& other) const { return !(*this == other); }
};

size_t qHash(const OrloTokens& tokens, size_t seed = 0);

// Corner radii and spacings, shared by the light and the dark theme. A control takes its corner radius,
// its gaps, margins and padding from these steps; a value a control needs that is not a step stays a
// named constant of that control.
namespace OrloRadius {
inline constexpr int kXs = 4;
inline constexpr int kSm = 6;
inline constexpr int kMd = 8;
inline constexpr int kLg = 12;
inline constexpr int kXl = 16;
inline constexpr int kXxl = 20;
inline constexpr std::array<int, 6> kScale { kXs, kSm, kMd, kLg, kXl, kXxl };
}

namespace OrloSpacing {
inline constexpr int kXxs = 2;
inline constexpr int kXs = 4;
inline constexpr int kSm = 8;
inline constexpr int kMd = 12;
inline constexpr int kLg = 16;
inline constexpr int kXl = 20;
inline constexpr int kXxl = 24;
inline constexpr int kXxxl = 32;
inline constexpr std::array<int, 8> kScale { kXxs, kXs, kSm, kMd, kLg, kXl, kXxl, kXxxl };
}
