// The inline notice for information, warnings and errors inside forms and pages: a tinted, bordered box
// with the tone's glyph, an optional bold title and the message.
//
// `ElegantBanner(message, ElegantBannerTone, title?)`, `ElegantBreadcrumbs(ElegantBreadcrumbsParams{crumbs,
// topPadding, pageBar, maxWidth})` (shown only when the window is 840 wide or more, left in the content band of at
// most 1376 with 48 gutters; only the last crumb shrinks), `ActionTag(glyph, label)`.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class ThemedLabel;

enum class ElegantBannerTone { warning, error, info };

class ElegantBanner : public QWidget {
    Q_OBJECT
public:
    ElegantBanner(const QString& message, ElegantBannerTone tone, const std::optional<QString>& title = std::nullopt,
                  QWidget* parent = nullptr);

    QString message() const { return message_; }
    ElegantBannerTone tone() const { return tone_; }
    std::optional<QString> title() const { return title_; }

    // info the noticeInfo token, warning the theme's warning colour, error AppTheme::danger().
    static QColor toneColor(const QWidget* context, ElegantBannerTone tone);
    static char16_t glyph(ElegantBannerTone tone);
    QColor toneColor() const { return toneColor(this, tone_); }

    ThemedLabel* titleLabel() const { return titleLabel_; }
    ThemedLabel* messageLabel() const { return messageLabel_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString message_;
    ElegantBannerTone tone_;
    std::optional<QString> title_;
    ThemedLabel* titleLabel_ = nullptr;
    ThemedLabel* messageLabel_ = nullptr;
};
