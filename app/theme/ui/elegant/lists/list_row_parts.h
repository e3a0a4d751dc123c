// Pieces the list rows share: the relative time of a row, a text block cut to a number of lines, and an
// SVG asset painted in one colour.
#pragma once

#include "theme/app_icons.h"

#include "theme/text_style.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

// "Just now" under a minute (and for any future time), then "<m>m ago", "<h>h ago", "<d>d ago" under a
// week, else the two-digit day and the English month abbreviation of `time` ("05 Mar").
QString formatListRelativeTime(const QDateTime& time, const QDateTime& now);


// A block of wrapped text from a style and a colour token, cut with an ellipsis at `maxLines` (0: no cut).
class ListRowText : public QWidget {
    Q_OBJECT
public:
    using ColorToken = std::function<QColor(const QWidget*)>;
    ListRowText(QString text, TextStyle style, ColorToken color, int maxLines, QWidget* parent = nullptr);

    QString text() const { return text_; }
    QStringList linesAt(int width) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    TextStyle style_;
    ColorToken color_;
    int maxLines_;
};
