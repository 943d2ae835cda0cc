/*
 * Makes the parts of a payment request as plain text and stores one in the program's tmp folder.
 * The query string and the XML body are built from the same kind of ordered list, and neither
 * function sorts or drops an entry, so the caller's order is what gets signed and sent. The
 * functions share no state.
 */
#include "common/payment_request.h"

#include "common/texts.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSaveFile>
#include <iterator>
#include <stdexcept>

namespace common {

QString makeNonceStr()
{
    static constexpr char16_t kChars[] = u"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The array also holds the closing null character; leaving it out makes bounded() draw 0 to
    // 61, so the null can never enter a nonce.
    constexpr int kCount = int(std::size(kChars)) - 1;
    static_assert(kCount == 62);
    QString nonce;
    nonce.reserve(32);
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < 32; ++i)
        nonce += QChar(kChars[random->bounded(kCount)]);
    return nonce;
}

QString buildQueryString(const NameValueList& entries)
{
    QStringList parts;
    parts.reserve(qsizetype(entries.size()));
    for (const auto& [name, value] : entries)
        parts << name + u'=' + value;
    return parts.join(u'&');
}

QString buildXmlBody(const NameValueList& entries)
{
    QString xml = QStringLiteral("<xml> ");
    for (const auto& [name, value] : entries) {
        QString safe = value;
        // The cut falls between "]]" and ">", so a parser joins the two sections back to the same
        // value.
        safe.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
        xml += u'<' + name + QStringLiteral("><![CDATA[") + safe + QStringLiteral("]]></") + name + u'>';
    }
    xml += QStringLiteral("</xml>");
    return xml;
}

void writeTempFileUtf8(const QString& programFolder, const QString& fileName, const QString& text)
{
    // A separator or a dot name could lead out of tmp, so such names are refused before any folder
    // is made.
    if (fileName.isEmpty() || fileName.contains(u'/') || fileName.contains(u'\\') || fileName == u".."
        || fileName == u".")
        throw std::runtime_error(QString::fromUtf16(kTempFileNameInvalid).arg(fileName).toStdString());
    const QString folder = QDir(programFolder).filePath(QStringLiteral("tmp"));
    if (!QDir().mkpath(folder))
        throw std::runtime_error(QString::fromUtf16(kTempFolderNotCreated).arg(folder).toStdString());
    const QString path = QDir(folder).filePath(fileName);
    // QSaveFile replaces the target only at commit(), so a failed write leaves an older file as it
    // was.
    QSaveFile file(path);
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF", 3) + text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(QString::fromUtf16(kTempFileNotWritten).arg(path, file.errorString()).toStdString());
}

}  // namespace common
