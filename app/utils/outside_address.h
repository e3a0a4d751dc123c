// Which addresses this application hands to the system browser: web addresses over https with a host,
// and addresses whose scheme the caller allows (a known app's, or this application's own). Nothing else
// leaves: no plain http, files, scripts or addresses without a scheme.
#pragma once

#include <functional>

class QString;
class QUrl;

// Whether `url` may be opened outside the application: valid, and either https with a host or a
// scheme (compared lower-cased) that `schemeAllowed` accepts. Without `schemeAllowed`, https only.
bool isSafeOutsideAddress(const QUrl& url, const std::function<bool(const QString& scheme)>& schemeAllowed = {});
