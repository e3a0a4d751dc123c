// The follow-up link under the phone page-intro line: an accent label with a chevron, at least 44 high.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class FollowUpLink : public QWidget {
    Q_OBJECT
public:
    FollowUpLink(const QString& label, std::function<void()> onTap, QWidget* parent = nullptr);

    QString label() const { return label_; }
    Q_INVOKABLE void activate();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString label_;
    std::function<void()> onTap_;
    bool hovered_ = false;
    bool pressed_ = false;
};
