// A tile of the home dashboard as the screen context reads it: its id, title, subtitle and the metadata
// the server sent with it, with the preview rows kept in that metadata.
//
// `HomeWidget::fromJson` reads the card ("id", "title", "subtitle", "metadata"); `previewItems()` parses the
// metadata's "previewItems" list (rows that do not read are left out), `previewRemainder()` the number of rows
// the preview did not list. `HomeWidgetPreviewItem::fromJson` reads one preview row.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct HomeWidgetPreviewItem {
    QString title;
    std::optional<QString> subtitle;

    // "title" is required text, "subtitle" optional text; anything else fails the read (nothing is
    // returned and `error`, when given, names the field).
    static std::optional<HomeWidgetPreviewItem> fromJson(const QJsonObject& json, QString* error = nullptr);

    friend bool operator==(const HomeWidgetPreviewItem&, const HomeWidgetPreviewItem&) = default;
};

struct HomeWidget {
    QString id;
    QString title;
    std::optional<QString> subtitle;
    std::optional<QJsonObject> metadata;

    // Lenient: a missing or mistyped field takes its default.
    static HomeWidget fromJson(const QJsonObject& json);

    // The metadata's "previewItems" rows; empty when absent or not a list.
    QList<HomeWidgetPreviewItem> previewItems() const;
    // The metadata's "previewRemainder", a number truncated toward zero; 0 when absent or not a number.
    int previewRemainder() const;
};
