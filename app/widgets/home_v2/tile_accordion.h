// The sections of a rich home card laid out as an accordion, and the runs of preview rows that share a
// section label.
//
// `TileAccordionGroup(params)`: one `TileSectionHeader` per section with its body under it while open, the
// card's analysis above them. The open state is remembered per section title (`isOpen`), so it survives new
// data while the titles stay; without `exclusive` every section starts open, with it only "The data". A
// `quiet` section never opens and its header takes no taps. Stacked layout: headers and bodies in a column
// (sizes animate over 220 ms), scrolling inside the card with `fill`. Docked layout (`fill` and `docked`):
// the analysis lead, then either the analysis points (or the tagline) over a tray of every header, or the
// headers before the open one in a tray, the open header, its body scrolling under a fade, and the headers
// after it in a tray at the bottom. `bare` shows the bodies one after another with dividers, no headers.
//
// `TileSectionRun(label, count, rowBuilder)`: a small heading over rows built by `rowBuilder`; more than 6
// rows show the first 5 and a "Show all N" / "Show fewer" button.
//
// `tileSectionRuns` groups consecutive equal section labels; `tileAnalysisPoints` picks the analysis points
// shown under the lead.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class AnimatedValue;
class QLabel;
class QVBoxLayout;
class TileSectionHeader;

// A run of consecutive items: [first, first + count) with the shared label, or one item without a label.
struct TileSectionRunSlice {
    int first = 0;
    int count = 0;
    std::optional<QString> label;
    friend bool operator==(const TileSectionRunSlice&, const TileSectionRunSlice&) = default;
};

// Consecutive items whose label (trimmed, non-blank) is the same form one slice; an item without a label
// forms a slice of its own.
QList<TileSectionRunSlice> tileSectionRuns(const QList<std::optional<QString>>& labels);

// The non-blank bullets, less the first when the headline is blank (it serves as the lead), at most 3.
QStringList tileAnalysisPoints(const std::optional<QString>& headline, const QStringList& bullets);

// What the card's analysis shows, worked out by the card from its analysis record.
struct TileAnalysis {
    std::optional<QString> lead;
    QStringList points;                   // from tileAnalysisPoints
    std::optional<QString> compiledLabel; // when the analysis was made, in the operator's zone
};

struct HomeWidgetAnalysis;

// The analysis as the card shows it: its lead, its points and, when it carries a readable time and the
// operator's zone is known, the compiled-at label.
TileAnalysis tileAnalysisOf(const HomeWidgetAnalysis& analysis);

struct TileSection {
    QString title;
    QWidget* body = nullptr;                   // taken by the group
    std::optional<QString> summary;
    std::function<QWidget*()> metaLine;        // a new meta line for each header built
    bool quiet = false;
};

struct TileAccordionParams {
    std::optional<TileAnalysis> analysis;
    bool docked = false;
    std::optional<std::pair<QString, QString>> tagline;   // gerund, line
    QList<TileSection> sections;
    bool exclusive = false;
    bool fill = false;
    bool bare = false;
    bool editorial = false;
};

class TileAccordionGroup : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSizeMs = 220;
    static inline const QString kDataTitle = QStringLiteral("The data");

    explicit TileAccordionGroup(TileAccordionParams params, QWidget* parent = nullptr);
    ~TileAccordionGroup() override;

    bool isDockedLayout() const { return params_.fill && params_.docked && !params_.bare; }
    bool isOpen(int index) const;
    // Index of the first open section, -1 when none.
    int openIndex() const;
    void tapHeader(int index);
    void foldAll();

    // The group's new data (the card rebuilt): open states stay by title.
    void setParams(TileAccordionParams params);

    // The headers shown now, in order of the layout (tray headers included).
    QList<TileSectionHeader*> headers() const;
    TileSectionHeader* headerFor(const QString& title) const;
    // Whether a section's body is placed and (after the size animation) shown.
    bool isBodyShown(int index) const;
    // The analysis parts shown now.
    QLabel* leadLabel() const { return leadLabel_; }
    QList<QLabel*> pointLabels() const { return pointLabels_; }
    QWidget* taglineView() const { return tagline_; }
    QWidget* moreLinesAction() const { return moreLines_; }

private:
    struct Slot;
    void rebuild();
    void clearLayout();
    void buildStacked(QVBoxLayout* column);
    void buildDocked();
    TileSectionHeader* makeHeader(int index, bool open);
    QWidget* makeTray(int from, int to);
    void applySize(int index);

    TileAccordionParams params_;
    QHash<QString, bool> openByTitle_;
    QList<Slot*> slots_;
    QWidget* holder_ = nullptr;   // keeps the bodies that are not placed
    QWidget* content_ = nullptr;
    QList<TileSectionHeader*> headers_;
    QLabel* leadLabel_ = nullptr;
    QList<QLabel*> pointLabels_;
    QWidget* tagline_ = nullptr;
    QWidget* moreLines_ = nullptr;
};

class TileSectionRun : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFoldAbove = 6;
    static constexpr int kShownFolded = 5;

    TileSectionRun(const QString& label, int count, std::function<QWidget*(int)> rowBuilder, bool editorial = false,
                   QWidget* parent = nullptr);

    bool showsAll() const { return showAll_; }
    int shownRows() const;
    // The "Show all" / "Show fewer" button, none for 6 rows or fewer.
    QWidget* toggleButton() const { return toggle_; }
    QString toggleText() const;
    QWidget* heading() const { return heading_; }
    void toggle();

private:
    void rebuildRows();

    int count_;
    std::function<QWidget*(int)> rowBuilder_;
    bool showAll_ = false;
    QWidget* heading_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QWidget* toggle_ = nullptr;
};
