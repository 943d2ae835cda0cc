/*
 * Selects the members of a group that have a mobile number, turns them into GB18030 text and saves
 * that as a file. exportMobiles() runs the whole chain: statement, list, path, write; an empty
 * list ends it before any file is opened.
 */
#include "members/mobile_export.h"

#include "members/texts.h"

#include "db/clock.h"
#include "db/data_module.h"

#include <QSaveFile>
#include <QStringEncoder>

namespace members {

Statement mobileExportStatement(MobileGroup group, int points, const QDate& today)
{
    Statement st;
    st.sql = QStringLiteral("select hy_bh,hy_name,hy_mobile from jxc_hyxx "
                            "where hy_sn<>? and hy_mobile is not null and hy_mobile<>''");
    // This value belongs to the first placeholder, so a group's own value has to be appended after
    // it.
    st.params.push_back(QString::fromUtf16(kBuiltInMember));
    switch (group) {
    case MobileGroup::All: break;
    case MobileGroup::PointsFrom:
        st.sql += QStringLiteral(" and hy_jf>=?");
        st.params.push_back(points);
        break;
    // A card whose hy_jf is null satisfies neither this comparison nor the one for PointsFrom, so
    // only the group All lists it.
    case MobileGroup::NoPoints: st.sql += QStringLiteral(" and hy_jf<=0"); break;
    case MobileGroup::BirthdayToday:
        // Five characters from position 6 are month and day: "1990-03-08" gives "03-08". A
        // birthday on 02-29 therefore matches only in leap years.
        st.sql += QStringLiteral(" and substr(hy_sr,6,5)=?");
        st.params.push_back(today.toString(QStringLiteral("MM-dd")));
        break;
    }
    st.sql += QStringLiteral(" order by id");
    return st;
}

MobileList mobileList(db::TF_DataModule& dm, const Statement& st)
{
    db::Dataset& q = dm.openSelectQuery(st.sql, st.params);
    QString text;
    MobileList list;
    for (q.first(); !q.eof(); q.next(), ++list.count)
        text += q.fieldByName(u"hy_bh").asString() + u' ' + q.fieldByName(u"hy_name").asString() + u' ' +
                q.fieldByName(u"hy_mobile").asString() + QStringLiteral("\r\n");
    q.close();
    // Returning here keeps text empty; the closing line break below would otherwise make an empty
    // group look like content.
    if (list.count == 0)
        return list;
    text += QStringLiteral("\r\n");
    QStringEncoder gb18030("GB18030");
    list.text = gb18030.encode(text);
    return list;
}

QString mobileExportPath(const QString& chosen)
{
    return chosen.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) ? chosen : chosen + QStringLiteral(".txt");
}

MobileExportResult exportMobiles(db::TF_DataModule& dm, MobileGroup group, int points, const QString& chosenPath)
{
    // The day comes from the data module's clock, which decides whose birthday is today.
    const MobileList list = mobileList(dm, mobileExportStatement(group, points, dm.clock().today()));
    MobileExportResult result;
    if (list.count == 0)
        return result;
    const QString path = mobileExportPath(chosenPath);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // open, a short write or a failed commit leaves an existing file as it was. The order of the
    // three tests matters.
    if (!file.open(QIODevice::WriteOnly) || file.write(list.text) != list.text.size() || !file.commit()) {
        result.error = QString::fromUtf16(texts::kFileNotWritten).arg(path, file.errorString());
        return result;
    }
    result.count = list.count;
    return result;
}

}  // namespace members
