#include "theme/ui/elegant/ask/ask_file_hooks.h"

#include <QFileDialog>
#include <QPointer>

namespace {

QCoro::Task<QStringList> askFileSystemDialog(QWidget* context, bool multiple, QStringList accept)
{
    QStringList patterns;
    for (const QString& extension : accept)
        patterns.append(QStringLiteral("*.") + extension);
    const QString filter = patterns.isEmpty() ? QString() : QStringLiteral("Files (%1)").arg(patterns.join(QLatin1Char(' ')));
    if (multiple)
        co_return QFileDialog::getOpenFileNames(context, QString(), QString(), filter);
    const QString one = QFileDialog::getOpenFileName(context, QString(), QString(), filter);
    co_return one.isEmpty() ? QStringList() : QStringList {one};
}

} // namespace

AskFileHooks& AskFileHooks::instance()
{
    static AskFileHooks hooks = [] {
        AskFileHooks made;
        made.pickFiles = [](QWidget* context, bool multiple, QStringList accept) {
            return askFileSystemDialog(context, multiple, std::move(accept));
        };
        return made;
    }();
    return hooks;
}
