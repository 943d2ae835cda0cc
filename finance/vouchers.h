#pragma once
// The vouchers of the party ledgers, one row of jxc_ysyfk_dj each: receivable and payable
// entries ("YS", "YF": what a customer owes or what is owed to a supplier outside the
// documents) and collections and payments ("SK", "FK": money through an account, with a
// small write-off). The four kinds differ only in data (VoucherKind); saving, changing,
// deleting, approving and cancelling are one routine each, every one a single transaction.

#include "common/documents/doc_kind.h"
#include "common/documents/document_rules.h"

#include <QDate>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace finance {

enum class VoucherType { Receivable, Payable, Collection, Payment };

struct VoucherKind {
    VoucherType type;
    common::documents::DocKind doc;   // storage, caption, party-missing text, the right that opens it
    bool money = false;               // collections and payments: amount in k_sfje, an account, a write-off
    common::documents::RightRef approveRight;
    QString entryFkfs;                // k_fkfs of an entry ("应收款"); money vouchers hold the account there
    QString djtxt;                    // "增加应收款", "收款"
    int flag = 1;
    QString zeroAmountText;
    QString noAccountText;            // money vouchers only
    QString approveQuestion;
    QString unapproveQuestion;
    QString deleteQuestion;
    QString addLog;                   // + party name + "，金额：" + amount
    QString modifyLog;
    QString unapproveLog;
    bool unapproveLogNamesNumber = false;   // "取消审核收款，单据号：" + number + "，客户：" ...
    QString voucherTemplate;          // "ysyfysk.fr3"
    QString listTemplate;             // "" for the layout kept in the window
    QString listDataset;              // "frxDBDataset1", "ysksk"
    QString listTitle;                // "应收款登记表"

    common::documents::PartyKind party() const { return doc.party(); }
    common::documents::PartyTable partyTable() const { return common::documents::partyTable(party()); }
    bool customerSide() const { return party() == common::documents::PartyKind::Customer; }
    const common::documents::DocStorage& stored() const { return doc.stored(); }
    QString prefix() const { return QString::fromLatin1(doc.stored().prefix); }
    // The column of the voucher's amount: k_yfje for entries, k_sfje for money vouchers.
    QString amountColumn() const;
};

const VoucherKind& voucherKind(VoucherType type);

// What the voucher dialog holds.
struct VoucherInput {
    QString party;       // k_ghskh
    QString date;        // "yyyy-MM-dd"
    QString handler;     // u_sn; "" when none is chosen
    QString account;     // yh_name; money vouchers only
    QString note;        // as typed
    double amount = 0;
    double writeOff = 0; // money vouchers only
};

struct VoucherOutcome {
    QString refusal;     // "" when written
    QString number;
    bool approved = false;
};

// The columns of a new pending voucher: the input, the kind's fixed values, the text, tie
// (gl_djh2, "" for none) and note given.
common::documents::ColumnValues pendingVoucherColumns(const VoucherKind& kind, const VoucherInput& input,
                                                      const QString& operatorName, const QString& djtxt,
                                                      const QString& tie, const QString& note);

// Why the input cannot be saved, in the order the dialog checks; "" when it can.
QString voucherRefusal(const VoucherKind& kind, const VoucherInput& input);

// A new pending voucher, numbered for its date inside the save; with approveOnSave on it is
// approved by its number in the same transaction.
VoucherOutcome addVoucher(db::TF_DataModule& dm, const common::RunState& state, const VoucherKind& kind,
                          const VoucherInput& input);
// Changes a pending voucher (number, party and tie stay). A tied voucher moves its document's
// settled amount by the change of its amount. "" when changed, else the refusal.
QString modifyVoucher(db::TF_DataModule& dm, const common::RunState& state, const VoucherKind& kind,
                      std::int64_t id, const VoucherInput& input);
// Deletes a pending voucher; a tied one lowers its document's settled amount by its amount,
// not below 0. Writes no log. "" when deleted, else the refusal.
QString deleteVoucher(db::TF_DataModule& dm, const VoucherKind& kind, std::int64_t id);

// Approves the pending voucher of the number into the ledgers; AlreadyApproved when there was
// none pending (approved already, by this or another operator, or gone).
common::documents::ApprovalOutcome approveVoucher(db::TF_DataModule& dm, const common::RunState& state,
                                                  const VoucherKind& kind, const QString& number);
// Takes an approved voucher back out and logs it; false when it was not approved.
bool unapproveVoucher(db::TF_DataModule& dm, const common::RunState& state, const VoucherKind& kind,
                      const QString& number);

struct ApproveAllResult {
    int listed = 0;
    int approved = 0;
};
// Runs `approve` on the listed numbers, each once, in list order, counting those it approved.
ApproveAllResult approveEach(const QStringList& numbers, const std::function<bool(const QString&)>& approve);
// Approves the listed numbers, each once, in list order.
ApproveAllResult approveAll(db::TF_DataModule& dm, const common::RunState& state, const VoucherKind& kind,
                            const QStringList& numbers);
// "审核完成，共 3 个单据，\r\n\r\n审核成功 2 个单据。"
QString approveAllReport(const ApproveAllResult& result);

// The search of a voucher list.
struct VoucherSearch {
    QDate from;
    QDate to;
    QString party;   // the chosen party's code; "" for all
    QString key;     // a part of the number or the remark, as typed
};
// The vouchers of the kind with u_name and the party's name (kh_name / ghs_name), newest first.
common::documents::Query voucherListQuery(const common::RunState& state, const VoucherKind& kind,
                                          const VoucherSearch& search);

// The voucher of the number with its staff and party names (empty when the names are gone).
common::documents::Query voucherQuery(const VoucherKind& kind, const QString& number);

}  // namespace finance
