// The frame and picture choices of a poster plan (and the frame choice of a video): the wire models the
// rows of poster_frame_row.h and poster_picture_row.h show.
//
// Readers take a `bad` flag that a strict key of another JSON type sets (the payload reader then gives
// nothing); a choice that lacks its required keys is simply none. Writers always write the keys listed
// with each type, in that order.
//
// Tests: tests/proposals/poster_rows_test.cpp.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One frame of the brand kit.
struct PosterFrameOptionV1 {
    QString id;                        // never empty
    std::optional<QString> thumbnailUrl;
    std::optional<QString> line;       // a short description of the frame
    QString shape;
    QString shapeLabel;
    bool shapeFits = false;            // true only for a JSON true

    static std::optional<PosterFrameOptionV1> fromJson(const QJsonObject& object, bool& bad);
    static std::optional<PosterFrameOptionV1> fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
};

// The frame options read from every map member of a list that the option reader accepts, in order. The
// first form marks `bad` for a strict key of another type (the image payload then fails as a whole); the
// second, for readers without that rule (a video's frame choice), leaves such an option out.
QList<PosterFrameOptionV1> frameOptionsFromJson(const QJsonValue& list, bool& bad);
QList<PosterFrameOptionV1> frameOptionsFromJson(const QJsonValue& list);

struct PosterFrameChoiceV1 {
    QString picked;                    // carried, not shown
    std::optional<QString> suggested;
    QList<PosterFrameOptionV1> options;
    QStringList unframed;              // shapes without a frame of the user's

    // None unless the value is a map with a string "picked" and a list "options".
    static std::optional<PosterFrameChoiceV1> fromJson(const QJsonValue& value, bool& bad);
    QJsonObject toJson() const;
};

// One candidate picture of the user's library.
struct PosterPictureOptionV1 {
    QString id;                        // the library document id; never empty
    std::optional<QString> thumbnailUrl;
    std::optional<QString> line;       // what the picture shows
    std::optional<double> probability;

    static std::optional<PosterPictureOptionV1> fromJson(const QJsonObject& object, bool& bad);
    QJsonObject toJson() const;
};

struct PosterPictureChoiceV1 {
    QString source;                    // carried, not shown
    QString picked;                    // carried, not shown
    QList<PosterPictureOptionV1> options;

    // None unless the value is a map with strings "source" and "picked" and a list "options".
    static std::optional<PosterPictureChoiceV1> fromJson(const QJsonValue& value, bool& bad);
    QJsonObject toJson() const;
};
