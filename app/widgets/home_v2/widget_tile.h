// The card that shows one home dashboard module. A `WidgetTile` takes one `HomeWidget` and a requested
// `WidgetTileSize` and draws one of three bodies, chosen from the size and from what the card's metadata
// holds (`widgetTileBodyKind`, utils/widget_tile_choices.h): the small body (a title card with one line of
// text), the rich body (header, "The data", "What I would do next") or, in the editorial deck look, the
// empty deck card.
//
// The tile keeps no state of its own beyond presentation: every press ends in one of the actions its host
// gave it (`WidgetTileParams`), and an absent action leaves its control out (or inert). The only surfaces a
// tile opens itself are the widget settings sheet and the widget digest sheet, through the openers the app
// installs in `WidgetTileSheets::hooks()`.
//
// A host that wants another size, a refreshing overlay or a fade calls `setParams` (or builds a new tile);
// state below the tile (open sections, lane folds, queue memory, opened rows) survives `setParams` while the
// card id stays, and a new playback position redraws only the playbar and the progress strip.
//
// Tests: tests/home_tile/widget_tile_test.cpp, widget_tile_choices_test.cpp; shots in
// tests/screens/widget_tile_gallery.cpp.
#pragma once

#include "models/briefing_time_window.h"
#include "models/home_widget.h"
#include "utils/widget_tile_choices.h"
#include "widgets/home_v2/widget_tile_audio_state.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class AnimatedValue;
class RefreshingOverlay;

// The parameters of a tile. Every action is optional: an absent one leaves its control out.
struct WidgetTileParams {
    HomeWidget widget;
    WidgetTileSize size = WidgetTileSize::small;
    // The body fades to nothing over 200 ms while the host removes the card.
    bool dismissing = false;
    // The body is drawn under the refreshing overlay.
    bool refreshing = false;
    // The rich body fills the height its host gives it (the deck look always fills).
    bool fillHeight = false;
    // The editorial deck look.
    bool deck = false;
    // Only for `large`: the rich body has no header and no card frame (the host frames it).
    bool bare = false;

    // A tap on the card or its header.
    std::function<void()> onTap;
    // `persistent` false: dismiss for now; true: remove from the dashboard.
    std::function<void(bool persistent)> onDismiss;
    // The size picker of the more menu.
    std::function<void(WidgetTileSize size)> onSetSize;
    // "Refresh widget"; also the change hook of everything inside the card that acts on the server.
    std::function<void()> onRefresh;
    // The card is pinned to the dashboard.
    bool isSticky = false;
    std::function<void()> onToggleSticky;
    // A tap on a preview row.
    std::function<void(const HomeWidgetPreviewItem& item)> onItemTap;
    // Opens an in-app route (connect glyph, footer, rows, suggestions).
    std::function<void(const QString& route)> onOpenRoute;
    // The host's playback state; none: no playbar and no playable rows.
    std::optional<WidgetTileAudioState> audio;
    // Preview rows shown; none: 3 for small and medium, 7 for large.
    std::optional<int> maxRows;
    // The header controls offer no digest time windows.
    bool hideDigests = false;
};

// The two sheets a tile opens by itself. `hooks()` starts as `standard()` (the widget settings sheet, the
// widget digest sheet and the activity digest test of the card readers); tests put their own in place and
// restore `standard()`. An opener that is unset leaves its control out.
struct WidgetTileSheets {
    // The widget settings sheet, for the view that asked (the settings button of the header controls).
    std::function<void(QWidget* context, WidgetSettingsRequest request)> settings;
    // The widget digest sheet of a card for one time window, in the card's accent text colour.
    std::function<void(QWidget* context, QColor accent, const HomeWidget& widget, BriefingTimeWindow window)> digest;
    // Whether a card's module keeps an activity digest; unset: no card offers one.
    std::function<bool(const HomeWidget& widget)> hasDigest;

    static WidgetTileSheets& hooks();
    static WidgetTileSheets standard();
};

class WidgetTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 200;
    static constexpr int kOverlayRadius = 8;
    static constexpr int kDeckOverlayRadius = 24;

    explicit WidgetTile(WidgetTileParams params, QWidget* parent = nullptr);
    ~WidgetTile() override;

    const WidgetTileParams& params() const { return params_; }
    // New parameters for the same place: the body is rebuilt; state below it stays while the card id and
    // the body kind stay.
    void setParams(WidgetTileParams params);

    WidgetTileBodyKind bodyKind() const { return kind_; }
    // The body drawn now.
    QWidget* body() const { return body_; }
    // The overlay around the body while refreshing, else nullptr.
    RefreshingOverlay* overlay() const { return overlay_; }
    // The preview-row cap the body uses (the given one, else the size's default).
    int effectiveMaxRows() const;
    // The settings action of the header controls, none when the card offers no settings.
    std::function<void()> settingsAction() const;
    // The digest opener of the header controls, none without a digest or with `hideDigests`.
    std::function<void(BriefingTimeWindow)> digestOpener() const;

    // The body's opacity now (it fades to 0 over 200 ms while dismissing).
    qreal opacity() const;

private:
    static bool hasDigest(const HomeWidget& widget);
    void rebuild();
    void applyVeil();
    void applyFade();

    WidgetTileParams params_;
    WidgetTileBodyKind kind_ = WidgetTileBodyKind::small;
    QString shownId_;
    QWidget* body_ = nullptr;
    RefreshingOverlay* overlay_ = nullptr;
    AnimatedValue* fade_ = nullptr;
};
