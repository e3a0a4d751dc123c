// A connected outside account with the things it offers to watch (mailboxes, calendars...).
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct AccountOffer {
    QString identity; // may hold several parts joined by "__"
    QString label;
    std::optional<QString> kindLabel;
    std::optional<QString> product;
    bool on = false;
    bool isMailbox = false;

    // Texts are checked (a present value of another type fails the read); flags are true only
    // for the boolean true.
    static std::optional<AccountOffer> fromJson(const QJsonObject& json, QString* error = nullptr);
};

struct ConnectionAccount {
    QString id;
    QString provider;
    QString label;
    bool isActive = false;
    QString recordStatus;
    QList<AccountOffer> offers;
    bool isCalendar = false;

    // Texts are checked (a present value of another type fails the read), including the keys
    // read for shape only (providerAccountId, accountKey, product, serves[].node/area/label,
    // needsALook.reason/detail); flags are true only for the boolean true; offers that are not objects
    // are skipped.
    static std::optional<ConnectionAccount> fromJson(const QJsonObject& json, QString* error = nullptr);

    bool isLive() const { return isActive && recordStatus == QStringLiteral("ACTIVE"); }
};

// An account under a product connection.
struct ProductConnectionAccount {
    QString id;

    static std::optional<ProductConnectionAccount> fromJson(const QJsonObject& json, QString* error = nullptr);
};
