#include "models/text_editing_controller.h"

#include <algorithm>

TextEditingController::TextEditingController(QString text, QObject* parent)
    : ChangeNotifier(parent)
    , text_(std::move(text))
{
}

void TextEditingController::setText(const QString& text)
{
    const int length = int(text.size());
    setValue(text, std::min(base_, length), std::min(extent_, length));
}

void TextEditingController::setSelection(int base, int extent)
{
    setValue(text_, base, extent);
}

void TextEditingController::setValue(const QString& text, int base, int extent)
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

void TextEditingController::dispose()
{
    disposed_ = true;
}
