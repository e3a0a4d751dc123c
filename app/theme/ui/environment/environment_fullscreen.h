// One live tile alone on a black full-screen stage: the tile centred, its label at the top left and a
// close button at the top right. Escape or the close button closes it; it fades in and out in 300 ms.
//
// `co_await openEnvironmentFullscreen(context, label, tile)`: the black stage in the dialog layer (fade 300 ms each
// way), label top left, close button "Exit full screen (Esc)"; Escape closes at once. The stage takes the tile and
// deletes it when it closes: pass a new tile.
//
// Tests: `tests/kit_camera/` (the stand-in camera of `camera_test_support.h` serves a picture, a multipart stream,
// an embed page and broken answers); shots `camera_tile_states_*`, `environment_scaffold_*`,
// `environment_fullscreen_*`.
#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

class AnimatedValue;
class ElegantIconButton;
class LiveCameraTile;

class EnvironmentFullscreenStage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 300;

    // The stage takes `tile`.
    EnvironmentFullscreenStage(QString label, LiveCameraTile* tile, QWidget* parent = nullptr);

    const QString& label() const { return label_; }
    LiveCameraTile* tile() const { return tile_; }
    ElegantIconButton* closeButton() const { return close_; }
    // Asks to close (Escape and the close button): closeRequested is emitted once.
    void requestClose();
    bool isCloseRequested() const { return closeRequested_; }

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString label_;
    QPointer<LiveCameraTile> tile_;
    ElegantIconButton* close_;
    bool closeRequested_ = false;
};

// Shows `tile` (which the stage takes) full screen over `context`'s window; finishes when the stage closed.
QCoro::Task<> openEnvironmentFullscreen(QWidget* context, QString label, LiveCameraTile* tile);
