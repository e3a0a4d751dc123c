// Opens web addresses with the system's default handler (the browser). Tests put a handler of their own in
// place of the system so that nothing leaves the machine.
//
// `UrlLauncher::open(QUrl)` is the one way to open a web address in the browser; tests call
// `UrlLauncher::setHandler(...)` (an empty handler restores the system). `parseWebAddress(text)` is the strict
// parse both links use.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class UrlLauncher {
public:
    UrlLauncher() = delete;

    // True when the system took the address; may throw when the handler does.
    using Handler = std::function<bool(const QUrl& url)>;

    static bool open(const QUrl& url);
    // Replaces the system for every later open(); an empty handler restores the system.
    static void setHandler(Handler handler);
};

// `text` read as an address: nullopt when it is empty or does not parse strictly (spaces, bad escapes...).
std::optional<QUrl> parseWebAddress(const QString& text);
