// The title block at the top of desktop pages: the page's title in the serif display face with an optional
// caption under it and an optional action at the end, placed in the width band of the page's top bar (or
// in a content band of a given width). On narrower layouts the title belongs to the app bar, so only the
// caption shows, and without a caption the block takes no space.
//
// `ElegantPageTitle(ElegantPageTitleParams{title, caption, trailing, wide, maxWidth, topPadding})`: serif title,
// caption and action in the top-bar band (`wide`) or a content band of `maxWidth`; on narrow layouts only the
// caption (page block insets, 16 above), nothing without one.
#pragma once

#include "theme/text_style.h"
#include "theme/orlo_tokens.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class ThemedLabel;
class WidthBand;
class QVBoxLayout;

struct ElegantPageTitleParams {
    QString title;
    std::optional<QString> caption;        // a small line under the title
    QWidget* trailing = nullptr;           // an action at the end of the title row (taken over)
    bool wide = true;                      // the band of the page's top bar; false: a content band of maxWidth
    std::optional<int> maxWidth;           // widest content band, used when `wide` is false
    int topPadding = OrloSpacing::kLg;                   // space above the title on expanded layouts
};

class ElegantPageTitle : public QWidget {
    Q_OBJECT
public:
    explicit ElegantPageTitle(ElegantPageTitleParams params, QWidget* parent = nullptr);

    const ElegantPageTitleParams& params() const { return params_; }
    bool isExpandedLayout() const { return expanded_; }

    // The serif title style (the display face at 28, optical size 36, line height 1.15) and the caption text.
    static TextStyle titleStyle(const QWidget* context);
    static TextStyle captionStyle(const QWidget* context);

    // Parts, for the page and for tests: the expanded block with its band, and the narrow caption.
    QWidget* expandedBlock() const { return wideBlock_; }
    WidthBand* band() const { return band_; }
    ThemedLabel* titleLabel() const { return title_; }
    ThemedLabel* captionLabel() const { return caption_; }
    QWidget* narrowBlock() const { return narrowBlock_; }
    ThemedLabel* narrowCaptionLabel() const { return narrowCaption_; }
    QWidget* trailing() const { return trailing_; }

    // Re-reads the width class; called on its own on shows, moves and window resizes.
    void resolve();

private:

    ElegantPageTitleParams params_;
    bool expanded_ = false;
    QWidget* wideBlock_;
    WidthBand* band_;
    ThemedLabel* title_;
    ThemedLabel* caption_ = nullptr;
    QWidget* narrowBlock_;
    ThemedLabel* narrowCaption_ = nullptr;
    QPointer<QWidget> trailing_;
};
