// A web image inside flowing content: framed, faded in, captioned with its alternative text and opened
// full screen in a zoomable viewer on click. An address that is not a web address, or a failed load,
// shows a quiet failure card that names the image instead.
//
// `InlineImage(InlineImageParams{src, alt, width, height, maxHeight, onTap, onError, failureLabel})`,
// `InlineImageFailureCard(label, description)`, `InlineImage::openViewer(context, src)` (the full-window
// `InlineImageViewer` in the dialog layer over a transparent barrier; Esc or any non-pan click closes).
#pragma once

#include "theme/pressable_widget.h"
#include "theme/orlo_tokens.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class NetworkPicture;
class PanZoomCanvas;

struct InlineImageParams {
    QString src {};
    QString alt {};                    // caption and failure description; may be empty
    std::optional<qreal> width {};
    std::optional<qreal> height {};
    std::optional<qreal> maxHeight {};    // caps the framed image and switches to the compact caption
    std::function<void()> onTap {};       // replaces opening the viewer
    std::function<void()> onError {};     // runs after the frame that shows the failure card
    std::optional<QString> failureLabel {}; // shown on the failure card instead of `src`
};

// The card in place of an image that cannot be shown: a picture glyph, the description and the label.
class InlineImageFailureCard : public QWidget {
    Q_OBJECT
public:
    static constexpr char16_t kGlyph = 0xE1C0;

    InlineImageFailureCard(QString label, QString description, QWidget* parent = nullptr);

    const QString& label() const { return label_; }
    const QString& description() const { return description_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    QString description_;
};

class InlineImage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCaptionGap = OrloSpacing::kSm;
    static constexpr int kCompactCaptionLines = 4;

    explicit InlineImage(InlineImageParams params, QWidget* parent = nullptr);

    const InlineImageParams& params() const { return params_; }
    // True when `src` begins with "http://" or "https://" (exactly, lower case).
    static bool isWebAddress(const QString& src);
    // The column's cross alignment: start with `maxHeight`, else centre with a width or height, else
    // stretch (0).
    static Qt::Alignment columnAlignment(const InlineImageParams& params);

    // The failure card when shown, else null.
    InlineImageFailureCard* failureCard() const { return failureCard_; }
    // The framed image area (null when the failure card stands in its place).
    QWidget* imageArea() const { return frame_; }
    NetworkPicture* picture() const { return picture_; }
    QWidget* caption() const { return caption_; }

    // Opens the full-screen viewer of `src` over `context`'s window; finishes when it closes.
    static QCoro::Task<> openViewer(QWidget* context, QString src);

private:
    void showFailure();
    void activate();

    InlineImageParams params_;
    QWidget* frame_ = nullptr;
    NetworkPicture* picture_ = nullptr;
    InlineImageFailureCard* failureCard_ = nullptr;
    QWidget* caption_ = nullptr;
};

// The viewer: the picture on a dark surface in a pan-and-zoom canvas, with a round close button. A
// click that is not a pan or zoom closes it, on the picture as well as on the surface.
class InlineImageViewer : public QWidget {
    Q_OBJECT
public:
    explicit InlineImageViewer(QString src, QWidget* parent = nullptr);

    PanZoomCanvas* canvas() const { return canvas_; }
    NetworkPicture* picture() const { return picture_; }
    QWidget* closeButton() const { return closeButton_; }
    QSize sizeHint() const override;

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PanZoomCanvas* canvas_;
    NetworkPicture* picture_;
    QWidget* closeButton_;
};

// The viewer's round close button: a circle of white at 12 % holding a white close glyph.
class InlineViewerCloseButton : public PressableWidget {
    Q_OBJECT
public:
    explicit InlineViewerCloseButton(std::function<void()> onPressed, QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(36, 36); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void trigger() override;

private:
    std::function<void()> onPressed_;
};
