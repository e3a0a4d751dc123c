// Small pieces the update views share: text that resolves its colour from the tokens when it paints, the
// close (×) control of the notices, the round monogram badge, and single-colour assets drawn in a colour.
#pragma once

#include "theme/app_icons.h"
#include "theme/pressable_widget.h"

#include "theme/text_style.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;
class QRectF;


// A colour token read at paint time, so the text follows theme changes.
using UpdateColorToken = std::function<QColor(const QWidget*)>;

// Word-wrapped text in a type-scale style; heightForWidth follows the wrapped lines.
class UpdateLabel : public QWidget {
    Q_OBJECT
public:
    UpdateLabel(const TextStyle& style, UpdateColorToken color, Qt::Alignment alignment = Qt::AlignLeft,
                QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TextStyle styleNow() const;
    int flags() const;

    TextStyle style_;
    UpdateColorToken color_;
    Qt::Alignment alignment_;
    QString text_;
};

// The × of a notice: the close glyph in the secondary text colour, with a hover wash.
class UpdateCloseButton : public PressableWidget {
    Q_OBJECT
public:
    explicit UpdateCloseButton(std::function<void()> onPressed, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void trigger() override;
    qreal focusRingRadius() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> onPressed_;
};

// The product monogram in a small round badge filled with the accent gradient.
class UpdateMonogramBadge : public QWidget {
    Q_OBJECT
public:
    explicit UpdateMonogramBadge(int diameter, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
