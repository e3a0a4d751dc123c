// A stand-in service on 127.0.0.1 serving every back-end host, an in-memory secure store with a valid
// access token, and helpers to script a turn's answer stream.
#pragma once

#include "stand_in_service.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class AssistantFixture {
public:
    AssistantFixture();
    ~AssistantFixture();

    StandInService service;

    void storeToken(const QString& access = QStringLiteral("access-1"));
    void removeToken();
    // One event-stream line per chunk ("data: {...}\n\n").
    static QByteArray sseLines(const QList<QJsonObject>& chunks);
    static QJsonObject token(const QString& text, bool synthesis, int round = -1);
    // Text of every console line captured so far.
    static QString consoleText();

private:
    QTemporaryDir folder_;
};
