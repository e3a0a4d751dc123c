// Embedded key-value storage in named boxes. Each box is one SQLite file "<name>.hive" in the store's
// directory, holding JSON values by text key. Use on the UI thread.
//
// Local store: `services/local_store.h` (`LocalStore::instance().openBox(name)`: SQLite file `<name>.hive`, JSON
// values by key); `config/local_store_bootstrap.h` `ensureInitialized()` (shared set-up; old boxes copied from the
// documents directory, verified, then the old file removed). `QCoro::waitFor` never returns for a task that throws:
// tests wrap such tasks in a coroutine that catches.
#pragma once

#include <QHash>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class LocalStoreBox;
class QSqlQuery;

class LocalStore {
public:
    static LocalStore& instance();

    // Makes `directory` the home of every box opened afterwards, creating it when needed. Fails, with
    // the reason in `error`, when the directory cannot be created or written or SQLite is unavailable.
    bool init(const QString& directory, QString* error = nullptr);
    bool isInitialized() const { return !directory_.isEmpty(); }
    QString directory() const { return directory_; }

    // Box names are lower-case letters, digits and "_" (they become file names).
    static bool isValidBoxName(const QString& name);
    static QString boxFileName(const QString& name) { return name + QStringLiteral(".hive"); }

    // The open box of that name, opened now when needed; null with `error` set when the store is not
    // initialised, the name is not valid or the file cannot be opened.
    std::shared_ptr<LocalStoreBox> openBox(const QString& name, QString* error = nullptr);

private:
    LocalStore() = default;

    QString directory_;
    QHash<QString, std::weak_ptr<LocalStoreBox>> open_;
};

class LocalStoreBox {
public:
    // Another process may have the same box open. A connection that finds the file locked waits up to
    // this long for it, and each write takes the write lock before anything else.
    static constexpr int kBusyTimeoutMs = 30000;

    ~LocalStoreBox();
    LocalStoreBox(const LocalStoreBox&) = delete;
    LocalStoreBox& operator=(const LocalStoreBox&) = delete;

    QString name() const { return name_; }
    QString path() const { return path_; }

    bool put(const QString& key, const QJsonValue& value);
    std::optional<QJsonValue> get(const QString& key) const;
    bool remove(const QString& key);
    QStringList keys() const;
    bool clear();

private:
    friend class LocalStore;
    LocalStoreBox(QString name, QString path, QString connection);
    bool open(QString* error);
    // Runs one writing statement in its own transaction that holds the write lock from the start.
    bool write(QSqlQuery& query);

    QString name_;
    QString path_;
    QString connection_;
};
