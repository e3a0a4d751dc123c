// The widget providers whose card says more than a count: social media, news and social media, the
// mentions dossier and tasks. Three of them fill the card's description with up to three lines about
// single items. Built without arguments; they hold no state.
#pragma once

#include "services/dashboard/providers/module_widget_provider.h"

// Social media reach, with a line per platform. Builds its card from empty values without a payload.
class AnalyticsWidgetProvider final : public ModuleWidgetProvider {
public:
    QString moduleId() const override { return QStringLiteral("analytics"); }
    int priority() const override { return 10; }

protected:
    QString logTag() const override;
    ModuleCardFixed fixed() const override;
    ModuleCardFace face(const QJsonObject& payload) const override;
    bool buildsWithoutPayload() const override { return true; }
};

// New developments in the news and on social media, with a line per development. Builds its card from
// empty values without a payload.
class ConversationsWidgetProvider final : public ModuleWidgetProvider {
public:
    QString moduleId() const override { return QStringLiteral("conversations"); }
    int priority() const override { return 9; }

protected:
    QString logTag() const override;
    ModuleCardFixed fixed() const override;
    ModuleCardFace face(const QJsonObject& payload) const override;
    bool buildsWithoutPayload() const override { return true; }
};

// The latest mentions dossier and its sentiment; the title tells when one is in progress.
class MentionsDossierWidgetProvider final : public ModuleWidgetProvider {
public:
    QString moduleId() const override { return QStringLiteral("mentions_dossier"); }
    int priority() const override { return 9; }

protected:
    QString logTag() const override;
    ModuleCardFixed fixed() const override;
    ModuleCardFace face(const QJsonObject& payload) const override;
};

// Tasks: title, colour and card priority follow the most pressing state (overdue, blocked, drifting,
// upcoming, idle), with a line per task of that state.
class TaskWidgetProvider final : public ModuleWidgetProvider {
public:
    QString moduleId() const override { return QStringLiteral("tasks"); }
    int priority() const override { return 12; }

protected:
    QString logTag() const override;
    ModuleCardFixed fixed() const override;
    ModuleCardFace face(const QJsonObject& payload) const override;
};
