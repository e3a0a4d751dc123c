// The goal line: the goal glyph and a short text in the secondary colour, cut after `maxLines` lines; 13
// when narrower than 340, else 14.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class GoalLine : public QWidget {
    Q_OBJECT
public:
    static constexpr char16_t kGoalGlyph = 0xE180;
    static constexpr qreal kIconTop = 2;
    static constexpr qreal kIconGap = 6;

    explicit GoalLine(QString text = {}, int maxLines = 2, QWidget* parent = nullptr);

    void setText(QString text);
    void setMaxLines(int maxLines);
    QString text() const { return text_; }
    int maxLines() const { return maxLines_; }

    // Icon and text size for an offered width.
    static qreal sizeFor(qreal width) { return width < 340 ? 13 : 14; }
    // The text's lines at a width.
    QStringList linesFor(qreal width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    int maxLines_;
};
