#include "toolkit/widgets/embedded_web_media.h"

#include "toolkit/log_categories.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLibrary>

namespace {

struct EmbeddedWebMediaLibrary {
    bool tried = false;
    EmbeddedWebMediaFactory* factory = nullptr;
    QString error;
};

EmbeddedWebMediaLibrary& embeddedWebMediaLibrary()
{
    static EmbeddedWebMediaLibrary library;
    return library;
}

using EmbeddedWebMediaEntry = EmbeddedWebMediaFactory* (*)();

} // namespace

EmbeddedWebView::~EmbeddedWebView() = default;

void EmbeddedWebView::injectStyleSheet(const QString& css)
{
    styleSheets_.append(css);
    // The text goes in as a JSON string, so nothing in it can end the script.
    const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray {css}).toJson(QJsonDocument::Compact));
    runJavaScript(QStringLiteral("(function(){var s=document.createElement('style');s.textContent=%1[0];"
                                 "(document.head||document.documentElement).appendChild(s);})();")
                      .arg(literal));
}

EmbeddedMediaView::~EmbeddedMediaView() = default;

EmbeddedAudioPlayer::~EmbeddedAudioPlayer() = default;

namespace EmbeddedWebMedia {

EmbeddedWebMediaFactory* factory()
{
    EmbeddedWebMediaLibrary& library = embeddedWebMediaLibrary();
    if (library.tried)
        return library.factory;
    library.tried = true;

    // Next to the program first (the build and an installed copy keep them together), then wherever the
    // system looks for libraries.
    QStringList candidates;
    if (QCoreApplication::instance())
        candidates << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quenby_webmedia"));
    candidates << QStringLiteral("quenby_webmedia");
    QStringList errors;
    for (const QString& name : std::as_const(candidates)) {
        // Never unloaded: the views it makes live until the process ends.
        auto* lib = new QLibrary(name);
        auto entry = reinterpret_cast<EmbeddedWebMediaEntry>(lib->resolve(kFactorySymbol));
        if (entry) {
            library.factory = entry();
            if (library.factory)
                return library.factory;
            errors << name + QStringLiteral(": no factory");
        } else {
            errors << lib->errorString();
        }
        delete lib;
    }
    library.error = errors.join(QStringLiteral("; "));
    qCWarning(lcUi).noquote() << QStringLiteral("[EmbeddedWebMedia] the web view and media library could not be loaded: ")
                                     + library.error;
    return nullptr;
}

bool isLoaded() { return embeddedWebMediaLibrary().factory != nullptr; }

QString errorString() { return embeddedWebMediaLibrary().error; }

} // namespace EmbeddedWebMedia
