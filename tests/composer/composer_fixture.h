// What the composer tests share: the stand-in service seeded with the upload endpoints, a folder of test
// files, and the toasts the user would have seen.
#pragma once

#include "api_session_fixture.h"
#include "local_service_seeds.h"

#include "theme/toast.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

class ComposerFixture {
public:
    ComposerFixture()
    {
        seedLocalService(session.service, LocalHost::General);
        session.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        ToastQueue::instance().reset();
    }
    ~ComposerFixture() { ToastQueue::instance().reset(); }

    QString file(const QString& name, qint64 size = 32)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(size, 'x'));
        return path;
    }
    QString folder(const QString& name)
    {
        QDir(dir.path()).mkpath(name);
        return dir.filePath(name);
    }
    // "title" or "title|message", oldest first.
    static QStringList toasts()
    {
        QStringList out;
        for (const auto& item : ToastQueue::instance().items())
            out << (item->message ? item->title + u'|' + *item->message : item->title);
        return out;
    }

    ApiSessionFixture session;
    QTemporaryDir dir;
};
