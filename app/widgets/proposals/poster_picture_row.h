// The picture choice of a poster: the candidate pictures of the user's library, pictures the user
// uploaded or chose from the library while the row lives, and the picture currently chosen, in one strip
// with a "See all" tile ("+<n>": the user's uploaded pictures not in the strip); a reading line; and, unless
// read-only, "Upload a picture" and "Make a new one" (back to a picture made new; only while one is
// chosen). The row reports a chosen id, or none, through `onChanged`; its owner records it and passes the
// new `pickedId` back with setParams.
//
// The row's own state lives as long as the row (its owner keeps it across redraws): the count of the
// user's uploaded pictures (asked for once, unless read-only; none until it arrives or when it fails), the
// remembered pictures, and the picking and uploading flags that keep a second upload from starting.
// An upload that fails is logged and shown as an error toast, and clears both flags; nothing is chosen.
//
// Tests: tests/proposals/poster_rows_test.cpp (against the stand-in service).
#pragma once

#include "widgets/proposals/picture_strip.h"
#include "widgets/proposals/poster_choices.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

struct PosterPictureRowParams {
    PosterPictureChoiceV1 choice;
    std::optional<QString> whyLine;
    std::optional<QString> pickedId;
    bool readOnly = false;
    std::function<void(const std::optional<QString>& id)> onChanged;
};

class PosterPictureRow : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kUploadOrigin = "UPLOAD";

    explicit PosterPictureRow(PosterPictureRowParams params, QWidget* parent = nullptr);

    void setParams(PosterPictureRowParams params);
    const PosterPictureRowParams& params() const { return params_; }

    QList<PictureStripOption> stripOptions() const;
    QString readingLine() const;
    std::optional<int> pictureCount() const { return pictureCount_; }
    std::optional<int> moreCount() const;
    bool isPicking() const { return picking_; }
    bool isUploading() const { return uploading_; }
    PictureStrip* strip() const { return strip_; }

    // The row's actions, as its buttons run them.
    QCoro::Task<> upload();
    QCoro::Task<> browse();

signals:
    // After every change the row draws (count arrived, upload started or ended, a picture remembered).
    void refreshed();

private:
    void rebuild();
    void remember(const QString& id, const std::optional<QString>& thumbnailUrl, const std::optional<QString>& line);
    QCoro::Task<> countPictures();
    bool inChoice(const QString& id) const;

    PosterPictureRowParams params_;
    std::optional<int> pictureCount_;
    QList<QPair<QString, PictureStripOption>> remembered_;
    bool picking_ = false;
    bool uploading_ = false;
    QVBoxLayout* layout_;
    QWidget* body_ = nullptr;
    PictureStrip* strip_ = nullptr;
};
