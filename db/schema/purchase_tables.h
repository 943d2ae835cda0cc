/*
 * Declares the purchase document tables and a span over all their definitions, which the schema
 * list walks to collect them.
 */
#pragma once
// The purchase documents.

#include "db/table.h"

#include <span>

namespace db::schema {

std::span<const TableDef> purchaseTables();

CORVANE_DECLARE_TABLE(Jhd)
CORVANE_DECLARE_TABLE(Jhsp)
CORVANE_DECLARE_TABLE(Cgd)
CORVANE_DECLARE_TABLE(Cgsp)
CORVANE_DECLARE_TABLE(Rkd)
CORVANE_DECLARE_TABLE(Rksp)
CORVANE_DECLARE_TABLE(Thd)
CORVANE_DECLARE_TABLE(Thsp)
CORVANE_DECLARE_TABLE(Shdj)
CORVANE_DECLARE_TABLE(Shsp)

}  // namespace db::schema
