// Pages that take files dropped from the operating system themselves (the documents library) register a
// DropClaim here while they are shown; the attachment drop region sends drops inside the top claim's area
// to it instead of the composer. A stack: the claim registered last is on top.
//
//     auto claim = std::make_shared<DropClaim>(DropClaim {.label = ..., .area = ..., .accepts = ..., .onDrop = ...});
//     DropClaims::instance().add(claim);     // when shown
//     DropClaims::instance().remove(claim);  // when it goes
//
// Changes are announced once after the current frame (any number of them in one frame give one
// changed()), so a page may register while it is being built.
#pragma once

#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

struct DropClaim {
    // Names where the files go ("Documents › Invoices").
    std::function<QString()> label;
    // The page's drop area in window coordinates; none when the page is not on top or not laid out.
    std::function<std::optional<QRect>()> area;
    // Whether the page takes a drop at this window position.
    std::function<bool(const QPoint& windowPosition)> accepts;
    // Receives the dropped files' local paths.
    std::function<QCoro::Task<void>(QStringList paths)> onDrop;
};

class DropClaims : public ChangeNotifier {
    Q_OBJECT
public:
    static DropClaims& instance();

    // Puts the claim on top (moving it there when it is already registered).
    void add(const std::shared_ptr<DropClaim>& claim);
    // Removes the claim; announces only when it was registered.
    void remove(const std::shared_ptr<DropClaim>& claim);
    std::shared_ptr<DropClaim> current() const { return claims_.isEmpty() ? nullptr : claims_.last(); }
    int count() const { return int(claims_.size()); }

private:
    DropClaims() = default;
    void announce();

    QList<std::shared_ptr<DropClaim>> claims_;
    bool scheduled_ = false;
};
