// Choosing pictures of the user's library: the device's file dialog for one picture, uploading a picture
// into the library, and the library picker sheet.
//
// - `pickPictureFromDevice`: one image file through the composer's file picker seam
//   (ComposerInputBar::pickers().pickFiles); none when the user cancels; a failure is logged and gives none.
// - `uploadPicture`: stages the file as an attachment and uploads it (FileUploadService); error and warning
//   toasts show while `context` is still shown. Gives the existing document's id with `duplicate` for a
//   file the library already holds, the new document's id for a real upload (not a local id made from the
//   file's name), none otherwise. An exception while staging is rethrown after the staging is released.
// - `showImageLibraryPicker`: a sheet with the title, "Best for this poster" (the best pictures), the
//   library's pictures of the origin (30 a page, "Show more" while there are more) with the search hint
//   "Search your pictures, e.g. shop front, evening", and, when uploads are allowed, an upload tile. A
//   picked picture closes it with that pick, the upload tile with a pick without id, a dismissal with none.
//   `PictureLibraryHooks::instance().picker`, when set, replaces the sheet, and `.upload` the upload (tests).
//
// Tests: tests/proposals/picture_library_test.cpp (against the stand-in service).
#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

struct FoundFile;

class QWidget;

struct UploadedPicture {
    QString id;
    bool duplicate = false;
};

// A picture offered among the best picks of the library picker.
struct LibraryPictureRef {
    QString id;
    std::optional<QString> thumbnailUrl;
    std::optional<QString> line;
    bool recommended = true;   // the poster picture row offers its strip as plain picks
};

struct ImageLibraryPick {
    std::optional<QString> id;            // none: the upload choice
    std::optional<QString> thumbnailUrl;
    QString name;
    std::optional<QString> line;
};

struct ImageLibraryPickerOptions {
    QString title;
    QString allPicturesLabel = QStringLiteral("All your pictures");
    bool allowUpload = false;
    QList<LibraryPictureRef> best;
    std::optional<QString> origin;
    std::optional<QString> selectedId;
    bool formatBadge = false;
};

struct PictureLibraryHooks {
    std::function<QCoro::Task<std::optional<ImageLibraryPick>>(QWidget* context, ImageLibraryPickerOptions options)> picker;
    // Replaces the upload (tests).
    std::function<QCoro::Task<std::optional<UploadedPicture>>(QWidget* context, QString path)> upload;
    static PictureLibraryHooks& instance();
};

namespace picture_library {

inline constexpr int kPickerPageSize = 30;

QCoro::Task<std::optional<QString>> pickPictureFromDevice(QWidget* context);
QCoro::Task<std::optional<UploadedPicture>> uploadPicture(QWidget* context, QString path);
QCoro::Task<std::optional<ImageLibraryPick>> showImageLibraryPicker(QWidget* context, ImageLibraryPickerOptions options);

// A library file's picture address: "thumbnailUrl", else "url", else "fetchUrl"; none when all are blank.
std::optional<QString> pictureAddressOf(const QJsonObject& item);
// The same for a found file: its thumbnail, else its address.
std::optional<QString> pictureAddressOf(const FoundFile& item);

} // namespace picture_library
