// Holds a page so that the dialog layer gives it the whole window: asks for more room than any window has
// and keeps the page on its whole rectangle.
#pragma once

#include <QWidget>

class FullWindowHolder : public QWidget {
public:
    explicit FullWindowHolder(QWidget* page)
        : page_(page)
    {
        page_->setParent(this);
    }
    QSize sizeHint() const override { return QSize(1 << 15, 1 << 15); }

protected:
    void resizeEvent(QResizeEvent*) override { page_->setGeometry(rect()); }

private:
    QWidget* page_;
};
