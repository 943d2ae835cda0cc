#pragma once
// The tip of the day (jxc_mryt): which tip a showing starts with, paging through the tips in
// id order with wrap-around, and the record of the tip shown last, which all operators of the
// database share. The switch that shows the tip at start is jxc_txdisp.t_mryt.

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class TF_DataModule;
}

namespace shell {

struct Tip {
    qint64 id = 0;
    QString text;
};

// The tip a showing starts with: the tip shown longest ago, unless the first tip of that order
// is undated or was shown today; none when the table is empty.
std::optional<Tip> openingTip(db::TF_DataModule& dm, const QDate& today);
// The tip after (before) the one of that id, wrapping round at the last (first).
std::optional<Tip> nextTip(db::TF_DataModule& dm, qint64 currentId);
std::optional<Tip> previousTip(db::TF_DataModule& dm, qint64 currentId);

// The tip is the one shown last, today; the start-up switch is saved with it.
void recordTipShown(db::TF_DataModule& dm, qint64 id, bool showAtStart, const QDate& today);

bool showTipAtStart(db::TF_DataModule& dm);
void setShowTipAtStart(db::TF_DataModule& dm, bool on);

}  // namespace shell
