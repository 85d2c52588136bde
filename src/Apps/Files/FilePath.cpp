#include "FilePath.h"

#include "HostOpener.h"

#include <QByteArrayView>

namespace FilePath {

namespace {

constexpr char16_t kKeptFirst = 0xDC80;
constexpr char16_t kKeptLast = 0xDCFF;

// The length of the valid UTF-8 sequence at p[0], or 0 when the byte there starts none (RFC 3629:
// no overlong forms, no surrogates, nothing above U+10FFFF).
int sequenceLength(const uchar *p, qsizetype left)
{
    const uchar c = p[0];
    int len;
    char32_t cp, min;
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2, cp = c & 0x1F, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3, cp = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (left < len)
        return 0;
    for (int k = 1; k < len; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// Whether s[i] is a kept byte: in the kept range and not the second half of a surrogate pair.
bool isKept(QStringView s, qsizetype i)
{
    const char16_t u = s[i].unicode();
    return u >= kKeptFirst && u <= kKeptLast && !(i > 0 && s[i - 1].isHighSurrogate());
}

} // namespace

QString fromLocal(const QByteArray &bytes)
{
    if (QByteArrayView(bytes).isValidUtf8())
        return QString::fromUtf8(bytes);
    QString out;
    out.reserve(bytes.size());
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const int len = sequenceLength(p + i, n - i);
        if (len == 0) {
            out.append(QChar(char16_t(kKeptFirst + (p[i] & 0x7F))));
            ++i;
            continue;
        }
        out.append(QString::fromUtf8(reinterpret_cast<const char *>(p + i), len));
        i += len;
    }
    return out;
}

QByteArray toLocal(const QString &path)
{
    QByteArray out;
    out.reserve(path.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!isKept(path, i))
            continue;
        out += QStringView(path).mid(runStart, i - runStart).toUtf8();
        out += char(0x80 | (path[i].unicode() - kKeptFirst));
        runStart = i + 1;
    }
    out += QStringView(path).mid(runStart).toUtf8();
    return out;
}

QString shown(const QString &path)
{
    QString out = path;
    for (qsizetype i = 0; i < out.size(); ++i)
        if (isKept(path, i))
            out[i] = QChar::ReplacementCharacter;
    return out;
}

bool isText(const QString &path)
{
    for (qsizetype i = 0; i < path.size(); ++i)
        if (isKept(path, i))
            return false;
    return true;
}

QUrl url(const QString &path)
{
    return HostOpener::fileUrl(toLocal(path));
}

QString fromUrl(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    if (!url.host().isEmpty())
        return url.toLocalFile();
    // The encoded form, not toLocalFile(): that one decodes bytes that are not UTF-8 lossily.
    return fromLocal(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

} // namespace FilePath
