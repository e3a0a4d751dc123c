// The phone rail of narrow windows: a 96-wide panel of large icon tiles that slides in over the page from
// the left or the right edge above a dimming scrim, with a "More" tile at its end. Every way out (a
// tile, "More", a tap on the scrim) slides it back and removes it before the chosen action runs.
#pragma once

#include "theme/pressable_widget.h"

#include <QChar>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;

struct MobileRailItem {
    QString label;
    std::optional<QString> iconAsset; // drawn tinted
    std::optional<QChar> icon;        // used when there is no asset
    std::function<void()> onTap;      // run after the rail has closed
};

class MobileRailTile : public PressableWidget {
    Q_OBJECT
public:
    MobileRailTile(QString label, std::function<void()> onTap, std::optional<QString> iconAsset,
                   std::optional<QChar> icon, bool muted, QWidget* parent = nullptr);

    QString label() const { return label_; }
    bool isMuted() const { return muted_; }
    QSize sizeHint() const override;

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    std::function<void()> onTap_;
    std::optional<QString> iconAsset_;
    std::optional<QChar> icon_;
    bool muted_;
};

class MobileRailPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 96;
    static constexpr int kDurationMs = 220;
    static constexpr QChar kMoreGlyph = QChar(57526);

    MobileRailPanel(bool fromLeft, QList<MobileRailItem> items, QList<MobileRailItem> extraItems,
                    std::function<void()> onMore, std::function<void()> dismiss, QWidget* parent);

    bool fromLeft() const { return fromLeft_; }
    // The curved animation value: 0 closed, 1 open.
    qreal openness() const;
    bool isClosing() const { return closing_; }
    // The panel's rectangle at the current openness, in this widget.
    QRectF panelRect() const;
    QList<MobileRailTile*> tiles() const;
    int dividerCount() const;

    // Slides the rail out, removes it, then runs `followUp` (when given). Later calls do nothing.
    void close(std::function<void()> followUp = {});

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QPointer<QWidget> previousFocus_;
    bool fromLeft_;
    std::function<void()> dismiss_;
    QWidget* column_;
    AnimatedValue* controller_;
    bool closing_ = false;
    std::function<void()> followUp_;
};

// Opens a rail over the window of `context` and returns at once; the rail removes itself when it closes.
MobileRailPanel* showMobileRail(QWidget* context, bool fromLeft, QList<MobileRailItem> items,
                                std::function<void()> onMore, QList<MobileRailItem> extraItems = {});
