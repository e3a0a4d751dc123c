// A settings row: a card with a glyph, the setting's title, then either its current value (the whole
// card opens the editor, with a chevron at the end) or an inline editor control, and a description.
#pragma once

#include "theme/orlo_tokens.h"

#include <QChar>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ElegantCard;
class ThemedLabel;

struct ElegantSettingRowParams {
    QChar icon;
    QString title;
    QString value;                  // shown when there is no control
    QString description;
    std::function<void()> onTap;    // used only without a control
    QPointer<QWidget> control;      // the row takes it
    bool valueMuted = false;
};

class ElegantSettingRow : public QWidget {
    Q_OBJECT
public:
    explicit ElegantSettingRow(ElegantSettingRowParams params = {}, QWidget* parent = nullptr);

    const ElegantSettingRowParams& params() const { return params_; }
    void setParams(ElegantSettingRowParams params);

    ElegantCard* card() const { return card_; }
    bool hasChevron() const;
    QWidget* valueWidget() const;
    QWidget* titleWidget() const;

private:
    void rebuild();

    ElegantSettingRowParams params_;
    ElegantCard* card_;
    QPointer<QWidget> control_;
    QWidget* chevron_ = nullptr;
    ThemedLabel* title_ = nullptr;
    ThemedLabel* value_ = nullptr;
};

// Children side by side, each an equal share of the width, 8 apart.
class ElegantStatsRow : public QWidget {
    Q_OBJECT
public:
    explicit ElegantStatsRow(QList<QWidget*> children = {}, QWidget* parent = nullptr);

    void setChildren(QList<QWidget*> children);
    const QList<QPointer<QWidget>>& children() const { return children_; }

    static constexpr int kGap = OrloSpacing::kSm;
    // The rectangles of `count` children across `width`.
    static QList<QRectF> slotRects(int count, qreal width, qreal height);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void place();

    QList<QPointer<QWidget>> children_;
};
