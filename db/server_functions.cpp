#include "db/table.h"

namespace db {

namespace {

// What the file has built in or the layer registers on every file connection. Each statement
// may run again on a database that has it already.
constexpr const char* kServerFunctions[] = {
    "create extension if not exists citext",
    // Booleans stay integers 0/1 as on the file; the domain tells the layer to show
    // "True"/"False".
    R"(do $$ begin create domain boolbit as integer; exception when duplicate_object then null; end $$)",
    // Statements that say "collate nocase" compare without letter case, as on the file.
    R"(do $$ begin create collation nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false);
       exception when duplicate_object then null; end $$)",
    // The one rounding rule: add 0.000000001, then round half away from zero.
    R"(create or replace function round(v double precision, n integer) returns double precision
       language sql immutable as $$
         select case when v + 0.000000001::double precision < 0
                     then -floor(-(v + 0.000000001::double precision) * power(10::double precision, n) + 0.5)
                     else floor((v + 0.000000001::double precision) * power(10::double precision, n) + 0.5)
                end / power(10::double precision, n) $$)",
    R"(create or replace function round(v double precision) returns double precision
       language sql immutable as $$ select round(v, 0) $$)",
    // Ties to even, as the statistics' percentages round: the built-in round of a double does.
    R"(create or replace function roundeven(v double precision, n integer) returns double precision
       language sql immutable as $$
         select pg_catalog.round(v * power(10::double precision, n)) / power(10::double precision, n) $$)",
    // A condition of its own (where isnumeric(g_sn) and ...); selected, it reads as 1 or 0.
    R"(create or replace function isnumeric(v text) returns boolean language sql immutable as $$
         select coalesce(v ~ '^\s*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?\s*$', false) $$)",
    R"(create or replace function isnumeric(v double precision) returns boolean language sql immutable as $$
         select v is not null $$)",
    R"(create or replace function len(v text) returns integer language sql immutable as $$ select length(v) $$)",
    R"(create or replace function ifnull(a anycompatible, b anycompatible) returns anycompatible
       language sql immutable as $$ select coalesce(a, b) $$)",
    R"(create or replace function iif(c boolean, a anycompatible, b anycompatible) returns anycompatible
       language sql immutable as $$ select case when c then a else b end $$)",
    R"(create or replace function iif(c integer, a anycompatible, b anycompatible) returns anycompatible
       language sql immutable as $$ select case when c <> 0 then a else b end $$)",
    R"(create or replace function instr(a text, b text) returns integer language sql immutable as $$
         select strpos(a, b) $$)",
    R"(create or replace aggregate total(double precision) (sfunc = float8pl, stype = double precision, initcond = '0'))",
    R"(create or replace function group_concat_step(acc text, v anyelement, sep text) returns text
       language sql immutable as $$
         select case when v is null then acc when acc is null then v::text else acc || sep || v::text end $$)",
    R"(create or replace function group_concat_step(acc text, v anyelement) returns text
       language sql immutable as $$ select group_concat_step(acc, v, ',') $$)",
    R"(create or replace aggregate group_concat(anyelement) (sfunc = group_concat_step, stype = text))",
    R"(create or replace aggregate group_concat(anyelement, text) (sfunc = group_concat_step, stype = text))",
    // The file's max and min of two values: NULL when either is.
    R"(create or replace function max(a anycompatible, b anycompatible) returns anycompatible
       language sql immutable as $$ select case when a is null or b is null then null else greatest(a, b) end $$)",
    R"(create or replace function min(a anycompatible, b anycompatible) returns anycompatible
       language sql immutable as $$ select case when a is null or b is null then null else least(a, b) end $$)",
    // The id the last insert of this connection drew; 0 before any, where the server's own
    // lastval() fails and would spoil the transaction.
    R"(create or replace function corvane_lastval() returns bigint language plpgsql volatile as $$
         begin return lastval(); exception when object_not_in_prerequisite_state then return 0; end $$)",
};

}  // namespace

void createServerFunctions(Connection& conn)
{
    if (conn.engine() != Engine::Server)
        return;
    Transaction tx(conn);
    for (const char* sql : kServerFunctions)
        conn.exec(QString::fromUtf8(sql));
    tx.commit();
}

}  // namespace db
