// Square picture tiles of the picture library: `PictureTile` shows one picture of the user's (from its
// thumbnail address, else looked up by its library document id), `BlankPictureTile` a choice without a
// picture ("No frame", "See all"). Both are buttons when given a tap action (Tab, Space, Enter, focus
// ring), named for assistive technology by their label; the label is also the tooltip after half a second.
//
// A selected tile draws a thicker accent border and a check mark; a disabled picture tile is drawn at
// 45 % opacity and takes no taps; a transparent picture is drawn over a chequered backdrop.
//
// Tests: tests/proposals/poster_rows_test.cpp.
#pragma once

#include "theme/pressable_widget.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

struct PictureTileParams {
    QString label;
    std::function<void()> onTap;              // none: not tappable
    std::optional<QString> thumbnailUrl;
    std::optional<QString> documentId;        // looked up when the thumbnail is missing or fails
    bool selected = false;
    bool transparent = false;
    bool enabled = true;
    std::optional<QString> badge;
    int size = 72;
};

class PictureTile : public PressableWidget {
    Q_OBJECT
public:
    static constexpr qreal kDisabledOpacity = 0.45;

    explicit PictureTile(PictureTileParams params, QWidget* parent = nullptr);
    const PictureTileParams& params() const { return params_; }
    bool hasPicture() const { return !picture_.isNull(); }
    // The address the picture came from (or is being loaded from); empty while none is known.
    QString pictureAddress() const { return address_; }

    QSize sizeHint() const override { return { params_.size, params_.size }; }

signals:
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return params_.enabled && bool(params_.onTap); }
    void trigger() override;

private:
    void load(const QString& address, bool lookUpOnFailure);
    void lookUp();

    PictureTileParams params_;
    QImage picture_;
    QString address_;
    bool lookedUp_ = false;
};

struct BlankPictureTileParams {
    QString label;
    std::function<void()> onTap;
    std::optional<QChar> icon;
    std::optional<QString> bigText;           // above the label, and read before it
    bool selected = false;
    int size = 72;
};

class BlankPictureTile : public PressableWidget {
    Q_OBJECT
public:
    explicit BlankPictureTile(BlankPictureTileParams params, QWidget* parent = nullptr);
    const BlankPictureTileParams& params() const { return params_; }
    // What assistive technology reads: the big text and the label.
    QString accessibleLabel() const;

    QSize sizeHint() const override { return { params_.size, params_.size }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return bool(params_.onTap); }
    void trigger() override;

private:
    BlankPictureTileParams params_;
};
