/*
 * Carries a line of an approved source document onto a new document and guards the status change
 * that approves it. The check record and the source link travel through the draft's extras, keyed
 * by the names that checkExtras maps to columns, so a key changed here must change there too.
 * Lines arrive through the picker, the line dialog or a scan. The source line's id2 ties these
 * paths together: it is stored on the new line and looked up again to refuse a second pick. The
 * header functions then find the document's row and flip its status.
 */
#include "common/documents/source_lines.h"

#include "common/documents/texts.h"
#include "db/data_module.h"

namespace common::documents {

LineCheckRecord newLineCheck(const QString& today, const QString& checker)
{
    return {today, QStringLiteral("良好"), QStringLiteral("有出厂报告"), QStringLiteral("验收合格"), today, checker, {}};
}

void putLineCheck(LineDraft& d, const LineCheckRecord& r)
{
    d.extras[QStringLiteral("delivered")] = r.deliveryDate;
    d.extras[QStringLiteral("quality")] = r.quality;
    d.extras[QStringLiteral("report")] = r.report;
    d.extras[QStringLiteral("conclusion")] = r.conclusion;
    d.extras[QStringLiteral("checked")] = r.checkDate;
    d.extras[QStringLiteral("checker")] = r.checker;
    // The note has no extra of its own; it uses the shape's remark column, t_bz on lines and
    // ts_note on scratch rows.
    d.remark = r.note;
}

LineCheckRecord lineCheckOf(const LineDraft& d)
{
    // Positional: the order must follow the fields of LineCheckRecord, as all of them are strings
    // and a swap would compile.
    return {d.text(QStringLiteral("delivered")), d.text(QStringLiteral("quality")), d.text(QStringLiteral("report")),
            d.text(QStringLiteral("conclusion")), d.text(QStringLiteral("checked")), d.text(QStringLiteral("checker")),
            d.remark};
}

std::int64_t sourceLinkOf(const LineDraft& d)
{
    // Link text that is not a number yields 0 from toLongLong.
    return d.isNew() ? d.request.sourceRow : d.text(QStringLiteral("link")).toLongLong();
}

LineValues& setSourceLine(LineValues& v, const LineDraft& d, const SourceLine& s)
{
    if (!d.isNew())
        return v;
    // Compares addresses, not contents: the draft is a scratch row when its table is another
    // record than its kind's. Link 57 then goes into ghs_sn as the text "57", but into id2 as the
    // integer 57.
    const bool scratch = &d.table() != d.kind;
    return v.set(&LineColumns::goods, s.goods)
        .set(&LineColumns::unit, s.unit)
        .set(&LineColumns::barcode, s.barcode)
        .copyBatch(s.batch)
        .setExtra("source", s.document)
        .setExtra("link", scratch ? db::Value(QString::number(s.link)) : db::Value(qint64(s.link)));
}

void offerCheckers(LineDraft& d, const ComboItems& staff, const QString& today)
{
    ComboItems names;
    // The name fills both fields, since the check record keeps the checker's name and not a staff
    // code.
    for (const ComboItem& person : staff)
        names.push_back({person.text, person.text});
    // Must run before the list is moved into the choices below; with no staff the checker stays
    // empty.
    if (d.isNew())
        putLineCheck(d, newLineCheck(today, names.empty() ? QString() : names.front().text));
    d.choices[QStringLiteral("checker")] = std::move(names);
}

void takeSourceLine(db::TF_DataModule& dm, LineDraft& d, const SourceLine& s, double open)
{
    if (d.goods.code.isEmpty())
        d.goods = readGoodsCard(dm, s.goods);
    if (d.isNew()) {
        d.unit = s.unit;
        d.batch = s.batch;
        d.form.qty = open;
    }
}

ScanOutcome addScannedLine(db::TF_DataModule& dm, const RunState& state, const DocumentRules& rules,
                           const DocKind& kind, const ScanRequest& r, const QString& goods, std::int64_t link,
                           const QString& barcode)
{
    const DocContext doc{&kind, DocTarget::Entry, r.number, r.date, r.warehouse, QString(), r.operatorName};
    LineDraft d = openDraft(dm, state, rules, doc, {.target = LineTarget::EntryNew, .goods = goods, .sourceRow = link});
    d.form.qty = 1;
    putLineCheck(d, newLineCheck(dm.clock().todayText(), r.handlerName));
    // The rules read the draft, so quantity and check have to be in it by now; the scanned barcode
    // follows, to replace the one they set.
    LineValues values = rules.lineValues(dm, state, d);
    if (!barcode.isEmpty())
        values.set(&LineColumns::barcode, barcode);
    const LineWritten written = writeLine(dm, kind.stored(), LineTarget::EntryNew, doc, 0, values);
    ScanOutcome out;
    out.number = written.number;
    out.lineId = written.id;
    out.clearBox = true;
    return out;
}

bool sourceLineOnDocument(db::TF_DataModule& dm, const DocStorage& kind, const QString& number, std::int64_t link)
{
    return !dm.getSqlValue(QStringLiteral("select 1 from %1 where gl_djh=? and id2=? limit 1")
                               .arg(QLatin1String(kind.lineTable)),
                           {number, qint64(link)})
                .isEmpty();
}

QString SourceLinePickerVariant::pickRefusal(db::TF_DataModule& dm, const PickContext& context,
                                             const PickedGoods& goods) const
{
    // The scratch list is searched per operator, so another operator's picks do not refuse this
    // one. An empty result string means the row may be picked.
    const bool picked = !dm.getSqlValue(QStringLiteral("select 1 from jxc_tempspxf2 where a_name=? and ghs_sn=? limit 1"),
                                        {context.doc.operatorName, QString::number(goods.rowId)})
                             .isEmpty();
    const bool onDocument = sourceLineOnDocument(dm, kind_, context.doc.number, goods.rowId);
    return picked || onDocument ? QString::fromUtf16(kAlreadyAdded) : QString();
}

std::optional<HeadRow> headRowOf(db::TF_DataModule& dm, const DocStorage& kind, const QString& number, int status)
{
    // Table and column names cannot be bound, so they are formatted in; the number is bound. The
    // selected order matches HeadRow.
    db::Statement head(dm.ADOConn, QStringLiteral("select id, %2, %3 from %1 where gl_djh=? and %4=%5 order by id limit 1")
                                       .arg(QLatin1String(kind.headerTable), QLatin1String(kind.warehouse),
                                            QLatin1String(kind.date), QLatin1String(kind.status), QString::number(status)));
    head.bind({number});
    if (!head.step())
        return std::nullopt;
    return HeadRow{head.value(0).toInteger(), head.value(1).toText(), head.value(2).toText()};
}

bool approveHeadRow(db::TF_DataModule& dm, const DocStorage& kind, std::int64_t id, const QString& checker,
                    const QString& day)
{
    // The status test inside the update decides between two operators: the second finds no row
    // with status 0, changes() gives 0 and the result is false.
    dm.execSql(QStringLiteral("update %1 set %2=1, %3=?, %4=? where id=? and %2=0")
                   .arg(QLatin1String(kind.headerTable), QLatin1String(kind.status), QLatin1String(kind.checker),
                        QLatin1String(kind.checkDate)),
               {checker, day, qint64(id)});
    return dm.ADOConn.changes() > 0;
}

bool unapproveHeadRow(db::TF_DataModule& dm, const DocStorage& kind, std::int64_t id)
{
    dm.execSql(QStringLiteral("update %1 set %2=0, %4='', %3='' where id=? and %2=1")
                   .arg(QLatin1String(kind.headerTable), QLatin1String(kind.status), QLatin1String(kind.checker),
                        QLatin1String(kind.checkDate)),
               {qint64(id)});
    // Read straight after the update, as another write on this connection would replace the count.
    return dm.ADOConn.changes() > 0;
}

}  // namespace common::documents
