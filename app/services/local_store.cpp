#include "services/local_store.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

void localStoreSetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Values are stored inside a one-element array so that scalars round-trip too.
QByteArray localStoreEncode(const QJsonValue& value)
{
    return QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
}

} // namespace

LocalStore& LocalStore::instance()
{
    static LocalStore store;
    return store;
}

bool LocalStore::init(const QString& directory, QString* error)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        localStoreSetError(error, QStringLiteral("the SQLite driver is not available"));
        return false;
    }
    if (directory.isEmpty() || !QDir().mkpath(directory)) {
        localStoreSetError(error, QStringLiteral("cannot create the store directory ") + directory);
        return false;
    }
    const QFileInfo info(directory);
    if (!info.isDir() || !info.isWritable()) {
        localStoreSetError(error, QStringLiteral("the store directory is not writable: ") + directory);
        return false;
    }
    directory_ = info.absoluteFilePath();
    return true;
}

bool LocalStore::isValidBoxName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9_]{1,100}$"));
    return pattern.match(name).hasMatch();
}

std::shared_ptr<LocalStoreBox> LocalStore::openBox(const QString& name, QString* error)
{
    if (!isInitialized()) {
        localStoreSetError(error, QStringLiteral("the local store is not initialised"));
        return nullptr;
    }
    if (!isValidBoxName(name)) {
        localStoreSetError(error, QStringLiteral("not a valid box name: ") + name);
        return nullptr;
    }
    const QString path = QDir(directory_).filePath(boxFileName(name));
    if (auto box = open_.value(path).lock())
        return box;
    std::shared_ptr<LocalStoreBox> box(new LocalStoreBox(
        name, path, QStringLiteral("local-store-") + QUuid::createUuid().toString(QUuid::WithoutBraces)));
    if (!box->open(error))
        return nullptr;
    open_.insert(path, box);
    return box;
}

LocalStoreBox::LocalStoreBox(QString name, QString path, QString connection)
    : name_(std::move(name))
    , path_(std::move(path))
    , connection_(std::move(connection))
{
}

LocalStoreBox::~LocalStoreBox()
{
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

bool LocalStoreBox::open(QString* error)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path_);
    // Another process with the box open holds its lock only while it writes: wait for it.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=") + QString::number(kBusyTimeoutMs));
    if (!db.open()) {
        localStoreSetError(error, QStringLiteral("cannot open box ") + name_ + QStringLiteral(": ") + db.lastError().text());
        return false;
    }
    QSqlQuery query(db);
    // A rollback journal keeps every committed value in the box file itself, so the file alone is the box.
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=DELETE"))) {
        localStoreSetError(error, QStringLiteral("cannot prepare box ") + name_ + QStringLiteral(": ") + query.lastError().text());
        return false;
    }
    query.finish();
    QSqlQuery create(db);
    create.prepare(QStringLiteral("CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)"));
    if (!write(create)) {
        localStoreSetError(error, QStringLiteral("cannot prepare box ") + name_ + QStringLiteral(": ") + create.lastError().text());
        return false;
    }
    return true;
}

bool LocalStoreBox::write(QSqlQuery& query)
{
    // BEGIN IMMEDIATE takes the write lock first, waiting while another process holds it. A transaction
    // that read first and then wanted to write would instead fail at once when another process is
    // writing (waiting could deadlock), and the write would be lost.
    QSqlQuery control(QSqlDatabase::database(connection_, false));
    if (!control.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        qWarning().noquote() << QStringLiteral("[LocalStore] cannot start writing to box ") + name_ + QStringLiteral(": ")
                + control.lastError().text();
        return false;
    }
    control.finish();
    const bool written = query.exec();
    query.finish();
    if (written && control.exec(QStringLiteral("COMMIT")))
        return true;
    qWarning().noquote() << QStringLiteral("[LocalStore] write to box ") + name_ + QStringLiteral(" failed: ")
            + (written ? control.lastError().text() : query.lastError().text());
    control.exec(QStringLiteral("ROLLBACK"));
    return false;
}

bool LocalStoreBox::put(const QString& key, const QJsonValue& value)
{
    QSqlQuery query(QSqlDatabase::database(connection_));
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO entries (key, value) VALUES (?, ?)"));
    query.addBindValue(key);
    query.addBindValue(localStoreEncode(value));
    return write(query);
}

std::optional<QJsonValue> LocalStoreBox::get(const QString& key) const
{
    QSqlQuery query(QSqlDatabase::database(connection_));
    query.prepare(QStringLiteral("SELECT value FROM entries WHERE key = ?"));
    query.addBindValue(key);
    if (!query.exec() || !query.next())
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(query.value(0).toByteArray());
    if (!doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

bool LocalStoreBox::remove(const QString& key)
{
    QSqlQuery query(QSqlDatabase::database(connection_));
    query.prepare(QStringLiteral("DELETE FROM entries WHERE key = ?"));
    query.addBindValue(key);
    return write(query);
}

QStringList LocalStoreBox::keys() const
{
    QStringList out;
    QSqlQuery query(QSqlDatabase::database(connection_));
    if (query.exec(QStringLiteral("SELECT key FROM entries ORDER BY key"))) {
        while (query.next())
            out.append(query.value(0).toString());
    }
    return out;
}

bool LocalStoreBox::clear()
{
    QSqlQuery query(QSqlDatabase::database(connection_));
    query.prepare(QStringLiteral("DELETE FROM entries"));
    return write(query);
}
