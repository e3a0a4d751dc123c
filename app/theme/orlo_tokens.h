// The theme extension that carries the thirteen core neutrals and accent colours inside each theme record.
#pragma once

#include <QColor>

#include <cstddef>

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

    // Every field linearly interpolated in ARGB at t (0 gives this instance, 1 gives `other`).
    OrloTokens lerp(const OrloTokens& other, qreal t) const;

    bool operator==(const OrloTokens& other) const;
    bool operator!=(const OrloTokens& other) const { return !(*this == other); }
};

size_t qHash(const OrloTokens& tokens, size_t seed = 0);
