// What the file step of an ask card needs from outside the kit: the platform's file-open dialog and the
// upload of a picked file. Files answer the assistant with the ids the upload gives; the local paths
// never leave the device. `pickFiles` has a default (the system's dialog); `upload` is filled at start-up
// with the attachment upload (POST /upload/multiple). Tests give their own dialog.
#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

struct AskUploadedFile {
    QString id;
    QString name;
};

class AskFileHooks {
public:
    // The chosen files' full paths; empty when cancelled. `accept` lists extensions without dots.
    using PickFiles = std::function<QCoro::Task<QStringList>(QWidget* context, bool multiple, QStringList accept)>;
    // The uploaded file, or nothing when the upload failed.
    using Upload = std::function<QCoro::Task<std::optional<AskUploadedFile>>(QString path)>;

    PickFiles pickFiles;
    Upload upload;

    static AskFileHooks& instance();
};
