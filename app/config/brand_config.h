// Which brand this build is, with the brand's display names, asset folder and links. Set once before
// anything else runs; never changes afterwards.
#pragma once

#include <QString>

class BrandConfig {
public:
    BrandConfig() = delete;

    static constexpr const char* kMainBrandKey = "quenby";
    static constexpr const char* kSecondBrandKey = "fennwick";

    // Fixes the brand key "quenby"; a second call changes nothing.
    static void initialize();
    static bool isInitialized();
    // The lower-case brand key; empty until initialize().
    static QString brandKey();

    // "assets/<brand key>" and "assets/<brand key>/<fileName>".
    static QString assetPath();
    static QString asset(const QString& fileName);

    // The application's display name.
    static QString appName();
    // The display name of a brand key the server sent (an unknown key names the main brand).
    static QString displayNameFor(const QString& brandKey);
    // The store page of a brand's mobile app (an unknown key gives the second brand's page).
    static QString storeLink(const QString& brandKey);
    // Digits only, country code first, no plus sign.
    static QString supportWhatsAppNumber();

    static const char* const kMainStoreLink;
    static const char* const kSecondStoreLink;
    static const char* const kSupportWhatsAppNumber;
};
