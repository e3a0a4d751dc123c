#include "theme/app_fonts.h"

#include "toolkit/log_categories.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <QtDebug>

QString AppFonts::sansFamily() { return QStringLiteral("Hanken Grotesk"); }
QString AppFonts::serifFamily() { return QStringLiteral("Fraunces"); }
QString AppFonts::iconFamily() { return QStringLiteral("lucide"); }

bool AppFonts::ensureLoaded()
{
    static const bool loaded = [] {
        const QStringList files = {
            QStringLiteral(":/assets/fonts/hanken-grotesk/HankenGrotesk_300Light.ttf"),
            QStringLiteral(":/assets/fonts/hanken-grotesk/HankenGrotesk_400Regular.ttf"),
            QStringLiteral(":/assets/fonts/hanken-grotesk/HankenGrotesk_500Medium.ttf"),
            QStringLiteral(":/assets/fonts/hanken-grotesk/HankenGrotesk_600SemiBold.ttf"),
            QStringLiteral(":/assets/fonts/hanken-grotesk/HankenGrotesk_700Bold.ttf"),
            QStringLiteral(":/assets/fonts/fraunces/Fraunces_400Regular.ttf"),
            QStringLiteral(":/assets/fonts/fraunces/Fraunces_500Medium.ttf"),
            QStringLiteral(":/assets/fonts/fraunces/Fraunces_600SemiBold.ttf"),
            QStringLiteral(":/assets/fonts/lucide/lucide.ttf"),
        };
        bool ok = true;
        for (const QString& file : files) {
            if (QFontDatabase::addApplicationFont(file) < 0) {
                qCWarning(lcUi).noquote() << "[AppFonts] could not load" << file;
                ok = false;
            }
        }
        // The design names the faces "NeueHaasGrotesk" and "Lucide200"; both resolve to the bundled files.
        QFont::insertSubstitution(QStringLiteral("NeueHaasGrotesk"), sansFamily());
        QFont::insertSubstitution(QStringLiteral("Lucide200"), iconFamily());
        return ok;
    }();
    return loaded;
}
