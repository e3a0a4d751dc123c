// The developer page for push notifications at "/debug/fcm": server checks, device registration,
// sample payloads of every notification type, the history of failed notifications and a running log
// of what each action did. On the desktop push delivery is not set up, so most actions end in a
// predictable way (see NotificationService and FCMDiagnostics).
#pragma once

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

class ElegantCard;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class Clock;
enum class NotificationType;

class FCMDebugPage : public QWidget {
    Q_OBJECT
public:
    explicit FCMDebugPage(QWidget* parent = nullptr);
    ~FCMDebugPage() override;

    const QStringList& logLines() const { return logLines_; }
    bool isBusy() const { return busy_; }
    const QList<QJsonObject>& failedNotifications() const { return failed_; }

    // "Time: <day>/<month> <hour>:<minute>" of a history record, without zero padding; `now` stands in
    // when the record has no timestamp.
    static QString recordTimeLine(const QJsonObject& record, const QDateTime& now);

    // The clock of the scroll delay (tests).
    void setClock(Clock* clock) { clock_ = clock; }

signals:
    // An action ended (tests wait for it).
    void actionFinished();

protected:
    // The page lies on the app background; a hairline closes the title bar.
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildTitleBar();
    QWidget* buildActionsCard();
    QWidget* buildTesterCard();
    QWidget* buildFailedCard();
    QWidget* buildLogCard();
    ElegantCard* card(const QString& title, QWidget* headerExtra = nullptr);
    static QVBoxLayout* cardColumn(ElegantCard* card);
    QPushButton* actionButton(const QString& text, const QString& objectName);

    void applyThemePalette();
    void addLog(const QString& line);
    void scrollLogToEnd();
    void setBusy(bool busy);
    void rebuildFailedList();
    void goBack();
    void goHome();

    QCoro::Task<> runInitialDiagnostics();
    QCoro::Task<> loadFailedNotifications();
    QCoro::Task<> clearHistory();
    QCoro::Task<> registerDevice();
    QCoro::Task<> verifyServerCredentials();
    QCoro::Task<> requestPermissions();
    QCoro::Task<> sendTestNotification();
    QCoro::Task<> testNotification(NotificationType type);

    Clock* clock_;
    QStringList logLines_;
    bool busy_ = false;
    QList<QJsonObject> failed_;
    QList<QPushButton*> busyButtons_;
    QListWidget* logView_ = nullptr;
    QVBoxLayout* failedBody_ = nullptr;
    QWidget* failedContent_ = nullptr;
    QWidget* titleBar_ = nullptr;
};
