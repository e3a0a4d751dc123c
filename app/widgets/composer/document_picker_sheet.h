// The library's document picker: a dialog that lists the documents library once when it opens and hands
// the one document the user picks back as a referenced BoundArtifact.
//
// Two modes. Documents: Markdown (also plain text), CSV and Excel files, with kind chips ("Markdown",
// "CSV", "Excel"; none selected lists every kind) and a search field. Audio (`showAudio`): audio files,
// with the search field only. A document's kind comes from its file name's extension, else from its MIME
// type (kindOf); files without a kind, and files linked from a connected drive, are never listed. Search
// matches the trimmed, lower-cased query in the file name or the summary. Everything after the first
// request is filtered locally.
//
// The dialog dims the window at 25 %, keeps 32 px to the window's sides and 64 px above and below, and is
// at most 520 by 560. A pick closes the dialog first, then calls the pick callback; closing it otherwise
// (its close button, Esc, a click outside) never does. A load that ends after the dialog closed changes
// nothing.
//
// `ArtifactPanelCalls::pickDocument` opens it in documents mode (see shell/artifact_panel_calls.cpp).
//
// Tests: tests/composer/document_picker_sheet_test.cpp. Gallery: tests/screens/strategy_draft_gallery.cpp.
#pragma once

#include "models/bound_artifact.h"
#include "models/document.h"
#include "theme/pressable_widget.h"
#include "toolkit/value_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class QButtonGroup;
class QScrollArea;
class QVBoxLayout;
class CircularLoader;
class PageSearchField;
class ThemedLabel;

// One listed document and its kind ("markdown", "csv", "xlsx", "audio").
struct DocumentPickerEntry {
    Document document;
    QString kind;
};

// A kind chip: the label in 12 px type, a hairline border; selected in the primary text colour.
class DocumentPickerChip : public PressableWidget {
    Q_OBJECT
public:
    DocumentPickerChip(QString kind, QString label, std::function<void()> onPressed, QWidget* parent = nullptr);

    const QString& kind() const { return kind_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void trigger() override;

private:
    QString kind_;
    QString label_;
    std::function<void()> onPressed_;
    bool selected_ = false;
};

// One list row: the kind's glyph, the file name, the summary under it and the document's age.
class DocumentPickerRow : public PressableWidget {
    Q_OBJECT
public:
    DocumentPickerRow(DocumentPickerEntry entry, QString age, std::function<void()> onPressed, QWidget* parent = nullptr);

    const DocumentPickerEntry& entry() const { return entry_; }
    QString ageText() const { return age_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void trigger() override;

private:
    DocumentPickerEntry entry_;
    QString age_;
    std::function<void()> onPressed_;
};

class DocumentPickerSheet : public QWidget {
    Q_OBJECT
public:
    using PickCallback = std::function<void(const BoundArtifact& artifact)>;

    static constexpr int kMaxWidth = 520;
    static constexpr int kMaxHeight = 560;
    static constexpr int kSideMargin = 32;
    static constexpr int kVerticalMargin = 64;
    static constexpr int kBarrierAlpha = 64; // 25 %

    // `clock` (none: the system clock) gives the documents' ages.
    explicit DocumentPickerSheet(bool audioOnly, Clock* clock = nullptr, QWidget* parent = nullptr);

    // Opens the picker over `context`'s window and completes when it closes.
    static QCoro::Task<> show(QWidget* context, PickCallback onPick, bool audioOnly = false);
    static QCoro::Task<> showAudio(QWidget* context, PickCallback onPick);

    // The kind of a document in a mode, or nothing when it is never listed.
    static std::optional<QString> kindOf(const Document& document, bool audioOnly);
    // The entries listed for these documents, in the server's order.
    static QList<DocumentPickerEntry> visible(const QList<Document>& documents, bool audioOnly, const QSet<QString>& selectedKinds,
                                              const QString& query);
    // The artifact handed back for a picked entry.
    static BoundArtifact toBoundArtifact(const DocumentPickerEntry& entry);

    // Reads the library (once, when first shown; tests may call it themselves).
    QCoro::Task<> load();

    bool isAudioOnly() const { return audioOnly_; }
    bool isLoading() const { return loading_; }
    const std::optional<QString>& errorText() const { return error_; }
    // The centred text shown in place of the list ("" while loading or while rows are shown).
    QString messageText() const;
    QString title() const;
    QList<DocumentPickerRow*> rows() const;
    QList<DocumentPickerChip*> chips() const { return chips_; }
    PageSearchField* searchField() const { return search_; }
    ValueNotifier<QString>& query() { return query_; }
    QWidget* closeButton() const { return close_; }

    // Picks an entry as a tap on its row does: remembers it and closes the dialog (`show` then hands it
    // to the pick callback).
    void pick(const DocumentPickerEntry& entry);
    // The picked artifact, shared with whoever opened the dialog; nothing until a pick.
    std::shared_ptr<std::optional<BoundArtifact>> picked() const { return picked_; }

    QSize sizeHint() const override;
    void setPreferredHeight(int height) { preferredHeight_ = height; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void toggleKind(const QString& kind);
    void rebuildList();

    bool audioOnly_;
    Clock* clock_;
    std::shared_ptr<std::optional<BoundArtifact>> picked_ = std::make_shared<std::optional<BoundArtifact>>();
    QList<Document> documents_;
    bool loading_ = true;
    bool loadStarted_ = false;
    std::optional<QString> error_;
    QSet<QString> selectedKinds_;
    ValueNotifier<QString> query_;
    int preferredHeight_ = kMaxHeight;

    QWidget* close_;
    PageSearchField* search_;
    QList<DocumentPickerChip*> chips_;
    QScrollArea* scroll_;
    QWidget* listHolder_;
    QVBoxLayout* listLayout_;
    QButtonGroup* rowGroup_;
    ThemedLabel* message_;
    CircularLoader* spinner_;
};
