#pragma once
// The back office's reports over what the tills wrote: the journal of till documents and their
// lines, the takings per cashier with its lines and documents, and the cash in and out
// records. Each is a statistic's descriptor and its statement; held sales (not posted, no
// money) are left out of all of them, and a chosen cashier is matched exactly.

#include "common/statistics/statistic.h"

namespace pos {

struct TillReportFilter {
    QDate from;
    QDate to;
    QString start;           // "yyyy-MM-dd HH:mm:ss" where a report takes times (the takings)
    QString end;
    QString cashier;         // a_name; "" for every cashier
    QString staffCode;       // u_sn; "" for every handler
    QString key;             // the journal's lines: number, card, member, goods number or name
    QString boundOperator;   // the operator's code when he sees only his own warehouses
};

// "POS销售流水账": documents (Q_Poslsz, poslsz.fr3) and their lines (Q_Poslsz2, posmxb.fr3).
const statistics::Statistic& tillJournalDocuments();
statistics::Query tillJournalDocumentsQuery(const TillReportFilter& f);
const statistics::Statistic& tillJournalLines();
statistics::Query tillJournalLinesQuery(const TillReportFilter& f);

// "POS 商品销售统计": the lines per goods, net of returns (Q_Postj, postj.fr3), and the lines
// of one goods (Q_Postjmx) for the detail "商品销售明细".
const statistics::Statistic& tillGoodsSales();
statistics::Query tillGoodsSalesQuery(const TillReportFilter& f);
const statistics::Statistic& tillGoodsLines();
statistics::Query tillGoodsLinesQuery(const TillReportFilter& f, const QString& goodsNo);

// "收银员收银统计": every line with its profit (Q_Nzjs, possytj2.fr3), the due and collected
// totals per cashier (Q_Possytj, possytj1.fr3) and one cashier's documents (Q_Possytj1).
const statistics::Statistic& takingsLines();
statistics::Query takingsLinesQuery(const TillReportFilter& f);
const statistics::Statistic& takingsPerCashier();
statistics::Query takingsPerCashierQuery(const TillReportFilter& f);
const statistics::Statistic& cashierDocuments();
statistics::Query cashierDocumentsQuery(const TillReportFilter& f, const QString& cashier);

// "会员消费统计": the till documents of members (Q_Hyxftj), the lines of one (Q_Hyxftj1) and
// the members' ledger rows with profit and margin (Q_Hyxftj2).
struct MemberSalesFilter : TillReportFilter {
    QString classCode;   // hl_sn; "" for every class
    QString kind;        // "XS", "XT" or "" for both
};
const statistics::Statistic& memberDocuments();
statistics::Query memberDocumentsQuery(const MemberSalesFilter& f);
const statistics::Statistic& memberDocumentLines();
statistics::Query memberDocumentLinesQuery(const QString& number);
const statistics::Statistic& memberLedgerLines();
statistics::Query memberLedgerLinesQuery(const MemberSalesFilter& f);

// "POS 出入款管理": the entries of the tills and the office (Q_Poscrk, poscrk.fr3).
const statistics::Statistic& cashEntries();
statistics::Query cashEntriesQuery(const TillReportFilter& f);

}  // namespace pos
