#pragma once
// Stored form of operator (and member-card) passwords: a salted one-way hash, never the text.
//
// The stored text describes itself: "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".
// The empty text means "no password". A password is always compared here, in the program:
// no statement carries a password or its stored form inside SQL text.

#include <QString>

namespace db {
class TF_DataModule;
}

namespace shell {

// A typed password as it is hashed: leading and trailing blanks removed (see common::trimBlanks),
// nothing replaced.
QString typedPassword(const QString& typed);

// The stored form of a password that is already trimmed; "" for the empty password.
QString hashPassword(const QString& password);

// True when `stored` is a well-formed hash of our own form.
bool isHashedPassword(const QString& stored);

// Whether a typed password (trimmed here) matches the stored form. An empty stored value
// matches only an empty entry. A value that is not our hash is a password an older build kept
// as plain text; it is compared as it stands until the upgrade hashes it, so operators of an
// older file can still log in to run that upgrade. Comparisons take constant time.
bool verifyPassword(const QString& typed, const QString& stored);

// Replaces every plain-text password of jxc_admin by its stored form, in one transaction.
// Returns the number of rows changed. Part of the dated upgrade of older files.
int hashPlainPasswords(db::TF_DataModule& dm);

}  // namespace shell
