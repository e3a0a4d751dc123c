// A round avatar: initials on a tinted circle, with the picture at `imageUrl` over it once loaded (a
// picture that fails to load leaves the initials).
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class QNetworkReply;

class ElegantAvatar : public QWidget {
    Q_OBJECT
public:
    ElegantAvatar(QString name, QString imageUrl = {}, qreal size = 40, QWidget* parent = nullptr);

    // First user-perceived character of the first word and, with two or more words, of the last one,
    // upper-cased; "?" for a blank name.
    static QString initials(const QString& name);
    // 0.36 × size, held in 11..22.
    static qreal fontSizeFor(qreal size);

    QString name() const { return name_; }
    bool hasPicture() const { return !picture_.isNull(); }
    QSize sizeHint() const override;

signals:
    void pictureSettled(bool loaded);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();

    QString name_;
    QString imageUrl_;
    qreal size_;
    QImage picture_;
};
