// A band's colour on the catalogue drawer's band heading: a 10 px dot in the section's colour (its own
// colour when set, else the standard one, adapted to the theme) centred in a square of `size`. A click opens
// a popup of swatches (`SectionSwatchGrid`); a second click closes it. A pick is stored at once as the
// section's own colour through `DashboardConfigViewModel::setSectionColor`; the standard colour of the
// section (or "Use the standard colour") removes the own colour, and the colour it already has sends
// nothing. A refused save shows "I couldn't change that colour. Please try again." (the model has put the
// previous colours back).
//
// The swatches: the standard colour of every area in the registry's order, then of "system" ("#201C16",
// named "Others"), then six named colours. They and the dot show the theme-adapted colour; the stored
// value and the selection test use the colour itself.
#pragma once

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "theme/pressable_widget.h"

#include <functional>
#include <optional>

class DashboardConfigViewModel;

struct SectionSwatch {
    QColor color;
    QString name;  // the accessible name
};

// Every swatch the popup offers, in order.
QList<SectionSwatch> sectionSwatches();

class SectionSwatchButton : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 30;
    SectionSwatchButton(SectionSwatch swatch, bool selected, QWidget* parent = nullptr);
    const SectionSwatch& swatch() const { return swatch_; }
    bool isSelected() const { return selected_; }
    QSize sizeHint() const override { return {kSize, kSize}; }

signals:
    void picked(const QColor& color);

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;
    QRectF focusRingRect() const override;
    qreal focusRingRadius() const override { return kSize / 2.0; }

private:
    SectionSwatch swatch_;
    bool selected_;
};

class SectionSwatchGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGridWidth = 190;
    // `onPick` gets the picked colour, or none for "Use the standard colour" (offered with `hasOverride`).
    SectionSwatchGrid(QColor current, bool hasOverride, std::function<void(std::optional<QColor>)> onPick,
                      QWidget* parent = nullptr);
    QList<SectionSwatchButton*> swatchButtons() const { return swatches_; }
    QWidget* standardButton() const { return standard_; }

private:
    QList<SectionSwatchButton*> swatches_;
    QWidget* standard_ = nullptr;
};

class SectionColorButton : public PressableWidget {
    Q_OBJECT
public:
    // `config` null: the view model found in the view tree (else the live one).
    SectionColorButton(QString areaKey, QString label, int size, DashboardConfigViewModel* config = nullptr,
                       QWidget* parent = nullptr);
    ~SectionColorButton() override;

    const QString& areaKey() const { return areaKey_; }
    // The dot's colour (theme-adapted).
    QColor dotColor() const;
    bool isPopupOpen() const;
    SectionSwatchGrid* openGrid() const;
    QSize sizeHint() const override { return {size_, size_}; }

    // Stores `color` (none: back to the standard colour) as the section's own colour.
    QCoro::Task<> save(std::optional<QColor> color);

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;
    QRectF focusRingRect() const override;

private:
    DashboardConfigViewModel* model() const;
    void openPopup();
    void closePopup();

    QString areaKey_;
    QString label_;
    int size_;
    QPointer<DashboardConfigViewModel> config_;
    QPointer<QWidget> popup_;
    QPointer<SectionSwatchGrid> grid_;
};
