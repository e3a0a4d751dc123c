// The user's arrangement of the home dashboard as the server stores it: one customisation per card shape
// (size, order, hidden, pinned), the order of the area sections and the user's own section labels and
// colours; and the widget catalogue's entries.
//
// Readers are strict where the server's arrangement is read (`WidgetCustomization::fromJson`,
// `DashboardConfig::fromJson`): a key of the wrong type fails the read (nothing returned, `error` names the
// key); section maps and catalogue entries are lenient and keep only what reads. `toJson` writes the keys in
// the order the server expects.
#pragma once

#include "utils/json_writer.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

enum class WidgetSizeOption { Small, Medium, Large };

QString widgetSizeWireName(WidgetSizeOption size);
// "small" and "large" read as themselves; anything else (also "Large", or absent) as medium.
WidgetSizeOption widgetSizeFromName(const QString& name);

struct WidgetCustomization {
    QString shapeId;
    WidgetSizeOption size = WidgetSizeOption::Medium;
    int order = 0;
    bool hidden = false;
    bool sticky = false; // pinned: shown even without content

    struct Changes {
        std::optional<bool> hidden;
        std::optional<int> order;
        std::optional<WidgetSizeOption> size;
        std::optional<bool> sticky;
    };
    WidgetCustomization copyWith(const Changes& changes) const;

    // "shapeId" text, "size" text or absent, "order" number (truncated), "hidden"/"sticky" booleans or absent.
    static std::optional<WidgetCustomization> fromJson(const QJsonObject& json, QString* error = nullptr);
    // shapeId, size, order, hidden, and sticky only when true.
    OrderedJsonObject toJson() const;

    friend bool operator==(const WidgetCustomization&, const WidgetCustomization&) = default;
};

// The compact JSON text of the list, entry by entry (equal lists give equal texts).
QByteArray customizationsJsonText(const QList<WidgetCustomization>& list);

struct DashboardSections {
    QStringList sectionOrder;
    QHash<QString, QString> sectionLabels;
    QHash<QString, QString> sectionColors; // "#" and six hex digits, as sent

    // Lenient: a wrong-typed key gives an empty value; entries that do not read are skipped.
    static DashboardSections fromJson(const QJsonObject& json);
};

struct DashboardConfig {
    QString seedLayoutId;
    QList<WidgetCustomization> customizations;
    bool canEdit = false;
    DashboardSections sections;

    static std::optional<DashboardConfig> fromJson(const QJsonObject& json, QString* error = nullptr);
};

enum class CatalogGroup { Operating, Watching, Available, General };

struct CatalogEntry {
    QString shapeId;
    std::optional<QString> moduleId;
    QString title;
    CatalogGroup group = CatalogGroup::General;
    std::optional<QString> areaKey;
    std::optional<QString> areaLabel;
    QStringList matches;
    bool hasDataNow = true;

    // "shapeId" is required text and "alreadyOnDashboard" a boolean when present; the rest is lenient.
    static std::optional<CatalogEntry> fromJson(const QJsonObject& json, QString* error = nullptr);
};

// A dashboard configuration request failed: the server's message (or a fallback) and its status code.
class DashboardConfigException : public std::runtime_error {
public:
    DashboardConfigException(QString message, std::optional<int> statusCode);

    const QString& message() const { return message_; }
    std::optional<int> statusCode() const { return statusCode_; }
    // "DashboardConfigException(<code or null>): <message>"
    QString toString() const;

private:
    QString message_;
    std::optional<int> statusCode_;
};
