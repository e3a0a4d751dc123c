// Sets up the local store once per process in the application's own folder under the documents
// directory, and carries the boxes of the older layout (which lay directly in the documents
// directory) over into it. The file log lives in the same folder.
#pragma once

#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <stdexcept>

class LocalStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LocalStoreBootstrap {
public:
    LocalStoreBootstrap() = delete;

    // "orlo-<brand key>-production".
    static QString subdirectory();
    // Boxes carried over from the older layout, in this order.
    static const QStringList kLegacyBoxes;

    // Completes when the store is ready: at once when it already is; concurrent callers share one
    // set-up. Throws LocalStoreError when the store cannot be opened; the next call tries again.
    // A failure while carrying old boxes over is logged and does not fail the set-up.
    static QCoro::Task<void> ensureInitialized();
    static bool isInitialized();

    // The documents directory (the platform's, unless replaced) and the store's folder inside it.
    static QString documentsDirectory();
    static QString storageDirectory();
    // Replaces the documents directory (tests; an empty text restores the platform's).
    static void setDocumentsDirectory(const QString& directory);
    // Forgets that the store was set up (tests only).
    static void resetForTests();
};
