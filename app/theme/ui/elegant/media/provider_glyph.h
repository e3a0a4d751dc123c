// An outside provider's logo (a social network, a mailbox, an automated source...) as a small glyph in
// one colour: the primary text colour, or the tertiary one when muted, at a given opacity. A provider
// without a logo of its own shows the generic connection glyph in the same colour.
//
// `ProviderGlyph({provider, size, muted, opacity})` (falls back to the generic glyph U+E380 when the table has no
// entry or the build carries no such asset) and `ControlButton({tooltip, icon, onPressed})` (`control_button.h`,
// the camera bar's white button). `KitCardsAccessible` gives these painted controls one button node each (checked
// state for tiles).
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

struct ProviderGlyphParams {
    QString provider {};        // "youtube", "email", ...
    qreal size = 20;
    bool muted = false;      // txtTertiary instead of txtPrimary
    qreal opacity = 1;       // opacity of that colour
};

class ProviderGlyph : public QWidget {
    Q_OBJECT
public:
    static constexpr char16_t kGenericGlyph = 0xE380;

    explicit ProviderGlyph(ProviderGlyphParams params, QWidget* parent = nullptr);

    const ProviderGlyphParams& params() const { return params_; }
    void setParams(ProviderGlyphParams params);

    QColor color() const;
    // The logo asset drawn, or nothing when the generic glyph stands in (no entry in the provider table,
    // or an asset this build does not carry).
    std::optional<QString> shownAsset() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProviderGlyphParams params_;
};
