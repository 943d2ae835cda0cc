/*
 * Chooses the report template and its variables for a member list, or queries the rows of a
 * receipt, and leaves the printing to common::printTemplateFile.
 */
#include "members/member_print.h"

#include "db/data_module.h"
#include "db/clock.h"

namespace members {

// A value outside the enumeration gives an empty name.
QString memberListTemplate(MemberList list)
{
    switch (list) {
    case MemberList::Members: return QStringLiteral("hyxx.fr3");
    case MemberList::Purchases: return QStringLiteral("hyxs.fr3");
    case MemberList::Movements: return QStringLiteral("hyxfb.fr3");
    case MemberList::Birthdays: return QStringLiteral("hysr.fr3");
    }
    return {};
}

// Prints the rows it is given without querying again. from and to count only for the purchase and
// movement lists, days only for the birthdays; the member list gets no variables.
common::PrintResult printMemberList(db::TF_DataModule& dm, MemberList list, const db::Dataset& rows, const QDate& from,
                                    const QDate& to, int days, report::ReportOutput& output)
{
    std::vector<std::pair<QString, QString>> variables;
    if (list == MemberList::Purchases || list == MemberList::Movements)
        variables = {{QStringLiteral("date1"), db::dateText(from)}, {QStringLiteral("date2"), db::dateText(to)}};
    else if (list == MemberList::Birthdays)
        variables = {{QStringLiteral("title"), QStringLiteral("还有") + QString::number(days) + QStringLiteral("要过生日的会员名单")}};
    return common::printTemplateFile(dm, memberListTemplate(list), QString::fromUtf16(common::kLineDataset), rows,
                                     variables, output);
}

// The inner join drops movements whose card no longer exists, and the rows print in the order they
// were entered.
common::PrintResult printTopUpReceipt(db::TF_DataModule& dm, const QString& docNo, report::ReportOutput& output)
{
    db::Dataset& rows = dm.query(u"Q_GoodsPrin");
    dm.openQuery(rows,
                 QStringLiteral("select a.*,b.hy_bh,b.hy_name,b.hy_zhje,b.hy_jf,b.hy_zjf from jxc_hyxf a "
                                "inner join jxc_hyxx b on a.hy_sn=b.hy_sn where a.gl_djh=? order by a.id"),
                 {docNo});
    // The result is kept in a variable because the dataset must stay open while printing and be
    // closed before returning.
    const common::PrintResult result =
        common::printTemplateFile(dm, QStringLiteral("hyxf.fr3"), QString::fromUtf16(common::kLineDataset), rows, {}, output);
    rows.close();
    return result;
}

}  // namespace members
