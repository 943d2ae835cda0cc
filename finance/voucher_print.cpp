/*
 * Prints one voucher or a list of vouchers through the shared template and list printing. A single
 * voucher is read into Q_GoodsPrin under the name the template expects, and its variables come
 * from a second read of the same row plus the party's latest balance. A list is printed from rows
 * the caller has already loaded: through the kind's own template when it names one, otherwise
 * through a layout built here.
 */
#include "finance/voucher_print.h"

#include "common/capital_amount.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "finance/vouchers.h"
#include "posting/balances.h"
#include "report/engine/list_layout.h"

namespace finance {

namespace {

const QString kVoucherDataset = QStringLiteral("ysyfkd");

// Keeps Q_GoodsPrin for one print and closes it whatever happens.
class PrintRows {
public:
    explicit PrintRows(db::TF_DataModule& dm) : ds_(dm.query(u"Q_GoodsPrin")) {}
    ~PrintRows() { ds_.close(); }
    // The object holds a reference to the data module's dataset, so a copy going out of scope
    // would close the rows while the other still prints them.
    PrintRows(const PrintRows&) = delete;
    PrintRows& operator=(const PrintRows&) = delete;
    db::Dataset& get() { return ds_; }

private:
    db::Dataset& ds_;
};

}  // namespace

// For a pending receivable of 200 and a party balance of 1000, "ysyfje" is 1200; once approved,
// the balance is printed as read. "yf" is the voucher's amount fixed to two decimals before it is
// put in capitals. A number that finds no row leaves the party empty and the amount 0.
std::vector<std::pair<QString, QString>> voucherPrintVariables(db::TF_DataModule& dm, const common::RunState& state,
                                                               const VoucherKind& kind, const QString& number)
{
    QString party;
    double amount = 0;
    bool pending = false;
    {
        // A null k_check counts as pending. The order by id with limit 1 picks the same row as
        // voucherQuery, so the variables belong to the voucher printed.
        db::Statement q(dm.ADOConn, QStringLiteral("select k_ghskh, %1, ifnull(k_check,0) from jxc_ysyfk_dj "
                                                   "where gl_djh=? and k_djlx=? order by id limit 1")
                                        .arg(kind.amountColumn()));
        q.bind({number, kind.prefix()});
        if (q.step()) {
            party = q.value(0).toText();
            amount = q.value(1).toDouble();
            pending = q.value(2).toInteger() == 0;
        }
    }
    double balance = posting::getPartyLatestBalance(dm, state, party, QLatin1String(kind.partyTable().kind));
    // A pending entry shows the balance the party has once it is approved; a collection shows
    // the balance as it stands.
    if (pending && !kind.money)
        balance += amount;
    return {
        {QStringLiteral("comName"), state.companyName},
        {QStringLiteral("ysyfje"), db::realText(db::roundTo(balance, 8))},
        {QStringLiteral("yf"), common::getCapitalAmount(QString::number(amount, 'f', 2))},
    };
}

common::PrintResult printVoucher(db::TF_DataModule& dm, const common::RunState& state, const VoucherKind& kind,
                                 const QString& number, report::ReportOutput& output)
{
    PrintRows rows(dm);
    const auto [sql, params] = voucherQuery(kind, number);
    dm.openQuery(rows.get(), sql, params);
    return common::printTemplateFile(dm, kind.voucherTemplate, kVoucherDataset, rows.get(),
                                     voucherPrintVariables(dm, state, kind, number), output);
}

common::PrintResult printVoucherList(db::TF_DataModule& dm, const VoucherKind& kind, const db::Dataset& rows,
                                     const QDate& from, const QDate& to, report::ReportOutput& output)
{
    const std::vector<std::pair<QString, QString>> dates{{QStringLiteral("date1"), db::dateText(from)},
                                                         {QStringLiteral("date2"), db::dateText(to)}};
    // The money kinds name a list template; the entry kinds leave it empty and go on to the layout
    // below.
    if (!kind.listTemplate.isEmpty())
        return common::printTemplateFile(dm, kind.listTemplate, kind.listDataset, rows, dates, output);

    const QString ds = kind.listDataset;
    const QString money = QStringLiteral("number:0.00");
    report::ListLayout list;
    list.name = kind.listTitle;
    list.title = kind.listTitle;
    list.header = {{QStringLiteral("统计日期：[date1]至[date2]"), QStringLiteral("打印日期：[DATE] [TIME]")}};
    list.dataset = ds;
    list.columns = {
        {QStringLiteral("发生日期"), QStringLiteral("k_rq"), 22},
        {QStringLiteral("单据编号"), QStringLiteral("gl_djh"), 28},
        {kind.customerSide() ? QStringLiteral("应收金额") : QStringLiteral("应付金额"), QStringLiteral("k_yfje"), 24, money},
        {QStringLiteral("备注"), QStringLiteral("k_note"), 38},
        {kind.customerSide() ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"),
         QLatin1String(kind.partyTable().name), 36},
        {QStringLiteral("经办人"), QStringLiteral("u_name"), 20},
        {QStringLiteral("操作员"), QStringLiteral("a_name"), 20},
    };
    // The closing cells must cover the seven columns above: the label over columns 0 and 1, the
    // sum under the amount in column 2, a blank over 3 to 6. Adding or moving a column means
    // changing these figures too.
    list.closing = {{0, 2, QStringLiteral("金额合计：")},
                    {2, 1, report::sumExpression(ds, QStringLiteral("k_yfje")), money},
                    {3, 4, {}}};
    return common::printList(dm, report::listTemplate(list), ds, rows, dates, output);
}

}  // namespace finance
