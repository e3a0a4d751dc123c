// Reads files, or else an image, from the system clipboard for the input bars' paste key. A pasted image
// is written as PNG to a temporary paste folder, where files older than a day are deleted on later pastes.
#pragma once

#include <QList>
#include <QString>

#include <optional>

struct PastedFile {
    QString path;
    QString name;
    QString mimeType;
    qint64 size = 0;
};

class ClipboardPasteService {
public:
    // `tempRoot` is the folder that holds the paste folder; empty means the system's temporary folder.
    explicit ClipboardPasteService(QString tempRoot = {});

    // At most `maximum` files: the clipboard's files (folders skipped) when it holds any, else its image as
    // one PNG file, else nothing. Never throws.
    QList<PastedFile> read(int maximum) const;

    // The folder pasted images are written to.
    QString pasteFolder() const;

    // The MIME type of a lower-cased file extension; "application/octet-stream" for anything unknown.
    static QString mimeFromExtension(const QString& extension);

private:
    QList<PastedFile> readFiles(int maximum) const;
    std::optional<PastedFile> writeTempImage(const QByteArray& pngBytes) const;

    QString tempRoot_;
};
