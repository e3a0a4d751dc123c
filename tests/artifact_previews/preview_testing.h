// Shared by the preview tests: a web view that the test drives by hand (it records what it was asked to load,
// the scripts it ran and its start scripts, and reports what the test tells it), installed as the previews' web
// surface; a save dialog that answers with a path or a cancel; the toasts queued so far.
#pragma once

#include "services/artifact_panel/artifact_io.h"
#include "theme/toast.h"
#include "toolkit/widgets/embedded_web_media.h"
#include "widgets/artifact_formats/preview/preview_support.h"

#include <QList>
#include <QPointer>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class PreviewFakeWebView : public EmbeddedWebView {
public:
    using EmbeddedWebView::EmbeddedWebView;
    void load(const QUrl& url) override { loaded.append(url); }
    void setHtml(const QString&, const QUrl&) override {}
    void reload() override {}
    QUrl url() const override { return loaded.isEmpty() ? QUrl() : loaded.last(); }
    QString title() const override { return {}; }
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) override
    {
        scripts.append(script);
        if (done)
            done(answer ? answer(script) : QVariant());
    }

    QList<QUrl> loaded;
    QStringList scripts;
    std::function<QVariant(const QString& script)> answer;
    EmbeddedWebSettings settings;
};

// Every web view made while it lives, newest last.
struct PreviewWebViews {
    PreviewWebViews()
    {
        PreviewWebSurface::factory() = [this](const EmbeddedWebSettings& settings, QWidget* parent) -> EmbeddedWebView* {
            auto* view = new PreviewFakeWebView(parent);
            view->settings = settings;
            made.append(view);
            return view;
        };
    }
    ~PreviewWebViews() { PreviewWebSurface::factory() = {}; }
    PreviewFakeWebView* last() const { return made.isEmpty() ? nullptr : made.last().data(); }
    int count() const { return int(made.size()); }

    QList<QPointer<PreviewFakeWebView>> made;
};

// The save dialog: records "title|name|extension" and answers a path in a temporary folder, or a cancel.
struct PreviewSaveDialog {
    PreviewSaveDialog()
    {
        ArtifactIO::setSaveFileDialog([this](QString title, QString name, QString extension) -> QCoro::Task<std::optional<QString>> {
            asked.append(title + QLatin1Char('|') + name + QLatin1Char('|') + extension);
            if (cancel)
                co_return std::nullopt;
            co_return folder.filePath(name);
        });
    }
    ~PreviewSaveDialog() { ArtifactIO::setSaveFileDialog({}); }

    QStringList asked;
    bool cancel = false;
    QTemporaryDir folder;
};

// The toasts queued so far ("title | message"), from the `from`th on (the queue keeps the cards of a shown stack
// across resets).
inline QStringList previewToasts(int from = 0)
{
    QStringList out;
    for (const auto& item : ToastQueue::instance().items())
        out << item->title + QStringLiteral(" | ") + item->message.value_or(QString());
    return out.mid(from);
}
