// A full-width line 1 high in black at `opacity` (the same in both themes), inside an optional margin.
#pragma once

#include <QMargins>
#include <QWidget>

#include <optional>

class ElegantDivider : public QWidget {
    Q_OBJECT
public:
    explicit ElegantDivider(std::optional<QMargins> margin = std::nullopt, qreal opacity = 0.04, QWidget* parent = nullptr);

    qreal opacity() const { return opacity_; }
    QMargins margin() const { return margin_.value_or(QMargins()); }
    // The line inside the widget.
    QRect lineRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QMargins> margin_;
    qreal opacity_;
};
