// The server's catalogue of vendors and the user's accounts with them, as far as the client reads it:
// per vendor its product cards (surfaces naming products, items naming login connections) and its
// accounts (connection ids, and per product its state).
//
// Reading (`VendorList::fromJson`): the catalogue is the list under "vendors" of the object given, or the
// value itself when that is a list. A catalogue that is no list, or a vendor, card, surface, item, account or
// product that is no object, fails the read (nothing, with `error` naming the place); text fields of another
// type read as empty, absent optional keys as none. A product state other than "on", "needs_consent",
// "blocked_by_admin" and "not_available" is off.
//
// Tests: tests/messaging_page/thread_messages_off_test.cpp.
#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

enum class VendorProductState { on, needsConsent, blockedByAdmin, notAvailable, off };
VendorProductState vendorProductStateFromWire(const QString& wire);

struct VendorSurface {
    std::optional<QString> product;
};

struct VendorItem {
    QString id;
    std::optional<QString> loginConnectionId;
};

struct VendorProductCard {
    QString key;
    QList<VendorSurface> surfaces;
    QList<VendorItem> items;
};

struct VendorAccountProduct {
    QString key;
    VendorProductState state = VendorProductState::off;
};

struct VendorAccount {
    QStringList connectionIds;
    QList<VendorAccountProduct> products;
};

struct VendorCatalog {
    QString key;
    QList<VendorProductCard> productCards;
    QList<VendorAccount> accounts;
};

struct VendorList {
    QList<VendorCatalog> vendors;

    // The first vendor with that key.
    std::optional<VendorCatalog> vendor(const QString& key) const;

    static std::optional<VendorList> fromJson(const QJsonValue& json, QString* error = nullptr);
};
