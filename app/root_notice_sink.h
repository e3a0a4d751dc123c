// The notice sink over the mounted root view: toasts go to the application's toast queue over the root
// view, navigation to its router. The wrong-app dialog is drawn by the page layer, which installs it with
// setBrandDialog(); without one, the dialog is not shown.
//
//     static RootNoticeSink sink;
//     ApiHttpClient::instance().setNoticeSink(&sink);
#pragma once

#include "services/http/error_notice_sink.h"

#include <functional>

class QWidget;

class RootNoticeSink : public ErrorNoticeSink {
public:
    using BrandDialog = std::function<void(QWidget* root, const BrandMismatchException& exception)>;
    void setBrandDialog(BrandDialog dialog) { brandDialog_ = std::move(dialog); }

    bool isMounted() const override;
    void showNotice(const Notice& notice) override;
    QString currentLocation() const override;
    void go(const QString& location) override;
    void showBrandMismatch(const BrandMismatchException& exception) override;

private:
    BrandDialog brandDialog_;
};
