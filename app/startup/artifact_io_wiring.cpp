#include "startup/artifact_io_wiring.h"

#include "services/artifact_panel/artifact_io.h"

#include <QApplication>
#include <QFileDialog>
#include <QWidget>

namespace {

// The desktop save dialog with the suggested name and one allowed extension; the chosen path gets the
// extension when the user typed a name without it.
QCoro::Task<std::optional<QString>> artifactIoSaveDialog(QString title, QString suggestedName, QString extension)
{
    const QString filter = QStringLiteral("*.") + extension;
    QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggestedName, filter);
    if (path.isEmpty())
        co_return std::nullopt;
    if (!path.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
        path += QLatin1Char('.') + extension;
    co_return path;
}

} // namespace

void installArtifactIoDialogs()
{
    ArtifactIO::setSaveFileDialog(artifactIoSaveDialog);
}
