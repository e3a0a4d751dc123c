// Watches the network connection and, when the machine comes back online, sends the diagnostics
// reports that were queued while it was offline.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

// Where connection changes come from: the connection kinds now ("none" when there is none) and a
// signal with the new kinds on every change.
class ConnectivitySource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QStringList currentKinds() = 0;

signals:
    void kindsChanged(const QStringList& kinds);
};

// The platform's network information. On a machine where it has no backend, the connection counts as
// there ("unknown") and never changes.
class NetworkInformationSource : public ConnectivitySource {
    Q_OBJECT
public:
    explicit NetworkInformationSource(QObject* parent = nullptr);
    QStringList currentKinds() override;
};

class ConnectivityService : public QObject {
    Q_OBJECT
public:
    static ConnectivityService& instance();

    // Starts monitoring once; later calls do nothing.
    void init();
    bool isDisconnected() const { return disconnected_; }
    bool isStarted() const { return started_; }

    // True when `kinds` is empty or every entry is "none".
    static bool isDisconnectedFor(const QStringList& kinds);

    // Seams: the source of connection changes (before init), and what runs when the machine comes back
    // online (the diagnostics reporter's flush of queued reports).
    void setSource(std::unique_ptr<ConnectivitySource> source);
    void setOnBackOnline(std::function<void()> flushQueued) { onBackOnline_ = std::move(flushQueued); }

    // A fresh service for tests.
    ConnectivityService();
    ~ConnectivityService() override;

private:
    void onConnectivityChanged(const QStringList& kinds);

    std::unique_ptr<ConnectivitySource> source_;
    std::function<void()> onBackOnline_;
    bool disconnected_ = false;
    bool started_ = false;
};
