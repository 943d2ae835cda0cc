#pragma once
// Where each kind of document is stored: its tables and the columns that numbering, saving,
// approving, posting, cancelling and printing read. Stated here once per kind, with its prefix
// as the kind's one name in code; every layer refers to the record and never restates it.

#include <QLatin1String>
#include <QString>

#include <array>
#include <string_view>

namespace common::documents {

enum class PartyKind { None, Supplier, Customer };

// A column of a kind's lines that the other kinds have not, by the name the kind's rules give
// its value: a transfer's "salePrice" is db_sj on its lines and ts_dzl on its scratch rows.
struct LineExtra {
    const char* name = "";
    const char* column = "";
};

// The line shape: the columns a kind's line has, "" for what it has not. The one line writer,
// the line dialog, the picker's transfer and the reading of a line take their columns from
// here; a value of a column the shape lacks is not written. A kind states its line shape once,
// in its storage record, and the shape of its picker's scratch rows beside it.
struct LineColumns {
    const char* goods = "g_sn";
    const char* unit = "dw_name";   // the line's unit; "" for lines in the base unit only
    const char* barcode = "g_sptm"; // what tells two lines of one product apart; "" for lines that carry none
    const char* price = "";         // jh_dj
    const char* qty = "";           // jh_sl
    const char* baseQty = "";       // jh_zsl
    const char* taxRate = "";       // jh_tax (per cent)
    const char* taxPrice = "";      // jh_taxdj
    const char* discount = "";      // jh_dzl
    const char* amount = "";        // jh_je
    const char* taxAmount = "";     // jh_taxje
    const char* total = "";         // jh_zje
    const char* movedQty = "";      // jh_rksl, ls_cksl: what has gone into or out of stock; "" when none
    const char* cancelledQty = "";  // jh_qxsl; "" when none
    const char* remark = "";        // jh_bz
    const char* bookQty = "";       // kc_sl of a count: the stock the line was counted against; "" when none
    // The batch: batch number, expiry, production date, sterilisation batch number.
    const char* batchNo = "t_ph";
    const char* expiry = "t_yxq";
    const char* produced = "t_scrq";
    const char* sterileNo = "t_mjph";
    std::array<LineExtra, 8> extras = {};

