#include "theme/ui/elegant/fields/elegant_text_field_controller.h"

#include <algorithm>

namespace {

int fieldsClampOffset(int offset, int length)
{
    if (offset < 0)
        return -1;
    return std::min(offset, length);
}

} // namespace

TextEditingController::TextEditingController(const QString& text, QObject* parent)
    : QObject(parent)
    , value_ { text, int(text.size()), int(text.size()) }
{
}

void TextEditingController::setValue(const TextEditingValue& value)
{
    TextEditingValue next = value;
    const int length = int(next.text.size());
    next.selectionStart = fieldsClampOffset(next.selectionStart, length);
    next.selectionEnd = fieldsClampOffset(next.selectionEnd, length);
    if (next.selectionStart < 0 || next.selectionEnd < 0)
        next.selectionStart = next.selectionEnd = -1;
    if (next == value_)
        return;
    value_ = next;
    emit changed();
}

void TextEditingController::setText(const QString& text)
{
    setValue({ text, int(text.size()), int(text.size()) });
}

void TextEditingController::setSelection(int start, int end)
{
    setValue({ value_.text, start, end });
}

FocusNode::FocusNode(QObject* parent)
    : QObject(parent)
{
}

void FocusNode::requestFocus()
{
    emit focusRequested();
}

void FocusNode::unfocus()
{
    emit unfocusRequested();
}

void FocusNode::setHasFocus(bool focused)
{
    if (hasFocus_ == focused)
        return;
    hasFocus_ = focused;
    emit focusChanged(focused);
}
