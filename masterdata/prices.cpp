/*
 * Reads a product's prices, checks an adjustment, describes it in words and saves it. A caller
 * asks priceAdjustmentRefusal first, since savePriceAdjustment does not repeat that check. Saving
 * reads the stored record again, has priceChangeText compare it with the entry, and writes product
 * and log in one transaction. Amounts go through stored() both when compared and when written, so
 * a difference that vanishes in saving is not logged.
 */
#include "masterdata/prices.h"

#include "common/run_state.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/value.h"
#include "masterdata/texts.h"
#include "posting/decimals.h"

namespace masterdata {

namespace {

constexpr qsizetype kLogLength = 255;   // tj_nr
// The form written to g_ks and g_js, and the first one periodEnd tries; the log uses the shorter
// form below.
constexpr char16_t kPeriodStored[] = u"yyyy-MM-dd HH:mm:ss";
constexpr char16_t kPeriodLogged[] = u"yyyy-MM-dd HH:mm";

using posting::detail::stored;

bool differs(double a, double b)
{
    return stored(a) != stored(b);
}

// Tries date with seconds, date with minutes, then the bare date, which becomes midnight. Text
// that fits none of them, such as an empty column, gives an invalid QDateTime.
QDateTime periodEnd(const db::Value& v)
{
    const QString s = v.toText().trimmed();
    for (const char16_t* format : {kPeriodStored, kPeriodLogged, u"yyyy-MM-dd"}) {
        QDateTime t = QDateTime::fromString(s, QString::fromUtf16(format));
        if (t.isValid()) {
            // Drops the seconds, so 08:30:45 becomes 08:30:00 and equals a period entered to the
            // minute when priceChangeText compares them.
            t.setTime(QTime(t.time().hour(), t.time().minute()));
            return t;
        }
    }
    return {};
}

QString quoted(const QString& s)
{
    return u'"' + s + u'"';
}

// "\"what\"由\"old\"调为\"new\";"
QString changed(const char16_t* what, double old, double now)
{
    return quoted(QString::fromUtf16(what)) + QStringLiteral("由") + quoted(db::realText(stored(old)))
           + QStringLiteral("调为") + quoted(db::realText(stored(now))) + u';';
}

QString flag(const char16_t* what)
{
    return QStringLiteral("调为") + quoted(QString::fromUtf16(what)) + u';';
}

QString useChanged(const char16_t* from, const char16_t* to)
{
    return QStringLiteral("由") + quoted(QString::fromUtf16(from)) + QStringLiteral("调为") + quoted(QString::fromUtf16(to))
           + u';';
}

QString periodText(const PriceRecord& r)
{
    return QStringLiteral("期限从") + quoted(r.from.toString(QString::fromUtf16(kPeriodLogged))) + QStringLiteral("至")
           + quoted(r.to.toString(QString::fromUtf16(kPeriodLogged))) + u'.';
}

// Without a period both ends are written as an empty value, whatever times the entry still
// carries.
db::Value periodValue(const PriceRecord& r, const QDateTime& t)
{
    if (!r.period)
        return {};
    return t.toString(QString::fromUtf16(kPeriodStored));
}

}  // namespace

std::optional<PriceRecord> readPriceRecord(db::TF_DataModule& dm, const QString& code)
{
    // The values are read by position below, so the column list and the indexes 0 to 11 must
    // change together. If several rows share the code, the one with the lowest id is taken.
    db::Statement st(dm.ADOConn, QStringLiteral("select g_sn,g_name,g_jj,g_sj,g_dzll,g_jy,g_tjsp,g_tj,g_hyj,g_tjqx,g_ks,g_js "
                                                "from jxc_goods where g_sn=? order by id limit 1"));
    st.bind({code});
    if (!st.step())
        return std::nullopt;
    PriceRecord r;
    r.code = st.value(0).toText();
    r.name = st.value(1).toText();
    r.purchasePrice = st.value(2).toDouble();
    r.salePrice = st.value(3).toDouble();
    r.discount = st.value(4).toDouble();
    r.disabled = st.value(5).toBool();
    r.special = st.value(6).toBool();
    r.specialPrice = st.value(7).toDouble();
    r.memberPrice = st.value(8).toDouble();
    r.period = st.value(9).toBool();
    r.from = periodEnd(st.value(10));
    r.to = periodEnd(st.value(11));
    return r;
}

QString priceAdjustmentRefusal(const PriceRecord& entered)
{
    if (entered.discount <= 0)
        return QString::fromUtf16(kDiscountNotPositive);
    // One positive price is enough: a special price of 0 with a member price of 8 passes, both at
    // 0 are refused. Products that are not special skip this test.
    if (entered.special && entered.specialPrice <= 0 && entered.memberPrice <= 0)
        return QString::fromUtf16(kSpecialPriceNotPositive);
    return {};
}

// Appends one piece per difference in a fixed order. The order matters because savePriceAdjustment
// cuts a long text at its end, so the period is lost first.
QString priceChangeText(const PriceRecord& old, const PriceRecord& now)
{
    QString text;
    if (differs(old.salePrice, now.salePrice))
        text += changed(u"预设售价", old.salePrice, now.salePrice);
    if (differs(old.discount, now.discount))
        text += changed(u"折扣率", old.discount, now.discount);
    if (!old.disabled && now.disabled)
        text += useChanged(u"使用", u"停止使用");
    if (old.disabled && !now.disabled)
        text += useChanged(u"停止使用", u"使用");
    if (!old.special && now.special)
        text += flag(u"特价商品");
    if (old.special && !now.special)
        text += flag(u"非特价商品");
    // The special prices of a product that is special now, whether it just became special or
    // already was.
    if (now.special) {
        // Example: a product turning special with 8 as special price and 0 as member price, both
        // stored as 0 before, logs the flag and the step from 0 to 8 but no member price. When a
        // product stops being special, only the flag is logged.
        if (differs(old.specialPrice, now.specialPrice))
            text += changed(u"商品特价", old.specialPrice, now.specialPrice);
        if (differs(old.memberPrice, now.memberPrice))
            text += changed(u"会员价", old.memberPrice, now.memberPrice);
    }
    if (!old.period && now.period)
        text += flag(u"有特价期限") + periodText(now);
    if (old.period && !now.period)
        text += flag(u"无特价期限");
    // Covers a period that stays on but moves; one that has just been switched on was already
    // written out above.
    if (old.period && now.period && (old.from != now.from || old.to != now.to))
        text += periodText(now);
    return text;
}

void savePriceAdjustment(db::TF_DataModule& dm, const common::RunState& state, const PriceRecord& entered)
{
    db::Transaction tx(dm.ADOConn);
    // Read before the update, which overwrites the values the log has to quote. An unknown code
    // ends here with nothing written.
    const std::optional<PriceRecord> old = readPriceRecord(dm, entered.code);
    if (!old) {
        tx.commit();
        return;
    }
    const QString change = priceChangeText(*old, entered);
    // A product that is not special gets 0 for both special prices, even if the entry still holds
    // 8, so a later switch to special is logged as starting from 0. The purchase price is left out
    // of the update on purpose: the dialog only shows it.
    dm.execSql(QStringLiteral("update jxc_goods set g_sj=?,g_dzll=?,g_jy=?,g_tjsp=?,g_tj=?,g_hyj=?,g_tjqx=?,g_ks=?,g_js=? "
                              "where g_sn=?"),
               {stored(entered.salePrice), stored(entered.discount), entered.disabled ? 1 : 0, entered.special ? 1 : 0,
                entered.special ? stored(entered.specialPrice) : 0.0, entered.special ? stored(entered.memberPrice) : 0.0,
                entered.period ? 1 : 0, periodValue(entered, entered.from), periodValue(entered, entered.to),
                entered.code});
    // As the product dialogs do: the purchase price stands for the other costs until the ledger has one.
    dm.execSql(QStringLiteral("update jxc_goods set g_scjj=g_jj,g_pjjj=g_jj where g_sn=? and not exists "
                              "(select 1 from jxc_goodslist where g_sn=?)"),
               {entered.code, entered.code});
    // An entry that changes nothing still rewrites the product but leaves no log row. The text is
    // cut to the column's length.
    if (!change.isEmpty())
        dm.execSql(QStringLiteral("insert into jxc_sptjb (g_sn,tj_rq,tj_nr,a_name) values (?,?,?,?)"),
                   {entered.code, dm.clock().todayText(), change.left(kLogLength), state.curOperatorName});
    tx.commit();
}

}  // namespace masterdata
