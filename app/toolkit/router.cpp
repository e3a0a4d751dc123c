#include "toolkit/router.h"



Router::Router(RouterConfig config, QObject* parent)
    : QObject(parent)
    , config_(std::move(config))
{
    if (config_.refreshListenable)
        connect(config_.refreshListenable.data(), &ChangeNotifier::changed, this, &Router::refresh);
    replaceWith(resolveLocation(config_, config_.initialLocation));
}

Router::~Router()
{
    completeEntries(entries_);
}

void Router::completeEntries(std::vector<Entry>& entries)
{
    for (auto& entry : entries) {
        if (entry.completer)
            entry.completer->complete(QVariant());
    }
}

void Router::go(const QString& location, std::any extra)
{
    replaceWith(resolveLocation(config_, location, std::move(extra)));
}

QCoro::Task<QVariant> Router::push(const QString& location, std::any extra)
{
    Entry entry;
    entry.resolution = resolveLocation(config_, location, std::move(extra));
    entry.serial = ++serial_;
    entry.pushed = true;
    entry.completer.emplace();
    auto task = entry.completer->wait();
    entries_.push_back(std::move(entry));
    rebuildPages();
    return task;
}

bool Router::pop(const QVariant& result)
{
    if (entries_.size() > 1) {
        Entry top = std::move(entries_.back());
        entries_.pop_back();
        rebuildPages();
        if (top.completer)
            top.completer->complete(result);
        return true;
    }
    if (pages_.size() > 1) {
        go(pages_[pages_.size() - 2].location);
        return true;
    }
    return false;
}

void Router::refresh()
{
    if (entries_.empty())
        return;
    const RouteState& current = entries_.back().resolution.state;
    RouteResolution again = resolveLocation(config_, current.location, current.extra);
    if (again.state.location == current.location && again.state.error == current.error
        && again.match.chain == entries_.back().resolution.match.chain)
        return;
    replaceWith(std::move(again));
}

const RouteState& Router::currentState() const
{
    return pages_.back().state;
}

void Router::replaceWith(RouteResolution resolution)
{
    std::vector<Entry> previous = std::exchange(entries_, {});
    Entry entry;
    entry.resolution = std::move(resolution);
    entry.serial = ++serial_;
    entries_.push_back(std::move(entry));
    rebuildPages();
    completeEntries(previous);
}

void Router::rebuildPages()
{
    std::vector<RouterPage> pages;
    for (const Entry& entry : entries_) {
        const RouteResolution& resolution = entry.resolution;
        if (resolution.isError()) {
            RouterPage page;
            page.key = QStringLiteral("error:") + resolution.state.location + QStringLiteral("#%1").arg(entry.serial);
            page.location = resolution.state.location;
            page.state = resolution.state;
            page.state.pageKey = page.key;
            pages.push_back(std::move(page));
            continue;
        }
        const auto& chain = resolution.match.chain;
        const Route* shell = nullptr;
        for (size_t i = 0; i < chain.size(); ++i) {
            const Route* route = chain[i];
            if (route->isShell()) {
                shell = route;
                continue;
            }
            const bool leaf = i + 1 == chain.size();
            // A pushed entry shows only its own page; a go shows every page of a nested route.
            if (!route->builder || (entry.pushed && !leaf))
                continue;
            RouterPage page;
            page.route = route;
            page.shell = shell;
            page.state = resolution.state;
            if (leaf) {
                page.location = resolution.state.location;
                // A pushed page, and a go with an extra, get a page of their own; a plain go to the
                // location already shown keeps its page.
                if (entry.pushed)
                    page.key = page.location + QStringLiteral("#p%1").arg(entry.serial);
                else if (resolution.state.extra.has_value())
                    page.key = page.location + QStringLiteral("#%1").arg(entry.serial);
                else
                    page.key = page.location;
            } else {
                page.location = resolution.match.subLocations[i];
                page.key = page.location;
            }
            page.state.pageKey = page.key;
            pages.push_back(std::move(page));
        }
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        RouterPage& page = pages[i];
        if (!page.shell)
            continue;
        if (i > 0 && pages[i - 1].shell == page.shell)
            page.shellKey = pages[i - 1].shellKey;
        else
            page.shellKey = QStringLiteral("shell:%1").arg(reinterpret_cast<quintptr>(page.shell), 0, 16)
                + (i == 0 ? QString() : QStringLiteral("@") + page.key);
    }
    pages_ = std::move(pages);
    location_.setValue(pages_.back().location);
    emit pagesChanged();
}

