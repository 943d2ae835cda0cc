#pragma once
// The salesmen's commission for a period: a salesman's own commission on the sales amount
// (kinds 1001, and 1002 for what stayed unpaid) or on the gross profit (2001), and the
// commission of goods with a commission class of their own (3001 per piece, 4001 on the
// amount, 5001 on the profit). The summary is computed into the operator's rows of
// jxc_jxchz; the detail lists the rows that earn it.

#include "common/statistics/statistic.h"

namespace statistics {

struct CommissionRequest {
    QDate from;
    QDate to;
    QString salesmanCode = QStringLiteral("-1");   // a u_sn, "-1" for every salesman
    int kindIndex = 0;        // 0 all, 1 on sales amount, 2 on profit, 3 per piece, 4 on amount, 5 on profit
    bool excludeGifts = false;   // "赠品不参与提成"
    // The operator's code when he sees only his own warehouses, else "".
    QString boundOperator;
    QString operatorName;     // whose scratch rows
    // The till's variant: profit on the undiscounted price, discount and gift rows added
    // once through their own profit.
    bool till = false;
};

// The kind combo's entries, "全部类别" first.
QStringList commissionKindEntries();

// Replaces the operator's commission rows and opens them into Q_Xstj5 (by salesman, kind).
// One transaction: a failure leaves the previous result, and two workstations under one
// operator name wait for each other.
void buildCommissionSummary(db::TF_DataModule& dm, const CommissionRequest& request);
// Opens the rows that earn commission into Q_Ckjth1; writes nothing.
void listCommissionDetail(db::TF_DataModule& dm, const CommissionRequest& request);

const Statistic& commissionSummary();   // Q_Xstj5, ywyxstc.fr3
const Statistic& commissionDetail();    // Q_Ckjth1, ywylrtc.fr3

}  // namespace statistics
