/*
 * Fills in the descriptor fields that goods movement kinds share; the storage is kept by pointer
 * and must outlive the kind.
 */
#include "common/documents/movement_kind.h"

namespace common::documents {

DocKind movementKind(const DocStorage& storage)
{
    DocKind k;
    k.storage = &storage;
    k.keepsDateSetting = false;
    return k;
}

DocKind movementKind(const DocStorage& storage, const QString& linesSelect)
{
    DocKind k = movementKind(storage);
    const QString number = name(storage.number);
    // `arg` applies to the literal alone, leaving any percent signs in `linesSelect` untouched.
    k.entryLinesSql = linesSelect + QStringLiteral(" where a.%1=? and a.a_name=? order by a.id").arg(number);
    k.documentLinesSql = linesSelect + QStringLiteral(" where a.%1=? order by a.id").arg(number);
    return k;
}

}  // namespace common::documents
