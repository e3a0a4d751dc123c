// The pictures and films an action produced, as a wrapping row of at most four tiles (144 by 180, 12 px
// corners, 12 px apart) indented from the left. A picture is loaded from its address and cropped to fill
// its tile; one that cannot be loaded shows a placeholder and stays tappable. A film shows a play mark.
// Each tile is a keyboard-operable button named by the medium's alt text, else "Open the film" or "Open
// the picture". Opening a medium: one with an artifact id goes to the artifact panel (title: its alt text,
// none lets the panel name it from the address), any other opens in the browser. Only https addresses
// reach the strip (`OutcomeMedia::listFrom`); the strip checks again before opening.
#pragma once

#include "theme/pressable_widget.h"
#include "utils/pending_action_status.h"

#include <QCoroTask>
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QList>
#include <QWidget>

#include <functional>


class OutcomeMediaStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxTiles = 4;
    static constexpr int kTileWidth = 144;
    static constexpr int kTileHeight = 180;

    OutcomeMediaStrip(const QList<OutcomeMedia>& media, int indent, QWidget* parent = nullptr);

    // How many tiles are shown.
    int tileCount() const;
    // Opens the medium of tile `index`.
    void open(int index);

private:
    QList<OutcomeMedia> media_;
};

// One tile of the strip.
class OutcomeMediaTile : public PressableWidget {
    Q_OBJECT
public:
    OutcomeMediaTile(bool video, const QString& accessibleName, const QString& url, std::function<void()> onOpen, QWidget* parent = nullptr);

    bool isVideo() const { return video_; }
    // True once the picture arrived; false while it loads, after a failure and for a film.
    bool hasPicture() const { return !picture_.isNull(); }
    // True when the picture could not be loaded.
    bool failed() const { return failed_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void trigger() override;
    qreal focusRingRadius() const override { return 12; }

private:
    static QCoro::Task<> outcomeMediaFetch(QPointer<OutcomeMediaTile> self, QUrl address);

    bool video_;
    std::function<void()> onOpen_;
    QImage picture_;
    bool failed_ = false;
};
