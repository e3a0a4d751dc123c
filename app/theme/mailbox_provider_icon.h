// The small mark of a connected mailbox's provider, 16 × 16, tinted txtSecondary.
#pragma once

#include <QString>
#include <QWidget>

class MailboxProviderIcon : public QWidget {
    Q_OBJECT
public:
    enum class Mark { asset, fourSquares, glyph };

    explicit MailboxProviderIcon(const QString& providerId, QWidget* parent = nullptr);

    const QString& providerId() const { return providerId_; }
    Mark mark() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString providerId_;
};
