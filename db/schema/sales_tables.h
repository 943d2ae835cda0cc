#pragma once
// The sales documents: sales orders, sales (back office and till), goods issue, customer
// returns and goods lent to customers, each as a header table and a line table.

#include "db/table.h"

#include <span>

namespace db::schema {

std::span<const TableDef> salesTables();

CORVANE_DECLARE_TABLE(Lsxsd)
CORVANE_DECLARE_TABLE(Lsxssp)
CORVANE_DECLARE_TABLE(Xsd)
CORVANE_DECLARE_TABLE(Xssp)
CORVANE_DECLARE_TABLE(Ckd)
CORVANE_DECLARE_TABLE(Cksp)
CORVANE_DECLARE_TABLE(Xsthd)
CORVANE_DECLARE_TABLE(Xsthsp)
CORVANE_DECLARE_TABLE(Khjh)
CORVANE_DECLARE_TABLE(Khjhsp)
CORVANE_DECLARE_TABLE(Khjhsptmp)
CORVANE_DECLARE_TABLE(Lsxssptemp)
CORVANE_DECLARE_TABLE(Jhgl)

}  // namespace db::schema
