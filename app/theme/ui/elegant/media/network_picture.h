// A web picture drawn from the shared image loader: scaled to fit (contain) or to fill (cover) its box,
// optionally over a checkerboard so transparent parts read as transparent, and faded in over 220 ms when
// it arrives (at once when it was already in memory). Reports its state; owners decide what stands in
// while it loads or after it failed.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class AnimatedValue;

enum class NetworkPictureFit { contain, cover };
enum class NetworkPictureBackdrop { none, light, dark };
enum class NetworkPictureState { loading, ready, failed };

class NetworkPicture : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 220;

    NetworkPicture(QString url, NetworkPictureFit fit = NetworkPictureFit::contain,
        NetworkPictureBackdrop backdrop = NetworkPictureBackdrop::none, bool fadeIn = false, QWidget* parent = nullptr);

    const QString& url() const { return url_; }
    NetworkPictureState state() const { return state_; }
    const QImage& image() const { return image_; }
    const QString& error() const { return error_; }
    // Opacity of the picture now (0 before the first frame, rising to 1).
    qreal pictureOpacity() const;
    // Where the picture is drawn inside `box` for its fit.
    QRectF pictureRect(const QRectF& box) const;

    // Rounds the corners of the drawn area (0: square).
    void setCornerRadius(qreal radius);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return !image_.isNull(); }
    int heightForWidth(int width) const override;

signals:
    void ready();
    void failed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void arrive(const QImage& image, const QString& error, bool atOnce);

    QString url_;
    NetworkPictureFit fit_;
    NetworkPictureBackdrop backdrop_;
    NetworkPictureState state_ = NetworkPictureState::loading;
    QImage image_;
    QString error_;
    AnimatedValue* opacity_;
    qreal radius_ = 0;
};
