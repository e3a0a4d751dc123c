// Turns picked, dropped or pasted files into staged attachments of a composer: at most 10 staged and
// 25 MiB per file, large images recompressed, each file uploaded in turn while its staged entry follows
// the upload's progress and outcome.
#pragma once

#include "models/attachment.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class AttachmentStagingController;
struct PastedFile;

// A file handed to the intake. Its length is read when it is processed.
struct AttachmentIntakeFile {
    QString name;
    QString path;
    std::optional<QString> mimeType;

    // A file read from the clipboard, with the MIME type it was given there.
    static AttachmentIntakeFile fromPasted(const PastedFile& pasted);
    // A file picked or dropped by path: its name is the path's last part, its type comes from the name.
    static AttachmentIntakeFile fromPath(const QString& path);
};

// Uploads one staged attachment and returns it as the server left it (success with the server's id and
// URL, duplicate with the matching library file, or error with a message). Reports progress in percent.
// Throws std::exception when the upload could not be made at all. The file upload service fills this in.
using AttachmentUpload
    = std::function<QCoro::Task<Attachment>(const Attachment& attachment, std::function<void(int percent)> onProgress)>;

namespace AttachmentIntake {
inline constexpr int kMaxFiles = 10;
inline constexpr qint64 kMaxFileBytes = 26'214'400; // 25 MiB, inclusive

struct Callbacks {
    std::function<void(const QString& message)> onError; // an error toast
    std::function<void(const QString& title, const std::optional<QString>& message)> onWarning; // a warning toast
    // Whether the intake may still write into the staging controller (absent: yes).
    std::function<bool()> canWriteBack;
    // Called with the uploaded attachment when the server already holds the file.
    std::function<void(const Attachment& attachment)> onDuplicate;
};

// The MIME type of a file name for intake: the text after its last "." (when that dot is neither first nor
// last) looked up in the extension table; "application/octet-stream" otherwise.
QString mimeTypeForName(const QString& name);

// Processes the files one after another; completes when every kept file has been handled. `logTag` names
// the caller in the debug lines. Never throws.
QCoro::Task<void> addFiles(QList<AttachmentIntakeFile> files, QString logTag, AttachmentStagingController* staging,
                           AttachmentUpload upload, Callbacks callbacks);
} // namespace AttachmentIntake
