#include "toolkit/standard_message_codec.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QStringConverter>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

enum class MessageCodecTag : quint8 {
    Null = 0x00,
    True = 0x01,
    False = 0x02,
    Int32 = 0x03,
    Int64 = 0x04,
    Double = 0x05,
    String = 0x06,
    Bytes = 0x07,
    List = 0x08,
    Map = 0x09,
};

class MessageCodecWriter {
public:
    bool write(const QVariant& value, int depth)
    {
        if (depth > StandardMessageCodec::kMaxDepth)
            return fail(QStringLiteral("values nested deeper than %1 levels").arg(StandardMessageCodec::kMaxDepth));
        switch (value.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            tag(MessageCodecTag::Null);
            return true;
        case QMetaType::Bool:
            tag(value.toBool() ? MessageCodecTag::True : MessageCodecTag::False);
            return true;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            writeInt32(value.toInt());
            return true;
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong: {
            const qulonglong number = value.toULongLong();
            if (number > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
                return fail(QStringLiteral("unsigned integer %1 is beyond the 64-bit signed range").arg(number));
            writeInteger(static_cast<qint64>(number), value.typeId() == QMetaType::ULongLong);
            return true;
        }
        case QMetaType::Long:
            writeInteger(value.toLongLong(), false);
            return true;
        case QMetaType::LongLong:
            writeInteger(value.toLongLong(), true);
            return true;
        case QMetaType::Double:
        case QMetaType::Float: {
            tag(MessageCodecTag::Double);
            const double number = value.toDouble();
            quint64 bits = 0;
            std::memcpy(&bits, &number, sizeof bits);
            writeFixed(bits);
            return true;
        }
        case QMetaType::QString:
            tag(MessageCodecTag::String);
            writeSized(value.toString().toUtf8());
            return true;
        case QMetaType::QByteArray:
            tag(MessageCodecTag::Bytes);
            writeSized(value.toByteArray());
            return true;
        case QMetaType::QStringList: {
            const QStringList items = value.toStringList();
            tag(MessageCodecTag::List);
            writeSize(static_cast<quint64>(items.size()));
            for (const QString& item : items) {
                tag(MessageCodecTag::String);
                writeSized(item.toUtf8());
            }
            return true;
        }
        case QMetaType::QVariantList: {
            const QVariantList items = value.toList();
            tag(MessageCodecTag::List);
            writeSize(static_cast<quint64>(items.size()));
            return std::all_of(items.begin(), items.end(), [&](const QVariant& item) { return write(item, depth + 1); });
        }
        case QMetaType::QVariantMap: {
            const QVariantMap map = value.toMap();
            tag(MessageCodecTag::Map);
            writeSize(static_cast<quint64>(map.size()));
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                writeSized(it.key().toUtf8());
                if (!write(it.value(), depth + 1))
                    return false;
            }
            return true;
        }
        case QMetaType::QVariantHash: {
            const QVariantHash hash = value.toHash();
            QStringList keys = hash.keys();
            keys.sort();
            tag(MessageCodecTag::Map);
            writeSize(static_cast<quint64>(keys.size()));
            for (const QString& key : keys) {
                writeSized(key.toUtf8());
                if (!write(hash.value(key), depth + 1))
                    return false;
            }
            return true;
        }
        default:
            return fail(QStringLiteral("values of type %1 cannot be sent on a channel")
                            .arg(QString::fromLatin1(value.metaType().name())));
        }
    }

    QByteArray out;
    QString error;

private:
    bool fail(const QString& message)
    {
        if (error.isEmpty())
            error = message;
        return false;
    }

    void tag(MessageCodecTag value) { out.append(static_cast<char>(value)); }

    // Values that fit 32 bits use the short form unless the caller asked for a 64-bit type.
    void writeInteger(qint64 number, bool wide)
    {
        if (!wide && number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max()) {
            writeInt32(static_cast<qint32>(number));
            return;
        }
        tag(MessageCodecTag::Int64);
        writeFixed(static_cast<quint64>(number));
    }

    void writeInt32(qint32 number)
    {
        tag(MessageCodecTag::Int32);
        char bytes[4];
        qToLittleEndian(static_cast<quint32>(number), bytes);
        out.append(bytes, 4);
    }

    void writeFixed(quint64 bits)
    {
        char bytes[8];
        qToLittleEndian(bits, bytes);
        out.append(bytes, 8);
    }

    void writeSize(quint64 size)
    {
        do {
            quint8 byte = size & 0x7f;
            size >>= 7;
            if (size != 0)
                byte |= 0x80;
            out.append(static_cast<char>(byte));
        } while (size != 0);
    }

    void writeSized(const QByteArray& bytes)
    {
        writeSize(static_cast<quint64>(bytes.size()));
        out.append(bytes);
    }
};

class MessageCodecReader {
public:
    explicit MessageCodecReader(const QByteArray& message)
        : data_(message.constData())
        , size_(message.size())
    {
    }

