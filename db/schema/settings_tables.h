#pragma once
// The settings and administration.

#include "db/table.h"

#include <span>

namespace db::schema {

std::span<const TableDef> settingsTables();

// A field the Excel import wizards can fill, as the catalogue jxc_import holds it.
struct ImportField {
    const char* field;         // i_fieldid
    const char16_t* caption;   // i_fieldname
    const char* table;         // i_tablename
};
std::span<const ImportField> importCatalogue();

CORVANE_DECLARE_TABLE(Xtcs)
CORVANE_DECLARE_TABLE(Company)
CORVANE_DECLARE_TABLE(Role)
CORVANE_DECLARE_TABLE(Admin)
CORVANE_DECLARE_TABLE(Log)
CORVANE_DECLARE_TABLE(Backup)
CORVANE_DECLARE_TABLE(Email)
CORVANE_DECLARE_TABLE(Skin)
CORVANE_DECLARE_TABLE(Txdisp)
CORVANE_DECLARE_TABLE(Mryt)
CORVANE_DECLARE_TABLE(Tx)
CORVANE_DECLARE_TABLE(Djbz)
CORVANE_DECLARE_TABLE(Txm)
CORVANE_DECLARE_TABLE(Tm)
CORVANE_DECLARE_TABLE(Fd)
CORVANE_DECLARE_TABLE(Nj)
CORVANE_DECLARE_TABLE(Bqjl)
CORVANE_DECLARE_TABLE(Ftpcs)
CORVANE_DECLARE_TABLE(Numeric)
CORVANE_DECLARE_TABLE(Import)
CORVANE_DECLARE_TABLE(Importchk)
CORVANE_DECLARE_TABLE(Importdata)
CORVANE_DECLARE_TABLE(Tmdy)
CORVANE_DECLARE_TABLE(Bbgl)
CORVANE_DECLARE_TABLE(Lsfdxx)

}  // namespace db::schema
