#pragma once
// The pieces of a signed request to the mobile-payment service: a random nonce, the text that
// is signed, the XML body, and the file in the program's tmp/ folder that holds the body
// before it is posted. They know nothing of the payment fields; the caller supplies them in
// order.

#include <QString>
#include <utility>
#include <vector>

namespace common {

// name=value entries in the caller's order.
using NameValueList = std::vector<std::pair<QString, QString>>;

// 32 characters drawn uniformly from digits and ASCII letters by the system's secure random
// source, so two nonces drawn at once do not repeat.
QString makeNonceStr();

// "name=value" joined by "&", in list order, nothing escaped. The caller sorts the entries
// and appends the merchant key for the signature.
QString buildQueryString(const NameValueList& entries);

// "<xml> " then "<name><![CDATA[value]]></name>" per entry, then "</xml>". A value holding
// "]]>" is split over two CDATA sections, so it cannot end its section early.
QString buildXmlBody(const NameValueList& entries);

// Writes the byte-order mark EF BB BF and the text as UTF-8 to <programFolder>tmp/<fileName>,
// creating the folder and replacing an older file. A failure throws std::runtime_error with a
// message for the user; the file name must be a plain name.
void writeTempFileUtf8(const QString& programFolder, const QString& fileName, const QString& text);

}  // namespace common
