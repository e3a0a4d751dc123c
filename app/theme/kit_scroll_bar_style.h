// The application's one scroll bar look, drawn from the design tokens: no arrow buttons, no groove, a
// thin rounded thumb at the bar's far edge in the tertiary text colour that widens and darkens while the
// pointer is over the bar or drags it. Everything else is left to the style underneath.
//
//     KitScrollBarStyle::install();   // once, at start-up: every scroll bar of the application
#pragma once

#include <QProxyStyle>

class KitScrollBarStyle : public QProxyStyle {
    Q_OBJECT
public:
    static constexpr int kExtent = 10;      // the bar's thickness
    static constexpr qreal kThumb = 4;      // the thumb's thickness at rest
    static constexpr qreal kThumbHover = 8; // and under the pointer
    static constexpr int kMinimumThumb = 32;

    explicit KitScrollBarStyle(QStyle* base = nullptr);

    // Wraps the application's current style (idempotent).
    static void install();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& point,
                                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
};
