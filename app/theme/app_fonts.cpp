#include "theme/app_fonts.h"

#include "toolkit/log_categories.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <QtDebug>

#include <future>
#include <mutex>

QString AppFonts::sansFamily() { return QStringLiteral("Hanken Grotesk"); }
QString AppFonts::serifFamily() { return QStringLiteral("Fraunces"); }
QString AppFonts::deckSansFamily() { return QStringLiteral("InstrumentSans"); }
QString AppFonts::iconFamily()
{
    // The icon font is large (about 1 MB, thousands of glyphs) and few screens draw from it: it is
    // registered the first time a font of its family is asked for.
    static const bool loaded = [] {
        const QString file = QStringLiteral(":/assets/fonts/lucide/lucide.ttf");
        if (QFontDatabase::addApplicationFont(file) < 0) {
            qCWarning(lcUi).noquote() << "[AppFonts] could not load" << file;
            return false;
        }
        return true;
    }();
    Q_UNUSED(loaded);
    return QStringLiteral("lucide");
}

namespace {

// Registers the text faces; safe off the UI thread (the font database guards itself).
bool appFontsRegister()
{
    const QStringList files = {
        QStringLiteral(":/assets/fonts/hanken-grotesk/HankenGrotesk_300Light.ttf"),
        QStringLiteral(":/assets/fonts/hanken-grotesk/HankenGrotesk_400Regular.ttf"),
        QStringLiteral(":/assets/fonts/hanken-grotesk/HankenGrotesk_500Medium.ttf"),
        QStringLiteral(":/assets/fonts/hanken-grotesk/HankenGrotesk_600SemiBold.ttf"),
        QStringLiteral(":/assets/fonts/hanken-grotesk/HankenGrotesk_700Bold.ttf"),
        QStringLiteral(":/assets/fonts/fraunces/Fraunces_400Regular.ttf"),
        QStringLiteral(":/assets/fonts/fraunces/Fraunces_500Medium.ttf"),
        QStringLiteral(":/assets/fonts/fraunces/Fraunces_600SemiBold.ttf"),
        QStringLiteral(":/assets/fonts/fraunces/Fraunces_300Light.ttf"),
        QStringLiteral(":/assets/fonts/fraunces/Fraunces_300Light_Italic.ttf"),
        QStringLiteral(":/assets/fonts/instrument-sans/InstrumentSans_400Regular.ttf"),
        QStringLiteral(":/assets/fonts/instrument-sans/InstrumentSans_500Medium.ttf"),
        QStringLiteral(":/assets/fonts/instrument-sans/InstrumentSans_600SemiBold.ttf"),
    };
    bool ok = true;
    for (const QString& file : files) {
        if (QFontDatabase::addApplicationFont(file) < 0) {
            qCWarning(lcUi).noquote() << "[AppFonts] could not load" << file;
            ok = false;
        }
    }
    return ok;
}

std::shared_future<bool>& appFontsPending()
{
    static std::shared_future<bool> pending;
    return pending;
}

} // namespace

void AppFonts::startLoading()
{
    static std::once_flag started;
    std::call_once(started, [] {
        appFontsPending() = std::async(std::launch::async, &appFontsRegister).share();
        // The worker uses the font database, which the application takes down with it: a quit that comes
        // before the fonts were needed waits for the worker first.
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { appFontsPending().wait(); });
    });
}

bool AppFonts::ensureLoaded()
{
    static const bool loaded = [] {
        startLoading();
        const bool ok = appFontsPending().get();
        // The design names the faces "NeueHaasGrotesk" and "Lucide200"; both resolve to the bundled files.
        QFont::insertSubstitution(QStringLiteral("NeueHaasGrotesk"), sansFamily());
        QFont::insertSubstitution(QStringLiteral("Lucide200"), QStringLiteral("lucide"));
        // The editorial sans is named without its blank by the card views.
        QFont::insertSubstitution(deckSansFamily(), QStringLiteral("Instrument Sans"));
        return ok;
    }();
    return loaded;
}
