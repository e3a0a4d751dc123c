// The two pickers of a connected drive, without widgets: the file picker (choosing a drive file to use as
// a template: folders to walk into and files of the allowed kinds) and the folder picker (where to move
// entries: folders only, never one of those being moved).
//
// Both start at the last crumb of the trail they are given (the top of the drive, named after the place,
// when it is empty) and walk by `load(folderId)`: every load raises the generation, and an answer is used
// only while no later load started and the picker lives; a failed load keeps the old list and sets `error`.
// The path follows the server's breadcrumb when it sends one. `loadMore` reads the next page.
//
// - The file picker forgets the chosen file at every load.
// - The folder picker pages a Google Drive only while every entry of the last page was a folder (the
//   drive lists folders first); `moveChoice()` is "Move to <folder>", or "It is already here" when the
//   shown folder is one the entries are in now.
//
// Tests: tests/source_browser/new_files_test.cpp (against the stand-in service).
#pragma once

#include "models/document_source.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QSet>

#include <optional>

class SourceDrivePickerBase : public ChangeNotifier {
    Q_OBJECT
public:
    const QList<SourceCrumb>& trail() const { return trail_; }
    const QList<SourceEntry>& entries() const { return entries_; }
    const std::optional<QString>& nextCursor() const { return nextCursor_; }
    bool loading() const { return loading_; }
    bool loadingMore() const { return loadingMore_; }
    const std::optional<QString>& error() const { return error_; }
    int loadGeneration() const { return loadGeneration_; }
    const DocumentSource& source() const { return source_; }

    QCoro::Task<> load(QString folderId);
    QCoro::Task<> loadMore();

protected:
    SourceDrivePickerBase(DocumentSource source, QList<SourceCrumb> trail, QObject* parent);
    virtual void beforeLoad() {}
    virtual bool keep(const SourceEntry& entry) const = 0;
    virtual std::optional<QString> cursorOf(const SourceFolderPage& page) const { return page.nextCursor; }

    DocumentSource source_;
    QList<SourceCrumb> trail_;
    QList<SourceEntry> entries_;
    std::optional<QString> nextCursor_;
    bool loading_ = false;
    bool loadingMore_ = false;
    std::optional<QString> error_;
    int loadGeneration_ = 0;
};

class SourceFilePickerModel : public SourceDrivePickerBase {
    Q_OBJECT
public:
    SourceFilePickerModel(DocumentSource source, QList<SourceCrumb> trail, QSet<QString> kinds, QObject* parent = nullptr);

    const std::optional<SourceEntry>& chosen() const { return chosen_; }
    void choose(const std::optional<SourceEntry>& entry);

protected:
    void beforeLoad() override;
    bool keep(const SourceEntry& entry) const override;

private:
    QSet<QString> kinds_;
    std::optional<SourceEntry> chosen_;
};

class SourceFolderPickerModel : public SourceDrivePickerBase {
    Q_OBJECT
public:
    SourceFolderPickerModel(DocumentSource source, QList<SourceCrumb> trail, QSet<QString> moving, QSet<QString> currentFolders,
                            QObject* parent = nullptr);

    // The folder shown now (the last crumb).
    SourceCrumb target() const;
    bool alreadyHere() const;
    QString moveChoice() const;

protected:
    bool keep(const SourceEntry& entry) const override;
    std::optional<QString> cursorOf(const SourceFolderPage& page) const override;

private:
    QSet<QString> moving_;
    QSet<QString> currentFolders_;
};
