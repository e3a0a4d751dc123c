// The bodies of a home card's tile other than the rich one, and the pieces they share with it.
//
// `TileBodyInputs`: what the tile hands a body: its parameters unchanged, the body choice, the settings
// action and the digest opener; `controls()` builds the header controls' inputs from them (the dismiss action
// only for a dismissible card).
// `TileCardFrame(look, child)`: the card's frame: the themed clean card, the mobile deck
// card, or nothing (`bare`).
// `TileSmallBody(inputs)`: the title card: kicker, title in the deck's small title, the whole-business note,
// the small line (two lines at most), the stage breakdown without its bar; the connect glyph at the right for
// a card with nothing connected; the header controls 12 px from the top and right edges. A tap on the column
// runs `onTap`.
// `TileEmptyDeckCard(inputs)`: in the deck look, the rich header over a column resting on the bottom edge:
// the area illustration (from 360 px of height, when it loads) or the card's glyph, the card's empty line and
// its tagline.
// `TileEmptyDataView(widget)`: what "The data" shows for an all-zero stat grid in the deck look.
// `TileBottomAnchored(child)`: rests its child on its bottom edge inside 24 px sides and 32 px below; a
// taller child is cut at the top; it never scrolls.
#pragma once

#include "utils/widget_tile_choices.h"
#include "widgets/home_v2/tile_header.h"
#include "widgets/home_v2/widget_tile.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class TileRichHeader;
struct WidgetTagline;

struct TileBodyInputs {
    WidgetTileParams tile;
    WidgetTileBodyChoice choice;
    std::function<void()> onSettings;
    std::function<void(BriefingTimeWindow window)> openDigest;

    TileControlsParams controls() const;
};

enum class TileFrameLook { clean, deck, none };

class TileCardFrame : public QWidget {
    Q_OBJECT
public:
    TileCardFrame(TileFrameLook look, QWidget* child, QWidget* parent = nullptr);

    TileFrameLook look() const { return look_; }
    QWidget* child() const { return child_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TileFrameLook look_;
    QWidget* child_;
};

class TileSmallBody : public QWidget {
    Q_OBJECT
public:
    static constexpr int kControlsInset = 12;

    explicit TileSmallBody(TileBodyInputs inputs, QWidget* parent = nullptr);

    // The small line as shown, none when there is none.
    std::optional<QString> lineText() const { return line_; }
    PressableWidget* tapArea() const { return tapArea_; }
    TileEditorialKicker* kicker() const { return kicker_; }
    TileWholeBusinessNote* wholeBusinessNote() const { return note_; }
    QWidget* connectGlyph() const { return glyph_; }
    QWidget* stageBreakdown() const { return stages_; }
    TileTopRightControls* controls() const { return controls_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeControls();

    TileBodyInputs inputs_;
    std::optional<QString> line_;
    PressableWidget* tapArea_ = nullptr;
    TileEditorialKicker* kicker_ = nullptr;
    TileWholeBusinessNote* note_ = nullptr;
    QWidget* glyph_ = nullptr;
    QWidget* stages_ = nullptr;
    TileTopRightControls* controls_ = nullptr;
};

class TileBottomAnchored : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 24;
    static constexpr int kBottom = 32;

    explicit TileBottomAnchored(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return { 0, 0 }; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* child_;
};

// The area illustration of an empty card (tinted faint, shifted left), or, when it does not load or the
// card is too short for it, what `fallback` says: the card's 56 px glyph, or nothing.
class TileEmptyArt : public QWidget {
    Q_OBJECT
public:
    enum class Fallback { glyph, nothing };

    TileEmptyArt(const HomeWidget& widget, QSize artSize, int shift, Fallback fallback, QWidget* parent = nullptr);

    // Whether the illustration is drawn now (else the fallback).
    bool showsIllustration() const { return illustration_; }
    // Allows or forbids the illustration (the empty deck card allows it from 360 px of height).
    void setRoom(bool room);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply();

    std::optional<QString> art_;
    bool artLoads_ = false;
    char16_t icon_;
    std::optional<QString> iconAsset_;
    QSize artSize_;
    int shift_;
    Fallback fallback_;
    bool room_ = true;
    bool illustration_ = false;
};

class TileEmptyDeckCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kArtHeight = 360;

    explicit TileEmptyDeckCard(TileBodyInputs inputs, QWidget* parent = nullptr);

    TileRichHeader* header() const { return header_; }
    TileEmptyArt* art() const { return art_; }
    // The line as drawn (a full stop added), none without one.
    std::optional<QString> lineText() const { return line_; }
    QWidget* tagline() const { return tagline_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TileBodyInputs inputs_;
    TileRichHeader* header_ = nullptr;
    TileEmptyArt* art_ = nullptr;
    std::optional<QString> line_;
    QWidget* tagline_ = nullptr;
};

class TileEmptyDataView : public QWidget {
    Q_OBJECT
public:
    explicit TileEmptyDataView(const HomeWidget& widget, QWidget* parent = nullptr);

    const QString& lineText() const { return line_; }
    TileEmptyArt* art() const { return art_; }

private:
    QString line_;
    TileEmptyArt* art_ = nullptr;
};

// The tagline under an empty card's line: 18 px, the gerund, 6 px, the line in the deck body style at 15.
QWidget* makeTileEmptyTagline(const WidgetTagline& tagline, QWidget* parent = nullptr);
