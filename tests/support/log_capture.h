// Records the messages logged while it lives (type, category and text) and passes each on to the
// handler installed before, so QTest::ignoreMessage and the application's handler keep working.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

struct CapturedLogMessage {
    QtMsgType type = QtDebugMsg;
    QString category;
    QString text;
};

class LogCapture {
public:
    // Only messages of `category` ("quenby.update") are kept; empty keeps all. `observer` (optional)
    // sees each kept message as it is logged.
    explicit LogCapture(QString category = {}, std::function<void(const CapturedLogMessage&)> observer = {})
    {
        state().category = std::move(category);
        state().observer = std::move(observer);
        state().messages.clear();
        state().previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(state().previous);
        state().observer = {};
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QList<CapturedLogMessage>& messages() const { return state().messages; }
    // The texts, all of them or only those at `type`.
    QStringList texts() const
    {
        QStringList all;
        for (const auto& message : state().messages)
            all << message.text;
        return all;
    }
    QStringList texts(QtMsgType type) const
    {
        QStringList some;
        for (const auto& message : state().messages) {
            if (message.type == type)
                some << message.text;
        }
        return some;
    }
    // The texts above debug: what reaches the file log.
    QStringList fileTexts() const
    {
        QStringList some;
        for (const auto& message : state().messages) {
            if (message.type != QtDebugMsg)
                some << message.text;
        }
        return some;
    }
    void clear() { state().messages.clear(); }

private:
    struct State {
        QString category;
        QList<CapturedLogMessage> messages;
        std::function<void(const CapturedLogMessage&)> observer;
        QtMessageHandler previous = nullptr;
    };
    static State& state()
    {
        static State s;
        return s;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        const QString category = QString::fromLatin1(context.category ? context.category : "default");
        if (state().category.isEmpty() || state().category == category) {
            state().messages.append({type, category, text});
            if (state().observer)
                state().observer(state().messages.last());
        }
        if (state().previous)
            state().previous(type, context, text);
    }
};
