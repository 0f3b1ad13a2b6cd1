/*
 * Maps QVariant values to JSON and back, tagging the values JSON cannot hold exactly, and provides
 * the read and write callbacks that QSettings calls for the registered format. read() parses the
 * whole file as one object and decodes each top-level key; write() encodes each entry into
 * indented JSON. A process-wide, mutex-guarded set records the paths whose last read failed, and
 * write() refuses those paths until a later read succeeds. Decoding leaves any text that is not a
 * valid tag as the text itself.
 */
#include "app/jsonsettingsformat.h"

#include <QDataStream>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSaveFile>
#include <QSet>

#include <cmath>

namespace JsonSettingsFormat {

namespace {

const QString doubleTag = QStringLiteral("@Double(");
const QString variantTag = QStringLiteral("@Variant(");
// Fixed, so that the layout of a @Variant payload does not follow the running Qt's default stream
// version.
constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_0;

QString tagged(const QString &tag, const QString &payload)
{
    return tag + payload + QLatin1Char(')');
}

// Payload of "@Tag(payload)", or a null string when text is not of that form.
QString untagged(const QString &text, const QString &tag)
{
    if (!text.startsWith(tag) || !text.endsWith(QLatin1Char(')')))
        return {};
    // untagged("@Double(2)", "@Double(") takes mid(8, 10 - 8 - 1), which is "2".
    return text.mid(tag.size(), text.size() - tag.size() - 1);
}

QJsonValue encodeDouble(double d)
{
    // Only finite values with a fraction stay JSON numbers: 2.5 is written as 2.5, while 2.0
    // becomes "@Double(2)" so that it does not read back as an integer.
    if (std::isfinite(d) && d != std::trunc(d))
        return d;
    return tagged(doubleTag, QString::number(d, 'g', QLocale::FloatingPointShortest));
}

// Types written as "@Variant(...)": plain values whose stream form Qt reads
// safely. The type is checked before any stream operator runs, because some
// (QBitArray's in Qt 6.4) crash on damaged input, and containers could hide
// such a type inside.
bool isStreamableValueType(int typeId)
{
    switch (typeId) {
    case QMetaType::QByteArray:
    case QMetaType::QChar:
    case QMetaType::ULongLong:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    case QMetaType::QUrl:
    case QMetaType::QUuid:
    case QMetaType::QSize:
    case QMetaType::QSizeF:
    case QMetaType::QPoint:
    case QMetaType::QPointF:
    case QMetaType::QRect:
    case QMetaType::QRectF:
    case QMetaType::QLine:
    case QMetaType::QLineF:
    case QMetaType::QColor:
        return true;
    default:
        return false;
    }
}

QJsonValue encodeOther(const QVariant &value)
{
    // Anything else (an object reference, a picture) has no place in a
    // settings file: keep what JSON can say of it.
    if (!isStreamableValueType(value.metaType().id()))
        return QJsonValue::fromVariant(value);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    // Writes the type id, the null flag and then the value, the order that decodeStreamed reads.
    out << value;
    return tagged(variantTag, QString::fromLatin1(bytes.toBase64()));
}

// The stream form of a QVariant: type id, null flag, then the value.
QVariant decodeStreamed(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(streamVersion);
    quint32 typeId = 0;
    qint8 isNull = 0;
    in >> typeId >> isNull;
    // The type is checked before anything else is read, so only the allowed types ever reach
    // type.load.
    if (in.status() != QDataStream::Ok || !isStreamableValueType(int(typeId)))
        return {};
    const QMetaType type{int(typeId)};
    if (!type.isValid())
        return {};
    QVariant value(type);
    if (!type.load(in, value.data()) || in.status() != QDataStream::Ok)
        return {};
    return value;
}

QVariant decodeText(const QString &text)
{
    if (!text.startsWith(QLatin1Char('@')))
        return text;
    // Undoes encode's doubling: "@@x" reads back as "@x".
    if (text.startsWith(QLatin1String("@@")))
        return text.mid(1);
    const QString number = untagged(text, doubleTag);
    // If "@Double(abc)" fails to parse, it goes on to the variant check and, failing that too,
    // stays as text.
    if (!number.isNull()) {
        bool ok = false;
        const double d = number.toDouble(&ok);
        if (ok)
            return d;
    }
    const QString payload = untagged(text, variantTag);
    if (!payload.isNull()) {
        const QVariant value = decodeStreamed(QByteArray::fromBase64(payload.toLatin1()));
        if (value.isValid())
            return value;
    }
    // Written by hand, not by us: keep the text as it stands.
    return text;
}

// Files whose last read failed. Writing to them would replace what the user
// wrote with what this process happens to hold, so it is refused until the
// file reads again.
struct UnreadableFiles
{
    QMutex mutex;
    // Keyed by the file name of the QSaveFile or QFile that QSettings passes in.
    QSet<QString> paths;
};

UnreadableFiles &unreadableFiles()
{
    static UnreadableFiles files;
    return files;
}

QString pathOf(QIODevice &device)
{
    // QSaveFile is checked separately because it is not a QFile. Any other device gives an empty
    // path, which markReadable ignores and isUnreadable never finds.
    if (auto *saveFile = qobject_cast<QSaveFile *>(&device))
        return saveFile->fileName();
    if (auto *file = qobject_cast<QFile *>(&device))
        return file->fileName();
    return {};
}

void markReadable(const QString &path, bool readable)
{
    if (path.isEmpty())
        return;
    UnreadableFiles &files = unreadableFiles();
    QMutexLocker lock(&files.mutex);
    if (readable)
        files.paths.remove(path);
    else
        files.paths.insert(path);
}

bool isUnreadable(const QString &path)
{
    UnreadableFiles &files = unreadableFiles();
    QMutexLocker lock(&files.mutex);
    return files.paths.contains(path);
}

} // namespace

QJsonValue encode(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return QJsonValue::Null;
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        // Every type in this group is widened to qlonglong; ULongLong is not listed and falls to
        // encodeOther, where it becomes a @Variant.
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return encodeDouble(value.toDouble());
    case QMetaType::QString: {
        const QString text = value.toString();
        // "@x" is written as "@@x", so a stored text cannot be mistaken for a tag.
        return text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QJsonArray array;
        // A QStringList goes through toList, so its items are encoded as texts and it reads back
        // as a QVariantList.
        for (const QVariant &item : value.toList())
            array.append(encode(item));
        return array;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        // A QVariantHash is converted with toMap first; either way the JSON object keeps its keys
        // sorted.
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.insert(it.key(), encode(it.value()));
        return object;
    }
    default:
        return encodeOther(value);
    }
}

