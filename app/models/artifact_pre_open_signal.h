// Early notice that the assistant started creating a document or an image, so that the artifact panel
// can show a loading state before the result arrives.
#pragma once

#include <QString>

#include <optional>

struct ArtifactPreOpenSignal {
    QString fileName;
    QString kind;
    std::optional<QString> summary;

    friend bool operator==(const ArtifactPreOpenSignal&, const ArtifactPreOpenSignal&) = default;
};
