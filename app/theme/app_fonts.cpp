#include "theme/app_fonts.h"

#include "toolkit/log_categories.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <QtDebug>

#include <future>
#include <mutex>

namespace {

// Registers the files with the font database; safe off the UI thread (the font database guards itself,
// and a registration there leaves the UI thread's loaded faces as they are).
bool appFontsRegister(const QStringList& files)
{
    bool ok = true;
    for (const QString& file : files) {
        if (QFontDatabase::addApplicationFont(file) < 0) {
            qCWarning(lcUi).noquote() << "[AppFonts] could not load" << file;
            ok = false;
        }
    }
    return ok;
}

// The faces the first screen draws with: the interface face and the icon font. The icon font goes in
// here too: registered later on the UI thread, it would empty that thread's cache of loaded faces and
// every text measured before would load its face again.
bool appFontsRegisterFirst()
{
    return appFontsRegister({
        QStringLiteral(":/assets/fonts/hanken-grotesk/HankenGrotesk_300Light.ttf"),
        QStringLiteral(":/assets/fonts/hanken-grotesk/HankenGrotesk_400Regular.ttf"),
        QStringLiteral(":/assets/fonts/hanken-grotesk/HankenGrotesk_500Medium.ttf"),
        QStringLiteral(":/assets/fonts/hanken-grotesk/HankenGrotesk_600SemiBold.ttf"),
        QStringLiteral(":/assets/fonts/hanken-grotesk/HankenGrotesk_700Bold.ttf"),
        QStringLiteral(":/assets/fonts/lucide/lucide.ttf"),
    });
}

// The faces of titles, section labels and the editorial cards, which the sign-in screen does not show.
bool appFontsRegisterLater()
{
    return appFontsRegister({
        QStringLiteral(":/assets/fonts/fraunces/Fraunces_400Regular.ttf"),
        QStringLiteral(":/assets/fonts/fraunces/Fraunces_500Medium.ttf"),
        QStringLiteral(":/assets/fonts/fraunces/Fraunces_600SemiBold.ttf"),
        QStringLiteral(":/assets/fonts/fraunces/Fraunces_300Light.ttf"),
        QStringLiteral(":/assets/fonts/fraunces/Fraunces_300Light_Italic.ttf"),
        QStringLiteral(":/assets/fonts/instrument-sans/InstrumentSans_400Regular.ttf"),
        QStringLiteral(":/assets/fonts/instrument-sans/InstrumentSans_500Medium.ttf"),
        QStringLiteral(":/assets/fonts/instrument-sans/InstrumentSans_600SemiBold.ttf"),
    });
}

struct AppFontsPending {
    std::once_flag started;
    std::shared_future<bool> done;
};

AppFontsPending& appFontsFirst()
{
    static AppFontsPending pending;
    return pending;
}

AppFontsPending& appFontsLater()
{
    static AppFontsPending pending;
    return pending;
}

void appFontsStart(AppFontsPending& pending, bool (*work)())
{
    std::call_once(pending.started, [&pending, work] {
        pending.done = std::async(std::launch::async, work).share();
        // The worker uses the font database, which the application takes down with it: a quit that comes
        // before the fonts were needed waits for the worker first.
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [&pending] { pending.done.wait(); });
    });
}

// Waits for the later faces (starting them when nobody has yet) and names the editorial sans.
bool appFontsEnsureLater()
{
    static const bool loaded = [] {
        appFontsStart(appFontsLater(), &appFontsRegisterLater);
        const bool ok = appFontsLater().done.get();
        // The editorial sans is named without its blank by the card views.
        QFont::insertSubstitution(QStringLiteral("InstrumentSans"), QStringLiteral("Instrument Sans"));
        return ok;
    }();
    return loaded;
}

} // namespace

QString AppFonts::sansFamily() { return QStringLiteral("Hanken Grotesk"); }

QString AppFonts::serifFamily()
{
    appFontsEnsureLater();
    return QStringLiteral("Fraunces");
}

QString AppFonts::deckSansFamily()
{
    appFontsEnsureLater();
    return QStringLiteral("InstrumentSans");
}

QString AppFonts::iconFamily()
{
    ensureLoaded();
    return QStringLiteral("lucide");
}

void AppFonts::startLoading()
{
    appFontsStart(appFontsFirst(), &appFontsRegisterFirst);
}

void AppFonts::startLoadingLater()
{
    appFontsStart(appFontsLater(), &appFontsRegisterLater);
}

bool AppFonts::ensureLoaded()
{
    static const bool loaded = [] {
        startLoading();
        const bool ok = appFontsFirst().done.get();
        // The design names the faces "NeueHaasGrotesk" and "Lucide200"; both resolve to the bundled files.
        QFont::insertSubstitution(QStringLiteral("NeueHaasGrotesk"), sansFamily());
        QFont::insertSubstitution(QStringLiteral("Lucide200"), QStringLiteral("lucide"));
        return ok;
    }();
    return loaded;
}
