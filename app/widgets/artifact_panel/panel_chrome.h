// The small controls that frame the artifact panel's header and its actions.
//
// - `PanelIconButton`: the 32 by 32 icon button of every header action: a glyph at the given size, the
//   secondary text colour (or the given colour) while enabled, the tertiary colour while disabled; a 6 %
//   overlay with 6 px corners while hovered (fading over 80 ms); a hand pointer only while enabled. It is
//   enabled exactly when it has a tap action. Its tooltip (also its accessible name) shows after 400 ms.
// - `PanelChromeDivider`: a 0.5 px by 20 px vertical rule in the neutral border colour with 8 px on each side.
// - `PanelBusySpinner`: a 17 px ring with a 1.5 px stroke; `PanelBusyIndicator`: that spinner centred in a
//   32 by 32 box in the secondary text colour, so a bar does not shift when a button turns busy.
// - `OpenEditorButton`: a `PanelIconButton` reading "Open in editor" with the editor glyph at 18 px.
//
// The header actions of other files use these controls; tests: tests/artifact_panel/.
#pragma once

#include "theme/pressable_widget.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;
class CircularLoader;

// Glyphs of the icon font the panel and its header actions use.
namespace PanelGlyphs {
inline constexpr char16_t kDocument = 0xE0CC;     // file-text
inline constexpr char16_t kTable = 0xE17D;        // table
inline constexpr char16_t kSheet = 0xE157;        // sheet
inline constexpr char16_t kPicture = 0xE0F6;      // image
inline constexpr char16_t kFilm = 0xE0D0;         // film
inline constexpr char16_t kAudio = 0xE55A;        // audio-lines
inline constexpr char16_t kPresentation = 0xE4AE; // presentation
inline constexpr char16_t kMagazine = 0xE348;     // newspaper
inline constexpr char16_t kHistory = 0xE1F5;      // history
inline constexpr char16_t kSave = 0xE14D;         // save
inline constexpr char16_t kClose = 0xE1B2;        // x
inline constexpr char16_t kChat = 0xE117;         // message-square
inline constexpr char16_t kEditor = 0xE320;       // file-pen-line
inline constexpr char16_t kPencil = 0xE1F9;       // pencil
inline constexpr char16_t kEye = 0xE0BA;          // eye
inline constexpr char16_t kWarning = 0xE193;      // alert-triangle
inline constexpr char16_t kLock = 0xE10B;         // lock
inline constexpr char16_t kInfo = 0xE0F9;         // info
} // namespace PanelGlyphs

struct PanelIconButtonParams {
    QString tooltip;
    char16_t glyph = PanelGlyphs::kDocument;
    std::function<void()> onTap;       // empty: disabled
    std::optional<QColor> iconColor;   // absent: the secondary text colour
    qreal iconSize = 18;
};

class PanelIconButton : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kBox = 32;
    static constexpr int kTooltipDelayMs = 400;
    static constexpr int kHoverMs = 80;

    explicit PanelIconButton(PanelIconButtonParams params, QWidget* parent = nullptr);

    const PanelIconButtonParams& params() const { return params_; }
    void setParams(PanelIconButtonParams params);
    bool isEnabledButton() const { return bool(params_.onTap); }
    // The glyph colour now: tertiary when disabled, else the given colour or the secondary colour.
    QColor glyphColor() const;
    // The overlay's opacity now (0 while not hovered, 0.06 once the hover fade is done).
    qreal overlayOpacity() const;
    // Runs the tap action when enabled (a click, a key or assistive technology).
    Q_INVOKABLE void activate();

    QSize sizeHint() const override { return { kBox, kBox }; }

protected:
    bool acceptsPress() const override { return isEnabledButton(); }
    void trigger() override { activate(); }
    void pointerStateChanged() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    PanelIconButtonParams params_;
    AnimatedValue* hover_;
};

class PanelChromeDivider : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideSpace = 8;
    static constexpr int kHeight = 20;
    explicit PanelChromeDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class PanelBusySpinner : public QWidget {
    Q_OBJECT
public:
    explicit PanelBusySpinner(int size, QColor color, QWidget* parent = nullptr);
    CircularLoader* loader() const { return loader_; }

private:
    CircularLoader* loader_;
};

class PanelBusyIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpinnerSize = 17;
    explicit PanelBusyIndicator(QWidget* parent = nullptr);
    PanelBusySpinner* spinner() const { return spinner_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    PanelBusySpinner* spinner_;
};

class OpenEditorButton : public PanelIconButton {
    Q_OBJECT
public:
    explicit OpenEditorButton(std::function<void()> onTap, qreal iconSize = 18, QWidget* parent = nullptr);
};
