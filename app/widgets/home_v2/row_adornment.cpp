#include "widgets/home_v2/row_adornment.h"

PreviewSectionHeader::PreviewSectionHeader(QString label, QWidget* parent) : QWidget(parent), label_(std::move(label)) {}
QString PreviewSectionHeader::shownText() const { return label_; }
QSize PreviewSectionHeader::sizeHint() const { return {}; }
void PreviewSectionHeader::paintEvent(QPaintEvent*) {}
SourceIconLeading::SourceIconLeading(QString assetPath, QColor accent, QWidget* parent) : QWidget(parent), asset_(std::move(assetPath)), accent_(std::move(accent)) {}
void SourceIconLeading::paintEvent(QPaintEvent*) {}
FileIconLeading::FileIconLeading(QString extension, QWidget* parent) : QWidget(parent), extension_(std::move(extension)) {}
void FileIconLeading::paintEvent(QPaintEvent*) {}
LeadingDot::LeadingDot(PreviewTone tone, QColor accent, bool accentForNeutral, QWidget* parent)
    : QWidget(parent), tone_(tone), accent_(std::move(accent)), accentForNeutral_(accentForNeutral) {}
QColor LeadingDot::color() const { return accent_; }
void LeadingDot::paintEvent(QPaintEvent*) {}
TrailingChip::TrailingChip(PreviewItemTrailing trailing, QWidget* parent) : QWidget(parent), trailing_(std::move(trailing)) {}
QColor TrailingChip::color() const { return {}; }
QSize TrailingChip::sizeHint() const { return {}; }
void TrailingChip::paintEvent(QPaintEvent*) {}
TrailingGlyph::TrailingGlyph(QString icon, QWidget* parent) : QWidget(parent), icon_(std::move(icon)) {}
char16_t TrailingGlyph::glyphFor(const QString&) { return 0; }
void TrailingGlyph::paintEvent(QPaintEvent*) {}
