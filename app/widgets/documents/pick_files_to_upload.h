// Opens the platform's file picker for any number of files of any type and returns one upload file per
// chosen path, in the picker's order; an empty list when the picker is closed without a choice. Tests put
// their own chooser in `pickFilesChooser()` (the paths a person would pick).
#pragma once

#include "services/uploads/document_upload_queue.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

#include <functional>

class QWidget;

QCoro::Task<QList<UploadFile>> pickFilesToUpload(QWidget* parent);
// The chooser pickFilesToUpload asks; the platform's file dialog when empty.
std::function<QStringList(QWidget* parent)>& pickFilesChooser();