    // The column of the kind's own value of that name; "" when the shape has none.
    constexpr const char* extra(std::string_view name) const
    {
        for (const LineExtra& e : extras)
            if (*e.name != 0 && name == e.name)
                return e.column;
        return "";
    }
};

struct DocStorage {
    const char* prefix = "";        // "CJ": the number prefix and the kind's name in code
    const char* ledgerFlag = "";    // "cj": gl_flag of its stock-ledger rows; "" when it posts none
    const char* printKey = "";      // "cgjh": the print variables and templates of the kind
    const char* headerTable = "";   // "jxc_jhd"; "" for a table of lines only
    const char* lineTable = "";     // "jxc_jhsp"
    const char* number = "";        // the number column of header and lines
    const char* columnPrefix = "";  // "j_": the header's own columns ({p}note, {p}jsfs ...)
    const char* date = "";
    const char* status = "";
    const char* checker = "";
    const char* checkDate = "";
    const char* party = "";         // "ghs_sn"; "" when the kind has no party
    const char* due = "";           // "j_yfje"
    const char* paid = "";          // "j_sfje"
    PartyKind partyKind = PartyKind::None;
    // The header's warehouse, and the one goods go into for kinds with two (transfers).
    const char* warehouse = "ck_sn";
    const char* inWarehouse = "";
    LineColumns line;
    // The picker's scratch rows of the kind, in the shape the kind's lines take them from; null
    // for the goods scratch rows kScratch.
    const DocStorage* scratch = nullptr;
    const char* contract = "";      // "ht_sn": the header's contract; "" when the kind has none
    // Kinds of one row per document (vouchers, journal and expense rows) have no line table;
    // their numbers are drawn over this table (and those sharing its sequence) when the row
    // is written. "" for kinds with lines.
    const char* numberTable = "";
};

// The product whose lines balance a settlement: it never counts into a due amount, nor moves stock.
inline constexpr char kPseudoGoods[] = "00000000";

// A column or table name of a record as text.
inline QString name(const char* column)
{
    return QString::fromLatin1(column);
}
// A header column that the record names by the kind's column prefix ("note" -> "j_note").
inline QString headerColumn(const DocStorage& s, const char* suffix)
{
    return name(s.columnPrefix) + QLatin1String(suffix);
}

// The party list of a kind: table, code, name and short-code columns, "" for none.
struct PartyTable {
    const char* table = "";
    const char* code = "";
    const char* name = "";
    const char* shortCode = "";
    const char* kind = "";          // the party-ledger kind, "ghs" or "kh"
    const char* forbid = "";        // set for a party no longer offered for new documents
};
inline constexpr PartyTable kSupplierTable{"jxc_ghsxx", "ghs_sn", "ghs_name", "ghs_jm", "ghs", "ghs_forbid"};
inline constexpr PartyTable kCustomerTable{"jxc_khxx", "kh_sn", "kh_name", "kh_jm", "kh", "kh_forbid"};
inline constexpr PartyTable partyTable(PartyKind kind)
{
    return kind == PartyKind::Customer ? kCustomerTable : kind == PartyKind::Supplier ? kSupplierTable : PartyTable{};
}

inline constexpr LineColumns kPurchaseLines{
    .price = "jh_dj", .qty = "jh_sl", .baseQty = "jh_zsl", .taxRate = "jh_tax", .taxPrice = "jh_taxdj",
    .discount = "jh_dzl", .amount = "jh_je", .taxAmount = "jh_taxje", .total = "jh_zje", .movedQty = "jh_rksl",
    .cancelledQty = "jh_qxsl", .remark = "jh_bz"};
// The lines of sales and sales orders keep beside the money the retail price, the cost per base
// unit ("cost") and per unit of the line ("unitCost"), the cost of the line, the unit's factor
// and the gift mark.
inline constexpr LineColumns kSaleLines{
    .price = "ls_dj", .qty = "ls_sl", .baseQty = "ls_zsl", .taxRate = "ls_tax", .taxPrice = "ls_taxdj",
    .discount = "ls_dzl", .amount = "ls_je", .taxAmount = "ls_taxje", .total = "ls_zje", .movedQty = "ls_cksl",
    .cancelledQty = "ls_qxsl", .remark = "ls_bz",
    .extras = {{{"retail", "ls_lsj"}, {"cost", "ls_cbj2"}, {"unitCost", "ls_cbj"}, {"totalCost", "ls_zcb"},
                {"factor", "g_zhxs"}, {"gift", "t_zp"}}}};
inline constexpr LineColumns kReturnLines{
    .price = "th_dj", .qty = "th_sl", .baseQty = "th_zsl", .taxRate = "th_tax", .taxPrice = "th_taxdj",
    .discount = "th_dzl", .amount = "th_je", .taxAmount = "th_taxje", .total = "th_zje", .remark = "th_bz"};
// A customer's return keeps the retail price and the cost of what came back, as a sale does.
inline constexpr LineColumns kCustomerReturnLines = [] {
    LineColumns c = kReturnLines;
    c.extras = {{{"retail", "th_lsj"}, {"unitCost", "th_cbj"}, {"totalCost", "th_zcb"}, {"factor", "g_zhxs"}}};
    return c;
}();

// The goods picker's scratch rows (jxc_tempspxf2): lines without a document.
inline constexpr DocStorage kScratch{
    .lineTable = "jxc_tempspxf2",
    .line = {.price = "ts_dj", .qty = "ts_sl", .baseQty = "ts_zsl", .taxRate = "ts_tax", .taxPrice = "ts_taxdj",
             .discount = "ts_dzl", .amount = "ts_je", .taxAmount = "ts_taxje", .total = "ts_zje",
             .remark = "ts_note"}};
// The scratch rows of the sales kinds' pickers: the goods scratch rows with the extras of the
// sale lines (retail price, costs, the unit's factor in ts_zhdj, the gift mark).
inline constexpr DocStorage kSaleScratch = [] {
    DocStorage s = kScratch;
    s.line.extras = {{{"retail", "ts_lsj"}, {"cost", "ts_cbj2"}, {"unitCost", "ts_cbj"}, {"totalCost", "ts_zcb"},
                      {"factor", "ts_zhdj"}, {"gift", "t_zp"}}};
    return s;
}();
// The scratch rows of the pickers that keep batch rows and the import's checked rows (jxc_tempspxf).
inline constexpr DocStorage kBatchScratch{
    .lineTable = "jxc_tempspxf",
    .line = {.unit = "", .barcode = "", .price = "ts_dzl", .qty = "ts_sl", .total = "ts_zje", .remark = "ts_note",
             .bookQty = "ts_dj"}};

// Purchase receipts.
inline constexpr DocStorage kCJ{
    .prefix = "CJ", .ledgerFlag = "cj", .printKey = "cgjh", .headerTable = "jxc_jhd", .lineTable = "jxc_jhsp",
    .number = "j_sn", .columnPrefix = "j_", .date = "j_jhrq", .status = "j_status", .checker = "j_checker",
    .checkDate = "j_chkrq", .party = "ghs_sn", .due = "j_yfje", .paid = "j_sfje",
    .partyKind = PartyKind::Supplier, .line = kPurchaseLines, .contract = "ht_sn"};
// Purchase returns.
inline constexpr DocStorage kCT{
    .prefix = "CT", .ledgerFlag = "ct", .printKey = "cgth", .headerTable = "jxc_thd", .lineTable = "jxc_thsp",
    .number = "gl_djh", .columnPrefix = "th_", .date = "th_thrq", .status = "th_status", .checker = "th_checker",
    .checkDate = "th_chkrq", .party = "ghs_sn", .due = "th_yfje", .paid = "th_sfje",
    .partyKind = PartyKind::Supplier, .line = kReturnLines};
// Purchase orders.
inline constexpr DocStorage kCD{
    .prefix = "CD", .printKey = "cgd", .headerTable = "jxc_cgd", .lineTable = "jxc_cgsp", .number = "gl_djh",
    .columnPrefix = "j_", .date = "j_jhrq", .status = "j_status", .checker = "j_checker", .checkDate = "j_chkrq",
    .party = "ghs_sn", .due = "j_yfje", .paid = "j_sfje", .partyKind = PartyKind::Supplier, .line = kPurchaseLines, .contract = "ht_sn"};
// Sales.
inline constexpr DocStorage kXS{
    .prefix = "XS", .ledgerFlag = "xs", .printKey = "spxs", .headerTable = "jxc_lsxsd", .lineTable = "jxc_lsxssp",
    .number = "gl_djh", .columnPrefix = "ls_", .date = "ls_xsrq", .status = "ls_status", .checker = "ls_checker",
    .checkDate = "ls_chkrq", .party = "kh_sn", .due = "ls_yfje", .paid = "ls_sfje",
    .partyKind = PartyKind::Customer, .line = kSaleLines, .scratch = &kSaleScratch, .contract = "ht_sn"};
// Customer returns.
inline constexpr DocStorage kXT{
    .prefix = "XT", .ledgerFlag = "xt", .printKey = "xsth", .headerTable = "jxc_xsthd", .lineTable = "jxc_xsthsp",
    .number = "gl_djh", .columnPrefix = "th_", .date = "th_xsrq", .status = "th_status", .checker = "th_checker",
    .checkDate = "th_chkrq", .party = "kh_sn", .due = "th_yfje", .paid = "th_sfje",
    .partyKind = PartyKind::Customer, .line = kCustomerReturnLines, .scratch = &kSaleScratch};
// Sales orders.
inline constexpr DocStorage kXD{
    .prefix = "XD", .printKey = "spdd", .headerTable = "jxc_xsd", .lineTable = "jxc_xssp", .number = "gl_djh",
    .columnPrefix = "ls_", .date = "ls_xsrq", .status = "ls_status", .checker = "ls_checker", .checkDate = "ls_chkrq",
    .party = "kh_sn", .due = "ls_yfje", .paid = "ls_sfje", .partyKind = PartyKind::Customer, .line = kSaleLines,
    .scratch = &kSaleScratch, .contract = "ht_sn"};

// Vouchers of the party ledgers: receivable and payable entries, collections and payments.
// One row of jxc_ysyfk_dj each; approved ones are copied into jxc_ysyfk, whose numbers they
// share.
inline constexpr DocStorage voucherStorage(const char* prefix, PartyKind party)
{
    return {.prefix = prefix, .headerTable = "jxc_ysyfk_dj", .number = "gl_djh", .columnPrefix = "k_",
            .date = "k_rq", .status = "k_check", .checker = "k_checker", .checkDate = "k_chkrq",
            .party = "k_ghskh", .due = "k_yfje", .paid = "k_sfje", .partyKind = party, .line = {}, .numberTable = "jxc_ysyfk"};
}
inline constexpr DocStorage kYS = voucherStorage("YS", PartyKind::Customer);
inline constexpr DocStorage kYF = voucherStorage("YF", PartyKind::Supplier);
inline constexpr DocStorage kSK = voucherStorage("SK", PartyKind::Customer);
inline constexpr DocStorage kFK = voucherStorage("FK", PartyKind::Supplier);

// Movements of the cash and bank journal entered by hand: pay-outs, pay-ins and transfers
// between accounts (two rows under one number). Approval records no approver.
inline constexpr DocStorage cashStorage(const char* prefix)
{
    return {.prefix = prefix, .headerTable = "jxc_xjyh", .number = "gl_djh", .columnPrefix = "xj_", .date = "xj_rq",
            .status = "xj_chk", .line = {}, .numberTable = "jxc_xjyh"};
}
inline constexpr DocStorage kXC = cashStorage("XC");
inline constexpr DocStorage kXJ = cashStorage("XJ");
inline constexpr DocStorage kXZ = cashStorage("XZ");
// Stock counts: one line per counted batch, no party and no money beyond the value difference.
// The line keeps the batch stock it was counted against and the physical stock (kc_zsl); the picked
// batch rows (jxc_tempspxf) keep them in ts_dj and ts_je.
inline constexpr DocStorage kCountScratch{
    .lineTable = "jxc_tempspxf",
    .line = {.unit = "", .barcode = "", .price = "ts_dzl", .qty = "ts_sl", .total = "ts_zje", .bookQty = "ts_dj",
             .extras = {{{"physicalStock", "ts_je"}}}}};
inline constexpr DocStorage kPD{
    .prefix = "PD", .ledgerFlag = "pd", .printKey = "kcpd", .headerTable = "jxc_kcpd", .lineTable = "jxc_kcpdsp",
    .number = "gl_djh", .columnPrefix = "pd_", .date = "pd_rq", .status = "pd_status", .checker = "pd_checker",
    .checkDate = "pd_chkrq",
    .line = {.unit = "", .barcode = "", .price = "pd_dj", .qty = "pd_sl", .total = "pd_zje", .bookQty = "kc_sl",
             .extras = {{{"physicalStock", "kc_zsl"}}}},
    .scratch = &kCountScratch};

// Gift exchanges: points paid for gift products, one line per gift, dated the day they are made.
inline constexpr DocStorage kDH{
    .prefix = "DH", .ledgerFlag = "dh", .headerTable = "jxc_dhd", .lineTable = "jxc_dhzp", .number = "gl_djh",
    .columnPrefix = "dh_", .date = "dh_dhrq", .line = {.unit = "", .barcode = "", .price = "dh_zpjf", .qty = "dh_sl", .total = "dh_jf", .batchNo = "",
             .expiry = "", .produced = "", .sterileNo = ""}};
// Losses and overflows: goods written off or found in excess, valued at the warehouse cost
// captured when each line was picked; picked rows wait in jxc_tempspxf.
inline constexpr DocStorage kLossScratch{
    .lineTable = "jxc_tempspxf",
    .line = {.unit = "", .barcode = "", .price = "ts_dj", .qty = "ts_sl", .total = "ts_zje", .remark = "ts_note"}};
inline constexpr DocStorage kBS{
    .prefix = "BS", .ledgerFlag = "bs", .printKey = "spbs", .headerTable = "jxc_bsd", .lineTable = "jxc_bssp",
    .number = "gl_djh", .columnPrefix = "bs_", .date = "bs_bsrq", .status = "bs_status", .checker = "bs_checker",
    .checkDate = "bs_chkrq", .line = {.unit = "", .barcode = "", .price = "bs_dj", .qty = "bs_sl", .total = "bs_zje", .remark = "bs_note"},
    .scratch = &kLossScratch};
inline constexpr DocStorage kBY{
    .prefix = "BY", .ledgerFlag = "by", .printKey = "spby", .headerTable = "jxc_byd", .lineTable = "jxc_bysp",
    .number = "gl_djh", .columnPrefix = "by_", .date = "by_byrq", .status = "by_status", .checker = "by_checker",
    .checkDate = "by_chkrq", .line = {.unit = "", .barcode = "", .price = "by_dj", .qty = "by_sl", .total = "by_zje", .remark = "by_note"},
    .scratch = &kLossScratch};

// The kinds that check goods as they move (acceptances of received goods, goods issues): each
// line is one line of a source document (a receipt, a sale), which it names by that line's id2
// ("link") and number ("source"), with the unit, barcode and batch of that line and the record
// of the check. Their picked rows (jxc_tempspxf2) keep the link as text in ghs_sn, which the
// picker's transfer takes as the integer of the line (an extra named "link" always is).
inline constexpr std::array<LineExtra, 8> checkExtras(const char* source, const char* link)
{
    return {{{"source", source}, {"link", link}, {"delivered", "t_jhrq"}, {"quality", "t_zlzk"}, {"report", "t_ccbg"},
             {"conclusion", "t_ysjl"}, {"checked", "t_ysrq"}, {"checker", "t_ysr"}}};
}
inline constexpr DocStorage kCheckScratch{
    .lineTable = "jxc_tempspxf2",
    .line = {.qty = "ts_sl", .baseQty = "ts_zsl", .remark = "ts_note", .extras = checkExtras("t_zp", "ghs_sn")}};

// Goods issues: lines of approved sales checked out of the warehouse, each naming its sales
// line by that line's id2. No money and no ledger rows: approval moves the physical stock.
inline constexpr DocStorage kCK{
    .prefix = "CK", .printKey = "spck", .headerTable = "jxc_ckd", .lineTable = "jxc_cksp", .number = "gl_djh",
    .columnPrefix = "ck_", .date = "ck_rq", .status = "ck_status", .checker = "ck_checker", .checkDate = "ck_chkrq",
    .party = "kh_sn", .partyKind = PartyKind::Customer,
    .line = {.qty = "ck_sl", .baseQty = "ck_zsl", .remark = "t_bz", .extras = checkExtras("gl_djh2", "id2")},
    .scratch = &kCheckScratch};
// Splits and bundles: one product of the header turned into the products of the lines, or
// the products of the lines made into the header's; no party, no money beyond the value
// difference. The lines carry their own warehouse; the picked rows (jxc_tempspxf) keep it in
// ghs_sn.
inline constexpr DocStorage kConversionScratch{
    .lineTable = "jxc_tempspxf",
    .line = {.unit = "", .barcode = "", .price = "ts_dj", .qty = "ts_sl", .total = "ts_zje",
             .extras = {{{"warehouse", "ghs_sn"}, {"picked", "ts_dzl"}}}}};
inline constexpr DocStorage kCF{
    .prefix = "CF", .ledgerFlag = "cf", .printKey = "spcf", .headerTable = "jxc_cfd", .lineTable = "jxc_cfsp",
    .number = "gl_djh", .columnPrefix = "cf_", .date = "cf_cfrq", .status = "cf_status", .checker = "cf_checker",
    .checkDate = "cf_chkrq",
    .line = {.unit = "", .barcode = "", .price = "cf_dj", .qty = "cf_sl", .total = "cf_zje",
             .extras = {{{"warehouse", "ck_sn"}}}},
    .scratch = &kConversionScratch};
inline constexpr DocStorage kKB{
    .prefix = "KB", .ledgerFlag = "kb", .printKey = "spkb", .headerTable = "jxc_kbd", .lineTable = "jxc_kbsp",
    .number = "gl_djh", .columnPrefix = "kb_", .date = "kb_kbrq", .status = "kb_status", .checker = "kb_checker",
    .checkDate = "kb_chkrq",
    .line = {.unit = "", .barcode = "", .price = "kb_dj", .qty = "kb_sl", .total = "kb_zje",
             .extras = {{{"warehouse", "ck_sn"}}}},
    .scratch = &kConversionScratch};
// Transfers between warehouses: goods move batch by batch from the header's ck_out to its
// ck_in at the line's price; no party and no money. The line keeps the unit's sale price
// beside its price; the picked rows carry it in ts_dzl.
inline constexpr DocStorage kTransferScratch{
    .lineTable = "jxc_tempspxf2",
    .line = {.price = "ts_dj", .qty = "ts_sl", .baseQty = "ts_zsl", .total = "ts_zje",
             .extras = {{{"salePrice", "ts_dzl"}}}}};
inline constexpr DocStorage kDB{
    .prefix = "DB", .ledgerFlag = "db", .printKey = "kcdb", .headerTable = "jxc_kcdbd", .lineTable = "jxc_dbsp",
    .number = "gl_djh", .columnPrefix = "db_", .date = "db_dbrq", .status = "db_status", .checker = "db_checker",
    .checkDate = "db_chkrq", .warehouse = "ck_out", .inWarehouse = "ck_in", .line = {.price = "db_dj", .qty = "db_sl", .baseQty = "db_zsl", .total = "db_zje",
             .extras = {{{"salePrice", "db_sj"}}}},
    .scratch = &kTransferScratch};
// Acceptance of received goods: lines of approved purchase receipts checked into physical
// stock with their acceptance record; quantities only, no money.
inline constexpr DocStorage kRK{
    .prefix = "RK", .printKey = "cgrk", .headerTable = "jxc_rkd", .lineTable = "jxc_rksp", .number = "gl_djh",
    .columnPrefix = "rk_", .date = "rk_rq", .status = "rk_status", .checker = "rk_checker", .checkDate = "rk_chkrq",
    .party = "ghs_sn", .partyKind = PartyKind::Supplier,
    .line = {.qty = "rk_sl", .baseQty = "rk_zsl", .total = "rk_sl", .remark = "t_bz", .extras = checkExtras("j_sn", "id2")},
    .scratch = &kCheckScratch};

// Goods lent to customers (JH) and given back (HH) share header and line tables, told apart by
// prefix and jh_flag; quantities at the lending cost, rent and deposit and the account they are
// paid into. A lending's own approval posts it. Picked rows wait in jxc_tempspxf (rent in
// ts_tax, deposit in ts_taxdj, account in t_zp).
inline constexpr DocStorage kLendingScratch{
    .lineTable = "jxc_tempspxf",
    .line = {.unit = "", .barcode = "", .price = "ts_dj", .qty = "ts_sl", .total = "ts_zje",
             .extras = {{{"rent", "ts_tax"}, {"deposit", "ts_taxdj"}, {"account", "t_zp"}, {"lentQty", "ts_sl"},
                         {"picked", "ts_dzl"}}}}};
inline constexpr DocStorage kJH{
    .prefix = "JH", .ledgerFlag = "jh", .printKey = "khjh", .headerTable = "jxc_khjh", .lineTable = "jxc_khjhsp",
    .number = "gl_djh", .columnPrefix = "jh_", .date = "jh_rq", .status = "jh_status", .checker = "jh_checker",
    .checkDate = "jh_chkrq", .party = "kh_sn", .partyKind = PartyKind::Customer,
    .line = {.unit = "", .barcode = "", .price = "jh_dj", .qty = "jh_sl", .total = "jh_zje",
             .extras = {{{"rent", "jh_zj"}, {"deposit", "jh_yj"}, {"account", "jh_kmmc"}, {"lentQty", "jh_sl2"}}}},
    .scratch = &kLendingScratch};

// The kinds whose approval settles numbers that several operators saved.
inline constexpr const DocStorage* kApprovedKinds[] = {&kCJ, &kCT, &kXS, &kXT};

}  // namespace common::documents
