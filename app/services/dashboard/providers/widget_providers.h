// The widget providers bound to one fixed module each, whose rule writes the card's subtitle (and for
// the meetings card its title, for vendor health its colour). Built without arguments; they hold no state.
#pragma once

#include "services/dashboard/providers/module_widget_provider.h"

// Cash position: the first preview row, else the net position.
class CashPositionWidgetProvider final : public ModuleWidgetProvider {
public:
    QString moduleId() const override { return QStringLiteral("cash_position"); }
    int priority() const override { return 12; }

protected:
    QString logTag() const override;
    ModuleCardFixed fixed() const override;
    ModuleCardFace face(const QJsonObject& payload) const override;
};

// Competitors: how many are tracked.
class CompetitorsWidgetProvider final : public ModuleWidgetProvider {
public:
    QString moduleId() const override { return QStringLiteral("competitors"); }
    int priority() const override { return 11; }

protected:
    QString logTag() const override;
    ModuleCardFixed fixed() const override;
    ModuleCardFace face(const QJsonObject& payload) const override;
};

// Constituency heat map: the constituencies shown (of how many); cannot be dismissed.
class ConstituencyHeatMapWidgetProvider final : public ModuleWidgetProvider {
public:
    QString moduleId() const override { return QStringLiteral("party_constituency_heat_map"); }
    int priority() const override { return 15; }

protected:
    QString logTag() const override;
    ModuleCardFixed fixed() const override;
    ModuleCardFace face(const QJsonObject& payload) const override;
};

// Public comments with proposed replies.
class EngagementQueueWidgetProvider final : public ModuleWidgetProvider {
public:
    QString moduleId() const override { return QStringLiteral("engagement_queue"); }
    int priority() const override { return 30; }

protected:
    QString logTag() const override;
    ModuleCardFixed fixed() const override;
    ModuleCardFace face(const QJsonObject& payload) const override;
};

// Goals: how many are active.
class GoalsWidgetProvider final : public ModuleWidgetProvider {
public:
    QString moduleId() const override { return QStringLiteral("goals"); }
    int priority() const override { return 10; }

protected:
    QString logTag() const override;
    ModuleCardFixed fixed() const override;
    ModuleCardFace face(const QJsonObject& payload) const override;
};

// Emails waiting for approval or a reply.
class InboxQueueWidgetProvider final : public ModuleWidgetProvider {
public:
    QString moduleId() const override { return QStringLiteral("inbox_queue"); }
    int priority() const override { return 33; }

protected:
    QString logTag() const override;
    ModuleCardFixed fixed() const override;
    ModuleCardFace face(const QJsonObject& payload) const override;
};

// Invoices: overdue, waiting for approval or due soon.
class InvoicesWidgetProvider final : public ModuleWidgetProvider {
public:
    QString moduleId() const override { return QStringLiteral("invoices"); }
    int priority() const override { return 34; }

protected:
    QString logTag() const override;
    ModuleCardFixed fixed() const override;
    ModuleCardFace face(const QJsonObject& payload) const override;
};

// Direct messages with proposed replies.
class MessagingQueueWidgetProvider final : public ModuleWidgetProvider {
public:
    QString moduleId() const override { return QStringLiteral("messaging_queue"); }
    int priority() const override { return 31; }

protected:
    QString logTag() const override;
    ModuleCardFixed fixed() const override;
    ModuleCardFace face(const QJsonObject& payload) const override;
};

// Reviews with drafted replies.
class ReviewsWidgetProvider final : public ModuleWidgetProvider {
public:
    QString moduleId() const override { return QStringLiteral("reviews_queue"); }
    int priority() const override { return 32; }

protected:
    QString logTag() const override;
    ModuleCardFixed fixed() const override;
    ModuleCardFace face(const QJsonObject& payload) const override;
};

// Spending: the one amount owed.
class SpendingWidgetProvider final : public ModuleWidgetProvider {
public:
    QString moduleId() const override { return QStringLiteral("spending"); }
    int priority() const override { return 13; }

protected:
    QString logTag() const override;
    ModuleCardFixed fixed() const override;
    ModuleCardFace face(const QJsonObject& payload) const override;
};

// Meetings and events of the day; the payload may name the card.
class TodayBriefingWidgetProvider final : public ModuleWidgetProvider {
public:
    QString moduleId() const override { return QStringLiteral("calendar"); }
    int priority() const override { return 11; }

protected:
    QString logTag() const override;
    ModuleCardFixed fixed() const override;
    ModuleCardFace face(const QJsonObject& payload) const override;
};

// Connected accounts by health; the colour follows the worst state.
class VendorHealthWidgetProvider final : public ModuleWidgetProvider {
public:
    QString moduleId() const override { return QStringLiteral("vendor_health"); }
    int priority() const override { return 7; }

protected:
    QString logTag() const override;
    ModuleCardFixed fixed() const override;
    ModuleCardFace face(const QJsonObject& payload) const override;
};
