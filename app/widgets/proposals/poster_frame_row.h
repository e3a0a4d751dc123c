// The frame choice of a poster or a video: a strip of the kit's frames (the suggested one marked
// "Suggested", frames that do not fit the shape dimmed and untappable unless picked) with a "No frame"
// tile, and the reading lines under it. The row keeps no state: it reports a picked frame id, or none for
// "No frame", through `onChanged`, and its owner records it.
//
// Tests: tests/proposals/poster_rows_test.cpp; gallery: tests/screens/image_proposal_gallery.cpp.
#pragma once

#include "widgets/proposals/picture_strip.h"
#include "widgets/proposals/poster_choices.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

struct PosterFrameRowParams {
    QList<PosterFrameOptionV1> options;
    std::optional<QString> pickedId;
    std::optional<QString> suggestedId;
    bool readOnly = false;
    std::function<void(const std::optional<QString>& id)> onChanged;
    QStringList unframedShapeLabels;
    std::optional<QString> shape;
    std::optional<QString> shapeLabel;
};

class PosterFrameRow : public QWidget {
    Q_OBJECT
public:
    explicit PosterFrameRow(PosterFrameRowParams params, QWidget* parent = nullptr);

    // The decisions the row draws from.
    static std::optional<PosterFrameOptionV1> optionFor(const PosterFrameRowParams& params, const std::optional<QString>& id);
    static bool fits(const PosterFrameRowParams& params, const PosterFrameOptionV1& frame);
    static std::optional<PosterFrameOptionV1> suggested(const PosterFrameRowParams& params);
    static QList<PictureStripOption> stripOptions(const PosterFrameRowParams& params);
    static QString readingLine(const PosterFrameRowParams& params);
    // The smaller lines: the shape mismatch of the picked frame, then the shapes without frames.
    static QStringList smallLines(const PosterFrameRowParams& params);

    PictureStrip* strip() const { return strip_; }

private:
    PictureStrip* strip_;
};
