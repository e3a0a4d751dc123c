// Small controls of the four-slot card layout: the fold toggle (a label and a chevron that turns when
// open; assistive technology reads it as a button that is expanded or collapsed), the underlined text
// link, and a paragraph clipped at a height with a fade at its foot.
#pragma once

#include "theme/pressable_widget.h"
#include "theme/text_style.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class AnimatedValue;
class ThemedLabel;
class TextActionButton;

class DSlotsFoldToggle : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kTurnMs = 150;

    // `turning`: the chevron starts from the other side and turns to `open` (the fold was just flipped).
    DSlotsFoldToggle(const QString& label, bool open, bool ink, bool expand, std::function<void()> onTap, bool turning = false,
                     QWidget* parent = nullptr);

    bool isOpen() const { return open_; }
    QString label() const { return label_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void trigger() override;

private:
    TextStyle style() const;

    QString label_;
    bool open_;
    bool ink_;
    bool expand_;
    std::function<void()> onTap_;
    AnimatedValue* turn_ = nullptr; // 0 closed, 1 open
};

// An underlined, semi-bold text button; disabled without an action.
TextActionButton* dSlotsLink(const QString& text, const QString& objectName, std::function<void()> onPressed,
                             std::function<QColor(const QWidget*)> color = {}, qreal size = 14);

// Shows `child` at most `height` px tall; the lower 30 % fades into `ground`.
class DSlotsFadeClip : public QWidget {
    Q_OBJECT
public:
    DSlotsFadeClip(QWidget* child, int height, std::function<QColor(const QWidget*)> ground, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* child_;
    QWidget* veil_;
};

// A box painted in a ground colour with rounded corners.
class DSlotsBox : public QWidget {
    Q_OBJECT
public:
    DSlotsBox(std::function<QColor(const QWidget*)> ground, qreal radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<QColor(const QWidget*)> ground_;
    qreal radius_;
};
