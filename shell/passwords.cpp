/*
 * Turns passwords into salted PBKDF2 texts and checks typed ones against them. A stored value has
 * one of three forms: empty for no password, a hash text that parse accepts, or plain text, which
 * verifyPassword still honours until hashPlainPasswords replaces it. hashPassword and parse must
 * agree on the text's layout, since a hash that parse rejects is taken for plain text.
 */
#include "shell/passwords.h"

#include "common/text.h"
#include "db/connection.h"
#include "db/data_module.h"

#include <QByteArray>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <stdexcept>
#include <utility>
#include <vector>

namespace shell {

namespace {

constexpr char kScheme[] = "pbkdf2-sha256";
// Applies to new hashes. Each stored text carries its own count, so changing this leaves older
// ones verifiable as long as their count stays within the limits below.
constexpr int kIterations = 120000;
constexpr int kSaltBytes = 16;
// parse insists on this length. With another value the existing hashes would no longer be
// recognised, and hashPlainPasswords would hash them as if they were plain text.
constexpr int kHashBytes = 32;
// A stored text that names an absurd count is no hash of ours; this also keeps a doctored
// file from making one login take minutes.
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 10000000;

struct ParsedHash {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

// Expects scheme, count, salt and hash separated by "$", a character that Base64 doesn't use, so
// the split is unambiguous. On false `out` may be partly filled and must not be used.
bool parse(const QString& stored, ParsedHash& out)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != QLatin1String(kScheme))
        return false;
    bool ok = false;
    out.iterations = parts[1].toInt(&ok);
    if (!ok || out.iterations < kMinIterations || out.iterations > kMaxIterations)
        return false;
    const auto decode = [](const QString& text, QByteArray& bytes) {
        // The strict option rejects stray characters, which the default decoding would skip.
        auto r = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!r)
            return false;
        bytes = std::move(*r);
        return !bytes.isEmpty();
    };
    return decode(parts[2], out.salt) && decode(parts[3], out.hash) && out.hash.size() == kHashBytes;
}

QByteArray derive(const QByteArray& password, const QByteArray& salt, int iterations)
{
    QByteArray key(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char*>(key.data()))
        != 1)
        throw std::runtime_error("password hashing failed");
    return key;
}

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both.
    // Its running time doesn't depend on where they differ.
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

// Equal-length digests, so the comparison takes the same time whatever the texts' lengths.
QByteArray digest(const QByteArray& text)
{
    QByteArray d(SHA256_DIGEST_LENGTH, '\0');
    SHA256(reinterpret_cast<const unsigned char*>(text.constData()), size_t(text.size()),
           reinterpret_cast<unsigned char*>(d.data()));
    return d;
}

}  // namespace

QString typedPassword(const QString& typed)
{
    return common::trimBlanks(typed);
}

QString hashPassword(const QString& password)
{
    if (password.isEmpty())
        return {};
    // A fresh salt for each call makes two hashes of one password differ, so stored texts can't be
    // compared with each other; use verifyPassword.
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw std::runtime_error("no random bytes for a password salt");
    const QByteArray hash = derive(password.toUtf8(), salt, kIterations);
    // The 16 salt bytes take 24 Base64 characters and the 32 hash bytes take 44, so the text has
    // 13 + 1 + 6 + 1 + 24 + 1 + 44 = 90 characters.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kScheme))
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool isHashedPassword(const QString& stored)
{
    ParsedHash parsed;
    return parse(stored, parsed);
}

bool verifyPassword(const QString& typed, const QString& stored)
{
    const QByteArray entry = typedPassword(typed).toUtf8();
    // Without a stored password, an entry that is empty after trimming is accepted and any other
    // is refused.
    if (stored.isEmpty())
        return entry.isEmpty();
    ParsedHash parsed;
    if (parse(stored, parsed))
        return sameBytes(derive(entry, parsed.salt, parsed.iterations), parsed.hash);
    // Plain text from an older file: both sides are trimmed alike before their digests are
    // compared.
    return sameBytes(digest(entry), digest(typedPassword(stored).toUtf8()));
}

int hashPlainPasswords(db::TF_DataModule& dm)
{
    db::Connection& conn = dm.ADOConn;
    db::Transaction tx(conn);
    std::vector<std::pair<std::int64_t, QString>> plain;
    {
        db::Statement rows(conn, QStringLiteral("select id, a_pwd from jxc_admin"));
        while (rows.step()) {
            const QString stored = rows.value(1).toText();
            // Empty values stay empty, and hashes are skipped, so a second run finds nothing to
            // do.
            if (!stored.isEmpty() && !isHashedPassword(stored))
                plain.emplace_back(rows.value(0).toInteger(), stored);
        }
    }
    // Older builds kept what was typed after trimming; trim again in case one did not.
    for (const auto& [id, stored] : plain)
        conn.exec(QStringLiteral("update jxc_admin set a_pwd=? where id=?"), {hashPassword(typedPassword(stored)), id});
    tx.commit();
    return int(plain.size());
}

}  // namespace shell
