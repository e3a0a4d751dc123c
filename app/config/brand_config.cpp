#include "config/brand_config.h"

#include "toolkit/log_categories.h"

#include <QDebug>

const char* const BrandConfig::kMainStoreLink = "https://apps.quenby.app/orlo";
const char* const BrandConfig::kSecondStoreLink = "https://apps.quenby.app/fennwick";
const char* const BrandConfig::kSupportWhatsAppNumber = "447700900123";

namespace {
struct BrandConfigState {
    QString key;
    bool initialized = false;
};

BrandConfigState& brandConfigState()
{
    static BrandConfigState state;
    return state;
}
} // namespace

void BrandConfig::initialize()
{
    auto& state = brandConfigState();
    if (state.initialized) {
        qCInfo(lcConfig).noquote() << QStringLiteral("[BrandConfig] Already initialized with brand: ") + state.key;
        return;
    }
    state.key = QString::fromLatin1(kMainBrandKey);
    state.initialized = true;
    qCInfo(lcConfig).noquote() << QStringLiteral("[BrandConfig] Initialized with brand: ") + state.key;
}

bool BrandConfig::isInitialized() { return brandConfigState().initialized; }
QString BrandConfig::brandKey() { return brandConfigState().key; }

QString BrandConfig::assetPath() { return QStringLiteral("assets/") + brandKey(); }
QString BrandConfig::asset(const QString& fileName) { return assetPath() + QLatin1Char('/') + fileName; }

QString BrandConfig::appName()
{
    return brandKey() == QLatin1String(kMainBrandKey) ? QStringLiteral("Quenby Orlo") : QStringLiteral("Fennwick");
}

QString BrandConfig::displayNameFor(const QString& brandKey)
{
    return brandKey.toLower() == QLatin1String(kSecondBrandKey) ? QStringLiteral("Fennwick")
                                                                 : QStringLiteral("Quenby Orlo");
}

QString BrandConfig::storeLink(const QString& brandKey)
{
    return QString::fromLatin1(brandKey.toLower() == QLatin1String(kMainBrandKey) ? kMainStoreLink : kSecondStoreLink);
}

QString BrandConfig::supportWhatsAppNumber() { return QString::fromLatin1(kSupportWhatsAppNumber); }
