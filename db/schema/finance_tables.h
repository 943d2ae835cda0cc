#pragma once
// The money side: cash and bank journal with its accounts, the receivable and payable ledger
// with its vouchers, the invoice register, expenses and incomes, fixed assets.

#include "db/table.h"

#include <span>

namespace db::schema {

std::span<const TableDef> financeTables();

CORVANE_DECLARE_TABLE(Xjyh)
CORVANE_DECLARE_TABLE(Yhzh)
CORVANE_DECLARE_TABLE(Ysyfk)
CORVANE_DECLARE_TABLE(Ysyfk_dj)
CORVANE_DECLARE_TABLE(Fpdjb)
CORVANE_DECLARE_TABLE(Yyfy)
CORVANE_DECLARE_TABLE(Fylx)
CORVANE_DECLARE_TABLE(Gdzc)
CORVANE_DECLARE_TABLE(Zcmx)
CORVANE_DECLARE_TABLE(Ghsfk)
CORVANE_DECLARE_TABLE(Khfk)
CORVANE_DECLARE_TABLE(Fkmx)
CORVANE_DECLARE_TABLE(Fkfs)

}  // namespace db::schema