    std::optional<QVariant> read(int depth)
    {
        if (depth > StandardMessageCodec::kMaxDepth)
            return fail(QStringLiteral("values nested deeper than %1 levels").arg(StandardMessageCodec::kMaxDepth));
        if (pos_ >= size_)
            return fail(QStringLiteral("message ends where a value should start"));
        const qsizetype tagAt = pos_;
        const auto tag = static_cast<MessageCodecTag>(static_cast<quint8>(data_[pos_++]));
        switch (tag) {
        case MessageCodecTag::Null:
            return QVariant();
        case MessageCodecTag::True:
            return QVariant(true);
        case MessageCodecTag::False:
            return QVariant(false);
        case MessageCodecTag::Int32: {
            if (!need(4))
                return std::nullopt;
            const auto number = static_cast<qint32>(qFromLittleEndian<quint32>(data_ + pos_));
            pos_ += 4;
            return QVariant(number);
        }
        case MessageCodecTag::Int64: {
            if (!need(8))
                return std::nullopt;
            const auto number = static_cast<qint64>(qFromLittleEndian<quint64>(data_ + pos_));
            pos_ += 8;
            return QVariant(static_cast<qlonglong>(number));
        }
        case MessageCodecTag::Double: {
            if (!need(8))
                return std::nullopt;
            const quint64 bits = qFromLittleEndian<quint64>(data_ + pos_);
            pos_ += 8;
            double number = 0;
            std::memcpy(&number, &bits, sizeof number);
            return QVariant(number);
        }
        case MessageCodecTag::String: {
            const auto text = readString();
            return text ? std::optional<QVariant>(QVariant(*text)) : std::nullopt;
        }
        case MessageCodecTag::Bytes: {
            const auto size = readSize(1);
            if (!size)
                return std::nullopt;
            QByteArray bytes(data_ + pos_, *size);
            pos_ += *size;
            return QVariant(bytes);
        }
        case MessageCodecTag::List: {
            const auto count = readSize(1); // every value takes at least one byte
            if (!count)
                return std::nullopt;
            QVariantList items;
            items.reserve(*count);
            for (qsizetype i = 0; i < *count; ++i) {
                auto item = read(depth + 1);
                if (!item)
                    return std::nullopt;
                items.append(std::move(*item));
            }
            return QVariant(items);
        }
        case MessageCodecTag::Map: {
            const auto count = readSize(2); // a key size and a value tag at least
            if (!count)
                return std::nullopt;
            QVariantMap map;
            for (qsizetype i = 0; i < *count; ++i) {
                const qsizetype keyAt = pos_;
                const auto key = readString();
                if (!key)
                    return std::nullopt;
                if (map.contains(*key))
                    return fail(QStringLiteral("duplicate map key \"%1\" at byte %2").arg(*key).arg(keyAt));
                auto item = read(depth + 1);
                if (!item)
                    return std::nullopt;
                map.insert(*key, std::move(*item));
            }
            return QVariant(map);
        }
        }
        return fail(QStringLiteral("unknown value tag 0x%1 at byte %2")
                        .arg(static_cast<quint8>(tag), 2, 16, QLatin1Char('0'))
                        .arg(tagAt));
    }

    bool atEnd() const { return pos_ == size_; }
    qsizetype position() const { return pos_; }

    QString error;

private:
    std::nullopt_t fail(const QString& message)
    {
        if (error.isEmpty())
            error = message;
        return std::nullopt;
    }

    bool need(qsizetype bytes)
    {
        if (size_ - pos_ >= bytes)
            return true;
        fail(QStringLiteral("message ends inside a value at byte %1").arg(pos_));
        return false;
    }

    // Reads a size or a count and checks that the bytes left can hold that many items of at least
    // `minItemBytes` each.
    std::optional<qsizetype> readSize(qsizetype minItemBytes)
    {
        const qsizetype sizeAt = pos_;
        quint64 value = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 63)
                return fail(QStringLiteral("size at byte %1 is too long").arg(sizeAt));
            if (pos_ >= size_)
                return fail(QStringLiteral("message ends inside a size at byte %1").arg(sizeAt));
            const auto byte = static_cast<quint8>(data_[pos_++]);
            value |= static_cast<quint64>(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                break;
        }
        if (value > static_cast<quint64>(size_ - pos_) / static_cast<quint64>(minItemBytes))
            return fail(QStringLiteral("size %1 at byte %2 runs past the end of the message").arg(value).arg(sizeAt));
        return static_cast<qsizetype>(value);
    }

    std::optional<QString> readString()
    {
        const qsizetype at = pos_;
        const auto size = readSize(1);
        if (!size)
            return std::nullopt;
        QStringDecoder decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        QString text = decoder.decode(QByteArrayView(data_ + pos_, *size));
        if (decoder.hasError())
            return fail(QStringLiteral("string at byte %1 is not valid UTF-8").arg(at));
        pos_ += *size;
        return text;
    }

    const char* data_;
    qsizetype size_;
    qsizetype pos_ = 0;
};

} // namespace

std::optional<QByteArray> StandardMessageCodec::encode(const QVariant& value, QString* error)
{
    MessageCodecWriter writer;
    if (!writer.write(value, 0)) {
        if (error)
            *error = writer.error;
        return std::nullopt;
    }
    return writer.out;
}

std::optional<QVariant> StandardMessageCodec::decode(const QByteArray& message, QString* error)
{
    MessageCodecReader reader(message);
    auto value = reader.read(0);
    if (value && !reader.atEnd())
        reader.error = QStringLiteral("unexpected bytes after the value at byte %1").arg(reader.position());
    if (!value || !reader.error.isEmpty()) {
        if (error)
            *error = reader.error;
        return std::nullopt;
    }
    return value;
}
