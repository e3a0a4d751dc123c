// A bordered box on the theme's clean-card decoration (soft shadows in light, none in dark).
#pragma once

#include "theme/orlo_tokens.h"

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;
class ShadowCaster;

struct CleanContainerParams {
    std::optional<int> width;
    std::optional<QMargins> padding;
    std::optional<QColor> backgroundColor;
    std::optional<QColor> borderColor;
    qreal radius = OrloRadius::kXl;
    qreal borderWidth = 0.5;
};

class CleanContainer : public QWidget {
    Q_OBJECT
public:
    explicit CleanContainer(CleanContainerParams params = {}, QWidget* parent = nullptr);

    const CleanContainerParams& params() const { return params_; }
    void setParams(CleanContainerParams params);
    // The container owns its child; setting one replaces (and deletes) the previous one.
    void setChild(QWidget* child);
    QWidget* child() const { return child_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refresh();

    CleanContainerParams params_;
    QPointer<QWidget> child_;
    QVBoxLayout* layout_;
    ShadowCaster* shadow_ = nullptr;
};
