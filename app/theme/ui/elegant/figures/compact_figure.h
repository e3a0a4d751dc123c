// A figure shown as given (often abbreviated) that reveals its exact value in a tooltip after 500 ms, on a
// wide window only and only when the exact value differs from what is shown.
#pragma once

#include "theme/text_style.h"

#include <QString>
#include <QWidget>

#include <optional>

class FigureTooltip;

class CompactFigure : public QWidget {
    Q_OBJECT
public:
    CompactFigure(QString text, std::optional<QString> exact = std::nullopt,
                  std::optional<TextStyle> style = std::nullopt, QWidget* parent = nullptr);

    void setFigure(QString text, std::optional<QString> exact = std::nullopt);
    void setStyle(std::optional<TextStyle> style);
    QString text() const { return text_; }
    std::optional<QString> exact() const { return exact_; }
    // The style drawn with: the given one, else the label style in txtPrimary.
    TextStyle effectiveStyle() const;
    // Whether a hover now shows the exact value.
    bool hasTooltip() const;
    FigureTooltip* tooltip() const { return tooltip_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    std::optional<QString> exact_;
    std::optional<TextStyle> style_;
    FigureTooltip* tooltip_;
};
