// The follow-up link under the phone page-intro line: an accent label with a chevron, at least 44 high.
#pragma once

#include "theme/pressable_widget.h"

#include <QString>

#include <functional>

class FollowUpLink : public PressableWidget {
    Q_OBJECT
public:
    FollowUpLink(const QString& label, std::function<void()> onTap, QWidget* parent = nullptr);

    QString label() const { return label_; }
    Q_INVOKABLE void activate();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void trigger() override { activate(); }

private:
    QString label_;
    std::function<void()> onTap_;
};
