// Where the HTTP client and the session code show what the user must see outside any page: toasts,
// the move to a location, the wrong-app dialog. The application installs one sink over its root view
// (ApiHttpClient::setNoticeSink); until then, and whenever isMounted() is false, nothing is shown.
//
// Toasts, the move to "/login" or "/delete-account" and the wrong-app dialog go to the `ErrorNoticeSink` set with
// `ApiHttpClient::instance().setNoticeSink(...)`; `RootNoticeSink` is the one over the mounted root view (toast
// queue and router; the wrong-app dialog comes through its `setBrandDialog`). Nothing is shown without a sink.
// `ContextUtils` has the same kind of seams (`setNavigator`, `setToastPresenter`).
#pragma once

#include "models/notice.h"

#include <QString>

// What the client builds from a 403 answer saying the account belongs to the other brand's app.
struct BrandMismatchException {
    QString message = QStringLiteral("Your account is registered on a different app.");
    QString correctBrand = QStringLiteral("unknown");

    // "BrandMismatchException: <message> (correct brand: <brand>)"
    QString toString() const
    {
        return QStringLiteral("BrandMismatchException: ") + message + QStringLiteral(" (correct brand: ")
            + correctBrand + QLatin1Char(')');
    }
};

class ErrorNoticeSink {
public:
    virtual ~ErrorNoticeSink() = default;

    // The root view exists and is shown.
    virtual bool isMounted() const = 0;
    virtual void showNotice(const Notice& notice) = 0;
    // The router's current location ("" when unknown).
    virtual QString currentLocation() const = 0;
    // Replaces the router's location.
    virtual void go(const QString& location) = 0;
    // The modal "Wrong App" dialog with its "OK" and "Get <app>" buttons.
    virtual void showBrandMismatch(const BrandMismatchException& exception) = 0;
};
