// The updater's own plain HTTP client: no authentication headers and no interceptors, a new network
// access manager for every request, a connect time-out (until the answer's headers arrive) and a
// receive time-out (the longest pause while waiting for data).
//
// Downloads use `UpdateHttpClient` (its own network manager, no API headers). The setup program goes into a fresh
// owner-only folder `quenby-update-XXXXXX` under the temporary folder, named after the address's last path segment
// (query dropped; separators, `..` and reserved characters give `quenby-setup.exe`); a SHA-256 mismatch deletes it.
// It is hashed again right before it is started; the migration script (random name, next to it) checks the hash
// once more before its fallback runs the setup program.
#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>

struct UpdateHttpResult {
    bool ok = false;
    int status = 0;
    QByteArray body;
    QString error; // when not ok
};

class UpdateHttpClient {
public:
    UpdateHttpClient(int connectTimeoutMs, int receiveTimeoutMs);

    // GETs `url` into memory. Not ok on a transport failure, a time-out or a status outside 200..299.
    QCoro::Task<UpdateHttpResult> get(QUrl url) const;

    // GETs `url` into a new file at `path` (which must not exist yet), streaming it to disk. `progress`
    // gets (bytes received, total bytes; -1 when the server sent no length). Gives an empty text on
    // success, else the error; a body shorter than the length the server announced is an error. The
    // file is left as written either way.
    using Progress = std::function<void(qint64 received, qint64 total)>;
    QCoro::Task<QString> download(QUrl url, QString path, Progress progress) const;

private:
    int connectTimeoutMs_;
    int receiveTimeoutMs_;
};
