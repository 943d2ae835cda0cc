/*
 * Offers the party, warehouse and staff definitions both as one span and through a name per table,
 * bound by position in party_tables.cpp.
 */
#pragma once
// The parties, warehouses and staff.

#include "db/table.h"

#include <span>

namespace db::schema {

std::span<const TableDef> partyTables();

CORVANE_DECLARE_TABLE(Ckxx)
CORVANE_DECLARE_TABLE(Ghsxx)
CORVANE_DECLARE_TABLE(Ghstype)
CORVANE_DECLARE_TABLE(Zone)
CORVANE_DECLARE_TABLE(Khxx)
CORVANE_DECLARE_TABLE(Khtype)
CORVANE_DECLARE_TABLE(User)
CORVANE_DECLARE_TABLE(Dept)
CORVANE_DECLARE_TABLE(Azg)
CORVANE_DECLARE_TABLE(Ghsbj)
CORVANE_DECLARE_TABLE(Khbj)

}  // namespace db::schema
