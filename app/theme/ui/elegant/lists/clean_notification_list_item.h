// One notification in the notifications list: a glyph by its type, a colour by its severity, title,
// body, relative time, an optional row action, and an unread look (fill, coloured glyph, dot).
//
// List rows: `CleanNotificationListItem` (`iconFor(type)`, `severityColor`), `CleanChatListItem`, `FennwickCard`
// (more than three actions: two shown, the rest behind an overflow popup; `chooseOverflow(i)`),
// `IconGrid(IconGridParams)`; shared `formatListRelativeTime(t, now)`, `paintTintedAsset`, `ListRowText`
// (`list_row_parts.h`).
//
// Tests: `tests/kit_misc/`; shots `intro_*`, `setup_list_*`, `small_controls_*`, `list_rows_*`.
#pragma once

#include "theme/pressable_widget.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class ElegantRowAction;

struct CleanNotificationListItemParams {
    QString title;
    QString body;
    QDateTime time;
    bool isRead = false;
    std::optional<QString> type;        // the server's notification type
    std::optional<QString> severity;    // "urgent", "attention" or "info"
    std::function<void()> onTap;
    ElegantRowAction* action = nullptr; // taken by the row
};

class CleanNotificationListItem : public PressableWidget {
    Q_OBJECT
public:

    explicit CleanNotificationListItem(CleanNotificationListItemParams params, QWidget* parent = nullptr);

    // The glyph of a notification type (upper-cased first; unknown "..._ALERT" types get the alert glyph).
    static char16_t iconFor(const std::optional<QString>& type);
    // The tone colour of an exact severity word; nothing for any other.
    static std::optional<QColor> severityColor(const QWidget* context, const std::optional<QString>& severity);

    const CleanNotificationListItemParams& params() const { return params_; }
    QColor iconColor() const;
    bool showsDot() const { return !params_.isRead; }
    QString timeText() const;
    Q_INVOKABLE void activate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void trigger() override { activate(); }

private:
    CleanNotificationListItemParams params_;
};
