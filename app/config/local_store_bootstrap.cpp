#include "config/local_store_bootstrap.h"

#include "config/brand_config.h"

QString LocalStoreBootstrap::subdirectory()
{
    return QStringLiteral("orlo-") + BrandConfig::brandKey() + QStringLiteral("-production");
}
