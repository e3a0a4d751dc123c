// Choosing pictures of the user's library: the device's file dialog for one picture, uploading a picture
// into the library, and the library picker sheet.
//
// - `pickPictureFromDevice`: one image file through the composer's file picker seam
//   (ComposerInputBar::pickers().pickFiles); none when the user cancels; a failure is logged and gives none.
// - `uploadPicture`: stages the file as an attachment and uploads it (FileUploadService); error and warning
//   toasts show while `context` is still shown. Gives the existing document's id with `duplicate` for a
//   file the library already holds, the new document's id for a real upload (not a local id made from the
//   file's name), none otherwise. An exception while staging is rethrown after the staging is released.
// - `showImageLibraryPicker`: a sheet with the title and the search field ("Search your pictures, e.g. shop
//   front, evening"; typing reloads 300 ms after the last key, see ImageLibraryPickerModel). Its body is at
//   most 62 % of the window's height, between 280 and 560, in 4 columns from 480 wide (else 3): "Best for
//   this poster" (the best pictures) when given, then the section titled `allLabel` with the upload tile
//   first (when uploads are allowed), shimmer cells while loading, the library's pictures page after page
//   as the grid scrolls (it loads until it overflows by 240 pixels or the pages run out), and the notes
//   "Couldn't load your pictures." / "Couldn't load more of your pictures." with "Try again", or, when
//   nothing shows, "Nothing matches "<query>"." / "No pictures yet. Upload one to start." / "No images in
//   your library yet.". A picked picture closes it with that pick, the upload tile with a pick without id,
//   a dismissal with none. `PictureLibraryHooks::instance().picker`, when set, replaces the sheet, and
//   `.upload` the upload (tests).
//
// Tests: tests/proposals/picture_library_test.cpp, tests/picture_tiles/ (against the stand-in service).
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
    std::optional<QString> id;            // none: the upload choice (the caller runs its own upload)
    std::optional<QString> url;           // the file's address
    std::optional<QString> thumbnailUrl;
    std::optional<QString> name;          // the file name
    std::optional<QString> line;
};

struct ImageLibraryPickerOptions {
    QString title;
    QString allLabel = QStringLiteral("All your pictures");
    bool allowUpload = false;
    QList<LibraryPictureRef> best;
    std::optional<QString> origin;
    std::optional<QString> selectedId;
    bool showFormatBadge = false;
};

struct PictureLibraryHooks {
    std::function<QCoro::Task<std::optional<ImageLibraryPick>>(QWidget* context, ImageLibraryPickerOptions options)> picker;
    // Replaces the upload (tests).
    std::function<QCoro::Task<std::optional<UploadedPicture>>(QWidget* context, QString path)> upload;
    static PictureLibraryHooks& instance();
};

namespace picture_library {

QCoro::Task<std::optional<QString>> pickPictureFromDevice(QWidget* context);
QCoro::Task<std::optional<UploadedPicture>> uploadPicture(QWidget* context, QString path);
QCoro::Task<std::optional<ImageLibraryPick>> showImageLibraryPicker(QWidget* context, ImageLibraryPickerOptions options);

// A library file's picture address: "thumbnailUrl", else "url", else "fetchUrl"; none when all are blank.
std::optional<QString> pictureAddressOf(const QJsonObject& item);
// The same for a found file: its thumbnail, else its address.
std::optional<QString> pictureAddressOf(const FoundFile& item);

} // namespace picture_library
