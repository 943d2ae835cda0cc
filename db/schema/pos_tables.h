#pragma once
// The point of sale: till sales and held sales, cash in and out, shift handovers, gifts given
// with a sale, function keys, screen font, pole display, devices and receipt printing.

#include "db/table.h"

#include <span>

namespace db::schema {

std::span<const TableDef> posTables();

CORVANE_DECLARE_TABLE(Posxsd)
CORVANE_DECLARE_TABLE(Posxssp)
CORVANE_DECLARE_TABLE(Posthd)
CORVANE_DECLARE_TABLE(Posthsp)
CORVANE_DECLARE_TABLE(Crk)
CORVANE_DECLARE_TABLE(Poshb)
CORVANE_DECLARE_TABLE(Zsd)
CORVANE_DECLARE_TABLE(Zszp)
CORVANE_DECLARE_TABLE(Gnb)
CORVANE_DECLARE_TABLE(Posfont)
CORVANE_DECLARE_TABLE(Poskx)
CORVANE_DECLARE_TABLE(Poscs)
CORVANE_DECLARE_TABLE(Posprint)
CORVANE_DECLARE_TABLE(Postable)
CORVANE_DECLARE_TABLE(Jbgl)
CORVANE_DECLARE_TABLE(Rjd)
CORVANE_DECLARE_TABLE(Rjsp)

}  // namespace db::schema
