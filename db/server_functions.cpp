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
    // A value joined to a text reads as on the file: a real "100.0", "0.3" (15 significant
    // digits), a comparison 1 or 0. Whole numbers of the other number types keep their own
    // digits: without their own operators the server would take them as reals.
    R"(create or replace function corvane_realtext(x double precision) returns text language sql immutable as $$
         select case when x is null then null
                     when x = trunc(x) and abs(x) < 1e15 then trunc(x)::numeric::text || '.0'
                     when abs(x) >= 1e15 or abs(x) < 1e-4 or x <> x then x::text
                     else rtrim(round(x::numeric, 14 - floor(log(abs(x)))::integer)::text, '0') end $$)",
    R"(create or replace function corvane_cat(a double precision, b text) returns text language sql immutable as $$
         select corvane_realtext(a) || b $$)",
    R"(create or replace function corvane_cat(a text, b double precision) returns text language sql immutable as $$
         select a || corvane_realtext(b) $$)",
    R"(create or replace function corvane_cat(a boolean, b text) returns text language sql immutable as $$
         select case when a then '1' when not a then '0' end || b $$)",
    R"(create or replace function corvane_cat(a text, b boolean) returns text language sql immutable as $$
         select a || case when b then '1' when not b then '0' end $$)",
    R"(do $$ declare t text; begin
         foreach t in array array['smallint', 'integer', 'bigint', 'numeric'] loop
           execute format('create or replace function corvane_cat(a %s, b text) returns text language sql immutable
                           as $f$ select a::text || b $f$', t);
           execute format('create or replace function corvane_cat(a text, b %s) returns text language sql immutable
                           as $f$ select a || b::text $f$', t);
         end loop;
         foreach t in array array['smallint', 'integer', 'bigint', 'numeric', 'double precision', 'boolean'] loop
           begin
             execute format('create operator || (leftarg = %s, rightarg = text, function = corvane_cat)', t);
           exception when duplicate_function then null; when duplicate_object then null; end;
           begin
             execute format('create operator || (leftarg = text, rightarg = %s, function = corvane_cat)', t);
           exception when duplicate_function then null; when duplicate_object then null; end;
         end loop;
       end $$)",
    R"(create or replace function corvane_valuetext(v anyelement) returns text language sql immutable as $$
         select case when pg_typeof(v) = 'double precision'::regtype then corvane_realtext(v::text::double precision)
                     when pg_typeof(v) = 'boolean'::regtype then case when v::text = 'true' then '1' else '0' end
                     else v::text end $$)",
    R"(create or replace function group_concat_step(acc text, v anyelement, sep text) returns text
       language sql immutable as $$
         select case when v is null then acc when acc is null then corvane_valuetext(v)
                     else acc || sep || corvane_valuetext(v) end $$)",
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

QStringList serverFunctionStatements()
{
    QStringList statements;
    for (const char* sql : kServerFunctions)
        statements << QString::fromUtf8(sql);
    return statements;
}

void createServerFunctions(Connection& conn)
{
    if (conn.engine() != Engine::Server)
        return;
    Transaction tx(conn);
    for (const QString& sql : serverFunctionStatements())
        conn.exec(sql);
    tx.commit();
}

}  // namespace db
