#pragma once
// Codes of master records, account sets, member cards, goods classes and products.
//
// Codes are proposed from the largest one stored; the table and column names come from the
// calling code, never from input.

#include <QString>
#include <utility>

namespace db {
class Dataset;
class TF_DataModule;
}

namespace common {

// The next master code of a table: "100001" for the first, then the largest stored code + 1.
// Past "999999" the text maximum could no longer find the newest code, so that is an error.
QString getNextCode(db::TF_DataModule& dm, const QString& table, const QString& column);
// The same on the account-set list (data/codeinfo.dll).
QString getNextZtCode(db::TF_DataModule& dm, const QString& table, const QString& column);
// The next six-digit member card number.
QString getNextMemberNo(db::TF_DataModule& dm, const QString& table, const QString& column);
// The code after one of the two above gave, which is what they give once that one is
// written. `what` names the code in the error past "999999" ("编码", "会员卡号").
QString codeAfter(const QString& code, const QString& what);

// The codes a run hands out before it writes its rows: the first as getNextCode or
// getNextMemberNo gave it, each next one after the one taken before, found only when asked.
class FollowingCodes {
public:
    FollowingCodes() = default;
    FollowingCodes(QString first, QString what) : next_(std::move(first)), what_(std::move(what)) {}
    // The code the next row gets.
    QString next()
    {
        if (taken_) {
            next_ = codeAfter(next_, what_);
            taken_ = false;
        }
        return next_;
    }
    // A row was written with it.
    void take() { taken_ = true; }

private:
    QString next_;
    QString what_;
    bool taken_ = false;
};

// The code of a new goods class from its key: "1000", "1001", ... under the root; the parent's
// code followed by "100", "101", ... under another class.
QString getNewClassCode(db::TF_DataModule& dm, const QString& classKey);
// On the goods-class row just added: its code, short code and node number, then posts it.
void setNewClassFields(db::TF_DataModule& dm, db::Dataset& classes);
// Renames the current class and refreshes its short code, then posts it.
void renameClass(db::Dataset& classes, const QString& name);

// The class prefix of product codes: a class key of one or two characters right-padded with
// "0" to three ("2" gives "200", "15" gives "150").
QString goodsCodePrefix(const QString& classKey);
// The next product code of a class: "20000001", "20000002", ...; when a prefix has used its
// last serial the codes go on under the next prefix.
QString getNewGoodsCode(db::TF_DataModule& dm, const QString& classKey);

// True when a row of the table has the value in the column.
bool existsValue(db::TF_DataModule& dm, const QString& table, const QString& column, const QString& value);

}  // namespace common
