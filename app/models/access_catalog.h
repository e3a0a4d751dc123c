// What a business lets its people do and see, as the access endpoints answer it: the permission catalog
// (the server's grouping, labels and dependencies of permission keys), the access catalog (the parts of
// the business and the levels of access), one access grant, and the signed-in member's own access.
//
// Readers give nothing (and the reason in `error`) for a failed read. List fields: absent or null is an
// empty list, a value that is not a list fails the read, elements that are not objects are skipped. Text
// fields of the permission catalog must be text when present; those of nodes, levels and grants take the
// text form of any value.
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct PermissionEntry {
    QString key;
    QString label;
    std::optional<QString> requiresKey;  // "requires" on the wire: the key of another permission this one needs
    bool hidden = false;               // only the boolean true hides

    bool operator==(const PermissionEntry&) const = default;
};

struct PermissionSection {
    QString label;
    QList<PermissionEntry> permissions;

    // The entries that are not hidden.
    QList<PermissionEntry> visible() const;
    bool operator==(const PermissionSection&) const = default;
};

struct PermissionCatalog {
    QList<PermissionSection> sections;

    // Reads the `data` object of the answer (its "sections").
    static std::optional<PermissionCatalog> fromJson(const QJsonObject& data, QString* error = nullptr);
    // The sections with at least one visible entry.
    QList<PermissionSection> visibleSections() const;
    // The keys of all visible entries, section after section.
    QStringList visibleKeys() const;
    // The keys of all entries, hidden ones included.
    QStringList allKeys() const;
    // key -> required key, for entries whose `requires` is present and not empty; later entries win.
    QHash<QString, QString> requiresMap() const;
    bool operator==(const PermissionCatalog&) const = default;
};

struct AccessNode {
    QString node;
    QString label;
    bool operator==(const AccessNode&) const = default;
};

struct AccessLevel {
    QString level;
    QString label;
    QString description;
    bool operator==(const AccessLevel&) const = default;
};

struct AccessCatalog {
    QList<AccessNode> nodes;
    QList<AccessLevel> levels;

    // Reads the `data` object of the answer (its "nodes" and "levels").
    static std::optional<AccessCatalog> fromJson(const QJsonObject& data, QString* error = nullptr);
    // The first level with that key.
    std::optional<AccessLevel> level(const QString& key) const;
    bool operator==(const AccessCatalog&) const = default;
};

// One grantee's level on one part of the business.
struct AccessGrant {
    QString id;
    QString granteeId;
    QString node;
    QString nodeLabel;
    QString level;

    // `memberUserId`, when present, must be text; the other keys of the object are not kept.
    static std::optional<AccessGrant> fromJson(const QJsonObject& object, QString* error = nullptr);
    // The grants of the list "items" of a grants answer's `data`.
    static std::optional<QList<AccessGrant>> listFromJson(const QJsonObject& data, QString* error = nullptr);
    bool operator==(const AccessGrant&) const = default;
};

// What the signed-in member may see.
struct MyAccess {
    bool wholeBusiness = false;
    bool chat = false;
    std::optional<QString> ownerName;

    // `ownerName`, when present, must be text.
    static std::optional<MyAccess> fromJson(const QJsonObject& data, QString* error = nullptr);
    bool operator==(const MyAccess&) const = default;
};
