/*
 * Keeps the remark phrases: reading goes through two named datasets of the data module, writing
 * through direct SQL. Adding and changing share one check, which compares the same cleaned text
 * that is then written. No write here reopens a dataset, so a caller that shows the phrases has to
 * open them again.
 */
#include "shell/remarks.h"

#include "common/codes.h"
#include "common/text.h"
#include "db/data_module.h"
#include "shell/texts.h"

namespace shell {

namespace {

// dj_name is nvarchar(32); the dialog's field takes no more.
constexpr int kPhraseWidth = 32;

// The cut comes last, so the result fits the column whatever safeText did to the length. Two
// phrases that differ only after the 32nd character therefore count as the same phrase.
QString stored(const QString& typed)
{
    return common::leftChars(common::safeText(common::trimBlanks(typed)), kPhraseWidth);
}

// The refusal of a phrase, "" when it may be saved; `exceptCode` is the phrase being changed.
QString refusal(db::TF_DataModule& dm, const QString& typed, const QString& exceptCode)
{
    if (common::trimBlanks(typed).isEmpty())
        return QString::fromUtf16(kRemarkRequired);
    // Leaving out the row of `exceptCode` lets a phrase be saved again under its own unchanged
    // text.
    if (!dm.getSqlValue(QStringLiteral("select id from jxc_djbz where dj_name=? and coalesce(dj_sn,'')<>? limit 1"),
                        {stored(typed), exceptCode})
             .isEmpty())
        return QString::fromUtf16(kRemarkTaken);
    return {};
}

}  // namespace

db::Dataset& openRemarkPhrases(db::TF_DataModule& dm)
{
    db::Dataset& phrases = dm.query(u"Q_Djbz");
    dm.openQuery(phrases, QStringLiteral("select * from jxc_djbz order by id"));
    return phrases;
}

db::Dataset& openRemarkHistory(db::TF_DataModule& dm)
{
    db::Dataset& history = dm.query(u"Q_DjbzLs");
    dm.openQuery(history, QStringLiteral("select j_note from jxc_jhd where j_note<>'' order by id limit 10"));
    return history;
}

QString addRemarkPhrase(db::TF_DataModule& dm, const QString& typed)
{
    if (QString r = refusal(dm, typed, {}); !r.isEmpty())
        return r;
    // The next code is read and used inside one transaction, which keeps the number and its row
    // together.
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("insert into jxc_djbz (dj_sn, dj_name) values (?, ?)"),
               {common::getNextCode(dm, QStringLiteral("jxc_djbz"), QStringLiteral("dj_sn")), stored(typed)});
    tx.commit();
    return {};
}

QString modifyRemarkPhrase(db::TF_DataModule& dm, const QString& code, const QString& typed)
{
    if (QString r = refusal(dm, typed, code); !r.isEmpty())
        return r;
    dm.execSql(QStringLiteral("update jxc_djbz set dj_name=? where dj_sn=?"), {stored(typed), code});
    return {};
}

void deleteRemarkPhrase(db::TF_DataModule& dm, const QString& code)
{
    dm.execSql(QStringLiteral("delete from jxc_djbz where dj_sn=?"), {code});
}

}  // namespace shell
