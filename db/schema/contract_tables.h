/*
 * Offers the definitions as one span, and declares by name each of the nine tables that
 * contract_tables.cpp binds by position.
 */
#pragma once
// The contracts, contacts, services and waybills.

#include "db/table.h"

#include <span>

namespace db::schema {

std::span<const TableDef> contractTables();

CORVANE_DECLARE_TABLE(Htgl)
CORVANE_DECLARE_TABLE(Ghslx)
CORVANE_DECLARE_TABLE(Khlx)
CORVANE_DECLARE_TABLE(Ywyrz)
CORVANE_DECLARE_TABLE(Fwjl)
CORVANE_DECLARE_TABLE(Yhjl)
CORVANE_DECLARE_TABLE(Kdd)
CORVANE_DECLARE_TABLE(Kdgs)
CORVANE_DECLARE_TABLE(Khhtgl)

}  // namespace db::schema
