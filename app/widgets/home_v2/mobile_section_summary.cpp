#include "widgets/home_v2/mobile_section_summary.h"

#include "widgets/home_v2/tile_section_header.h"

QString summaryKicker(int) { return {}; }
QString summaryNextTeaser(const DashboardAreaDigest&) { return {}; }
QString summaryMoreText(int, const std::optional<QString>&) { return {}; }
std::optional<QString> SummaryHiddenOnCards::singleCardTitle() const { return std::nullopt; }
SummaryHiddenOnCards summaryHiddenOnCards(const DashboardAreaDigest&) { return {}; }
MobileSectionSummaryCard::MobileSectionSummaryCard(MobileSectionSummaryParams params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)) {}
MobileSectionSummaryCard::~MobileSectionSummaryCard() = default;
void MobileSectionSummaryCard::toggleSeeing() {}
void MobileSectionSummaryCard::toggleNext() {}
bool MobileSectionSummaryCard::revealPending() const { return false; }
bool MobileSectionSummaryCard::rowShowsDetail(int) const { return false; }
void MobileSectionSummaryCard::rebuild() {}
void MobileSectionSummaryCard::reveal(TileSectionHeader*) {}