QVariant decode(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double: {
        const QVariant number = value.toVariant();
        if (number.metaType().id() == QMetaType::LongLong) {
            const qlonglong n = number.toLongLong();
            // Integers within int range come back as int (3 becomes int 3); wider ones such as
            // 5000000000 stay qlonglong.
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                return int(n);
        }
        return number;
    }
    case QJsonValue::String:
        return decodeText(value.toString());
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue &item : value.toArray())
            list.append(decode(item));
        return list;
    }
    case QJsonValue::Object: {
        QVariantMap map;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), decode(it.value()));
        return map;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    // JSON null and undefined both decode to an invalid QVariant.
    return {};
}

bool read(QIODevice &device, QSettings::SettingsMap &map)
{
    const QByteArray data = device.readAll();
    const QString path = pathOf(device);
    // An empty or whitespace-only file counts as an empty settings map and clears any earlier read
    // failure.
    if (data.trimmed().isEmpty()) {
        markReadable(path, true);
        return true;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // Broken JSON, or a top level that is not an object such as "[1]", fails the read and marks
    // the path, which makes write() refuse it.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        markReadable(path, false);
        return false;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), decode(it.value()));
    markReadable(path, true);
    return true;
}

bool write(QIODevice &device, const QSettings::SettingsMap &map)
{
    // Reached when the last read of this path failed; returning false makes QSettings keep the
    // file on disk.
    if (isUnreadable(pathOf(device)))
        return false;
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        object.insert(it.key(), encode(it.value()));
    const QByteArray data = QJsonDocument(object).toJson(QJsonDocument::Indented);
    // QSettings commits the new file only when this answers true.
    return device.write(data) == data.size();
}

QSettings::Format format()
{
    // A function-local static: registration happens once, is initialised thread-safely, and every
    // call returns the same format value.
    static const QSettings::Format registered =
            QSettings::registerFormat(QStringLiteral("json"), &read, &write, Qt::CaseSensitive);
    return registered;
}

} // namespace JsonSettingsFormat
