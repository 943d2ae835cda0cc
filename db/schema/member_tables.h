#pragma once
// The members and loyalty: classes, cards, stored value, points, gifts, text messages and
// mobile payments.

#include "db/table.h"

#include <span>

namespace db::schema {

std::span<const TableDef> memberTables();

CORVANE_DECLARE_TABLE(Hyfl)
CORVANE_DECLARE_TABLE(Hyxx)
CORVANE_DECLARE_TABLE(Hyyh)
CORVANE_DECLARE_TABLE(Hyczzs)
CORVANE_DECLARE_TABLE(Hyxf)
CORVANE_DECLARE_TABLE(Jfsz)
CORVANE_DECLARE_TABLE(Dhd)
CORVANE_DECLARE_TABLE(Dhzp)
CORVANE_DECLARE_TABLE(Zpxx)
CORVANE_DECLARE_TABLE(Zpjh)
CORVANE_DECLARE_TABLE(Smshy)
CORVANE_DECLARE_TABLE(Sms)
CORVANE_DECLARE_TABLE(Smscs)
CORVANE_DECLARE_TABLE(Wxfk)
CORVANE_DECLARE_TABLE(Hyjbxx)
CORVANE_DECLARE_TABLE(Hyxsd)
CORVANE_DECLARE_TABLE(Hyxssp)
CORVANE_DECLARE_TABLE(Jfdh)
CORVANE_DECLARE_TABLE(Czxf)

}  // namespace db::schema
