/*
 * Checks the pieces a payment request is put together from: the random nonce, the query string,
 * the XML body and the temporary file that holds such a body. The builders are compared as exact
 * text, since order, blanks and escaping all count, and the file is read back as bytes.
 */
#include "common/payment_request.h"
#include "tests/support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

using common::NameValueList;

TEST(PaymentRequest, NonceQueryAndBody)
{
    QSet<QString> seen;
    const QRegularExpression shape(QStringLiteral("^[0-9a-zA-Z]{32}$"));
    for (int i = 0; i < 50; ++i) {
        const QString nonce = common::makeNonceStr();
        EXPECT_TRUE(shape.match(nonce).hasMatch()) << nonce.toStdString();
        seen.insert(nonce);
    }
    EXPECT_EQ(seen.size(), 50) << "nonces drawn at once do not repeat";

    // The pairs keep the order they are given in, so a caller that needs them sorted by name has
    // to sort them first.
    const NameValueList unsorted{{"b", "2"}, {"a", "1"}};
    EXPECT_EQ(common::buildQueryString(unsorted), QStringLiteral("b=2&a=1"));
    EXPECT_EQ(common::buildQueryString({}), QString());
    EXPECT_EQ(common::buildQueryString({{"body", "a&b=c"}}), QStringLiteral("body=a&b=c")) << "nothing escaped";

    EXPECT_EQ(common::buildXmlBody({{"total_fee", "100"}}),
              QStringLiteral("<xml> <total_fee><![CDATA[100]]></total_fee></xml>"));
    EXPECT_EQ(common::buildXmlBody({}), QStringLiteral("<xml> </xml>"));
    // The text ]]> would end a CDATA section early. It is split over two sections, the first
    // ending in ]] and the second starting with >, so a parser reads a]]>b again.
    EXPECT_EQ(common::buildXmlBody({{"body", "口罩<1>&"}, {"attach", "a]]>b"}}),
              QStringLiteral("<xml> <body><![CDATA[口罩<1>&]]></body>"
                             "<attach><![CDATA[a]]]]><![CDATA[>b]]></attach></xml>"));
}

TEST(PaymentRequest, TheTemporaryFile)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    // The second text is shorter than the first, so any rest of the old content would show up in
    // the comparison below.
    common::writeTempFileUtf8(folder, QStringLiteral("pay.xml"), QStringLiteral("old text that is longer"));
    common::writeTempFileUtf8(folder, QStringLiteral("pay.xml"), QStringLiteral("<xml>口罩</xml>"));
    QFile f(folder + QStringLiteral("tmp/pay.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The three bytes in front are the UTF-8 byte order mark.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("<xml>口罩</xml>").toUtf8());

    // A name that leads out of the tmp folder is refused.
    EXPECT_THROW(common::writeTempFileUtf8(folder, QStringLiteral("../x.xml"), QStringLiteral("x")), std::runtime_error);
    // A folder that cannot be made is reported, not passed over.
    QFile blocker(folder + QStringLiteral("blocked"));
    // A plain file now stands where a directory would be needed.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(common::writeTempFileUtf8(folder + QStringLiteral("blocked/"), QStringLiteral("pay.xml"),
                                           QStringLiteral("x")),
                 std::runtime_error);
}
