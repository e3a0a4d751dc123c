// The full page of one pending action ("/pending-action/:id").
#pragma once

#include <QString>
#include <QWidget>

class PendingActionDetailPage : public QWidget {
    Q_OBJECT
public:
    explicit PendingActionDetailPage(QString pendingActionId, QWidget* parent = nullptr);

    const QString& pendingActionId() const { return id_; }

private:
    QString id_;
};
