// Small views of the broadcast and recipients screens:
// - `PlatformGlyphView`: the platform's logo from the provider icon table, tinted with a colour; the generic
//   connection glyph when the table has none.
// - `MediaPlaceholderTile`: a 100 by 100 tile (secondary background, radius 8) with an icon at 32.
// - `MediaPictureTile`: a placeholder tile with the web picture over it, cropped to fill; the placeholder
//   stays when there is no address or the picture fails; video pictures carry a centred play mark (a
//   video placeholder shows its video icon alone).
// - `RecipientCheckboxRow`: one recipient as a card: done mark, checked or empty box, label, channel chip
//   and up to three lines of its message. Pressable only while it has a tap callback and is not approved.
// - `StateSlot`: a holder that makes its one child again whenever a signal fires, for controls whose look
//   follows the page's busy flag or the selection.
#pragma once

#include "models/pending_action/recipient_send.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"

#include <QColor>
#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class ElegantToneChip;

class PlatformGlyphView : public QWidget {
    Q_OBJECT
public:
    PlatformGlyphView(const QString& platformKey, const QColor& color, int size, QWidget* parent = nullptr);

    // The logo asset drawn, or nothing when the generic glyph stands in.
    std::optional<QString> shownAsset() const;
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString key_;
    QColor color_;
    int size_;
};

class MediaPlaceholderTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 100;
    static constexpr int kRadius = 8;
    static constexpr int kIconSize = 32;

    explicit MediaPlaceholderTile(char16_t glyph, QWidget* parent = nullptr);
    char16_t glyph() const { return glyph_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char16_t glyph_;
};

class MediaPictureTile : public MediaPlaceholderTile {
    Q_OBJECT
public:
    MediaPictureTile(const QString& address, char16_t placeholderGlyph, bool playMark, QWidget* parent = nullptr);

    // The picture is drawn (loading or shown); false once it failed or when there was no address.
    bool showsPicture() const;
    bool hasPlayMark() const { return playMark_; }

private:
    QWidget* picture_ = nullptr;
    bool playMark_;
};

class RecipientCheckboxRow : public ElegantCard {
    Q_OBJECT
public:
    static constexpr char16_t kDoneGlyph = 0xE07C;    // check-circle
    static constexpr char16_t kCheckedGlyph = 0xE16A; // check-square
    static constexpr char16_t kEmptyGlyph = 0xE167;   // square

    RecipientCheckboxRow(const QJsonObject& recipient, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);

    const RecipientEntry& entry() const { return entry_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    char16_t markGlyph() const;
    bool isTappable() const { return static_cast<bool>(params().onTap); }

private:
    void refreshMark();

    RecipientEntry entry_;
    bool selected_;
    QLabel* mark_ = nullptr;
};

class StateSlot : public QWidget {
    Q_OBJECT
public:
    using Make = std::function<QWidget*()>;
    // Makes the child now and again on every `changed` of `source`; `stretch` widens it to the slot's width.
    StateSlot(QObject* source, const char* changedSignal, Make make, bool stretch = false, QWidget* parent = nullptr);
    QWidget* current() const { return current_; }

public slots:
    void remake();

private:
    Make make_;
    bool stretch_;
    QWidget* current_ = nullptr;
};
