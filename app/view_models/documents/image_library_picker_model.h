// What the image library picker shows, decided without widgets: the library's pictures of one origin for
// the current search, page by page, with the loading and failure states of the first and the next page.
//
// - Search: `setSearchText` restarts a 300 ms timer on the model's clock; when it fires, `load` runs with
//   the text. The effective query of a text is the text trimmed, or "" under 2 characters, so a one-letter
//   search does not reload a library already loaded without a query.
// - `load(text)`: the first page (50 images of the origin, the query when not empty). Nothing happens when
//   nothing is loading, the last load did not fail and the effective query is unchanged. An answer is
//   used only while the model lives and the search's effective query is still this one. Every file of the
//   answer counts as seen; the shown files leave out those marked linked.
// - `loadMore()`: the next page, only with a cursor and while neither page loads nor the first failed. Its
//   answer is used only while not loading and both the query and the cursor are still the ones it asked
//   with; files already seen are dropped; paging stops when the server sends the same cursor again or no
//   new file came. A failure sets `moreFailed` (cleared by `retryMore` or `clearMoreFailed`).
// - `pageLanded()` is emitted after each first or next page that left a cursor: the view then checks
//   whether its grid still needs filling (less than 240 pixels below what is visible).
// - `libraryFormatLabel(name)`: the badge of a picture file ("PNG", "JPG", "SVG", "WEBP", "GIF", "BMP").
//
// Failures are logged "[ImageLibraryPicker] <what> failed: <error>".
//
// Tests: tests/picture_tiles/image_library_picker_model_test.cpp (against the stand-in service).
#pragma once

#include "models/document_library.h"
#include "toolkit/change_notifier.h"
#include "toolkit/clock.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The badge text of a picture file, or none for other files and names without an extension.
std::optional<QString> libraryFormatLabel(const QString& fileName);

class ImageLibraryPickerModel : public ChangeNotifier {
    Q_OBJECT
public:
    static constexpr int kPageSize = 50;
    static constexpr qint64 kSearchDelayMs = 300;
    static constexpr int kFillMargin = 240;

    explicit ImageLibraryPickerModel(std::optional<QString> origin, Clock* clock = nullptr, QObject* parent = nullptr);

    // The text trimmed, or "" when that has fewer than 2 characters.
    static QString effectiveQuery(const QString& text);

    void setSearchText(const QString& text);
    const QString& searchText() const { return searchText_; }

    QCoro::Task<> load(QString text);
    QCoro::Task<> loadMore();
    QCoro::Task<> retryMore();
    // Clears `moreFailed` without notifying (scrolling away from the end lets the next scroll retry).
    void clearMoreFailed() { moreFailed_ = false; }

    const QList<FoundFile>& files() const { return files_; }
    const QString& query() const { return query_; }
    const std::optional<QString>& nextCursor() const { return nextCursor_; }
    bool loading() const { return loading_; }
    bool failed() const { return failed_; }
    bool loadingMore() const { return loadingMore_; }
    bool moreFailed() const { return moreFailed_; }

signals:
    void pageLanded();

private:
    std::optional<QString> origin_;
    Clock* clock_;
    ClockTimer searchTimer_;
    QString searchText_;
    QList<FoundFile> files_;
    QSet<QString> seen_;
    QString query_;
    std::optional<QString> nextCursor_;
    bool loading_ = true;
    bool failed_ = false;
    bool loadingMore_ = false;
    bool moreFailed_ = false;
};
