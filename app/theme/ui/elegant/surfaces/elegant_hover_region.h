// Hover helpers of the kit: ElegantHoverRegion rebuilds its content with the hover state; Hover lays a
// wash over its child while the pointer is over it (the hover of row actions).
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

class ElegantHoverRegion : public QWidget {
    Q_OBJECT
public:
    // `builder` is called at once and again after every change of the hover state; it returns the content
    // (the region owns it and deletes the previous one).
    using Builder = std::function<QWidget*(ElegantHoverRegion* region, bool hovered)>;
    explicit ElegantHoverRegion(Builder builder, QWidget* parent = nullptr);

    bool isHovered() const { return hovered_; }
    QWidget* content() const { return content_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void rebuild();

    Builder builder_;
    QPointer<QWidget> content_;
    QVBoxLayout* layout_;
    bool hovered_ = false;
};

class Hover : public QWidget {
    Q_OBJECT
public:
    // `onAccent`: the wash sits on the accent gradient (white at 0.08) instead of subtleOverlay(0.06).
    Hover(bool onAccent, qreal radius, QWidget* parent = nullptr);

    void setChild(QWidget* child);
    QWidget* child() const { return child_; }
    bool isHovered() const { return hovered_; }
    QColor wash() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    class Wash;
    void setHovered(bool hovered);

    bool onAccent_;
    qreal radius_;
    bool hovered_ = false;
    QPointer<QWidget> child_;
    QVBoxLayout* layout_;
    QWidget* wash_;
};
