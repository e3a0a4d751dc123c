// The application's version line at the foot of the sign-in layout and the profile pages; nothing at all
// (no size) until the version is known.
#pragma once

#include <QWidget>

class BrandFooter : public QWidget {
    Q_OBJECT
public:
    explicit BrandFooter(QWidget* parent = nullptr);

    // The shown line: AppVersion::displayString() as read when the footer was built or last shown.
    QString text() const { return text_; }
    // Reads the version line again.
    void refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};
