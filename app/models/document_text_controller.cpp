#include "models/document_text_controller.h"

#include <algorithm>

DocumentTextController::DocumentTextController(QString text, QObject* parent)
    : ChangeNotifier(parent)
    , text_(std::move(text))
{
}

void DocumentTextController::setText(const QString& text)
{
    const int length = int(text.size());
    setValue(text, std::min(base_, length), std::min(extent_, length));
}

void DocumentTextController::setSelection(int base, int extent)
{
    setValue(text_, base, extent);
}

void DocumentTextController::setValue(const QString& text, int base, int extent)
{
    if (disposed_)
        return;
    const int length = int(text.size());
    base = std::clamp(base, -1, length);
    extent = std::clamp(extent, -1, length);
    if (text == text_ && base == base_ && extent == extent_)
        return;
    text_ = text;
    base_ = base;
    extent_ = extent;
    notifyListeners();
}

void DocumentTextController::dispose()
{
    disposed_ = true;
}
