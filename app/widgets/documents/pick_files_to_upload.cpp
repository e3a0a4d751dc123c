#include "widgets/documents/pick_files_to_upload.h"

#include <QFileDialog>

std::function<QStringList(QWidget* parent)>& pickFilesChooser()
{
    static std::function<QStringList(QWidget*)> chooser;
    return chooser;
}

QCoro::Task<QList<UploadFile>> pickFilesToUpload(QWidget* parent)
{
    const QStringList paths = pickFilesChooser() ? pickFilesChooser()(parent) : QFileDialog::getOpenFileNames(parent);
    QList<UploadFile> files;
    for (const QString& path : paths)
        files.append(AttachmentIntakeFile::fromPath(path));
    co_return files;
}
