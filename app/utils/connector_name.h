// The display name of a connection's provider key: "Connected account" for a blank key, "AWS",
// "Google Cloud" and "Azure" for the cloud keys, otherwise the key's parts (split at "_" and "-")
// capitalised and joined with spaces ("google_ads" is "Google Ads").
#pragma once

#include <QString>

QString prettyConnectorName(const QString& provider);
