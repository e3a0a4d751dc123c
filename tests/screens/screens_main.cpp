// The screens program: renders every gallery of the kit and of the views, in both themes, into a folder.
//     screens [folder] [GalleryClass...]
// The folder defaults to "screens" in the working folder; naming gallery classes renders only those.
// Each gallery is a QtTest class registered with QUENBY_TEST that saves its pictures with
// testing_kit::saveShot, so the checks they make on the way are reported as test failures.
#include "test_registry.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString folder = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screens")).absolutePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "screens: cannot make the folder %s\n", qPrintable(folder));
        return 2;
    }
    qputenv("QUENBY_SHOTS_DIR", folder.toLocal8Bit());

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("quenby-screens"));
    QApplication::setApplicationName(QStringLiteral("quenby-screens"));

    auto& galleries = testing_kit::registry();
    std::vector<std::string> chosen;
    for (int i = 2; i < argc; ++i) {
        if (galleries.find(argv[i]) == galleries.end()) {
            std::fprintf(stderr, "screens: no gallery named %s. Known galleries:\n", argv[i]);
            for (const auto& [name, factory] : galleries)
                std::fprintf(stderr, "  %s\n", name.c_str());
            return 2;
        }
        chosen.emplace_back(argv[i]);
    }
    char* qtestArguments[] = { argv[0], const_cast<char*>("-silent") };
    int failures = 0;
    for (const auto& [name, factory] : galleries) {
        if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), name) == chosen.end())
            continue;
        auto gallery = factory();
        failures += QTest::qExec(gallery.get(), 2, qtestArguments) != 0 ? 1 : 0;
    }
    const int pictures = int(QDir(folder).entryList({ QStringLiteral("*.png") }, QDir::Files).size());
    std::printf("screens: %d pictures in %s%s\n", pictures, qPrintable(folder),
                failures ? qPrintable(QStringLiteral(", %1 galleries failed").arg(failures)) : "");
    return failures == 0 ? 0 : 1;
}
