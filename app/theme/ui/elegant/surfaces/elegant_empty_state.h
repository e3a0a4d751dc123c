// The standard empty state: an optional glyph (36, tertiary text colour), a heading, an optional message
// and an optional action, centred in a flat card. Standing bare on a page (not inside a content band, an
// ElegantCard or a CleanContainer) it lines up with the page content through a WidthBand.
#pragma once

#include <QChar>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class ElegantCard;
class QVBoxLayout;
class ThemedLabel;
class WidthBand;

struct ElegantEmptyStateParams {
    std::optional<QChar> icon;           // a glyph of the icon font
    std::optional<QString> svgAsset;     // an SVG (resource path); wins over `icon`
    QString title;
    std::optional<QString> message;
    QWidget* action = nullptr;           // taken over by the empty state
};

class ElegantEmptyState : public QWidget {
    Q_OBJECT
public:
    explicit ElegantEmptyState(ElegantEmptyStateParams params, QWidget* parent = nullptr);

    ElegantCard* card() const { return card_; }
    QWidget* glyph() const { return glyph_; }
    ThemedLabel* titleLabel() const { return title_; }
    ThemedLabel* messageLabel() const { return message_; }
    QWidget* action() const { return action_; }
    // Whether it currently stands bare, in its own WidthBand.
    bool isBanded() const { return band_ != nullptr; }
    // Re-reads its surroundings; done on its own whenever it moves in the tree.
    void resolve();

protected:
    bool event(QEvent* event) override;

private:
    ElegantCard* card_;
    QWidget* glyph_ = nullptr;
    ThemedLabel* title_ = nullptr;
    ThemedLabel* message_ = nullptr;
    QPointer<QWidget> action_;
    QVBoxLayout* outer_;
    QPointer<WidthBand> band_;
};
