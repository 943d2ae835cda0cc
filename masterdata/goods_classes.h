#pragma once
// The product class tree: adding, renaming and deleting classes with their codes and keys.
// The class rows are those of a class dataset that a tree shows ("select * from
// jxc_goodsclass order by gc_key"), so that the tree and the rows stay in step.

#include <QString>

namespace db {
class Dataset;
class TF_DataModule;
}

namespace masterdata {

inline constexpr char16_t kNewClassName[] = u"新类别";
// Class codes have 4, 7, 10, 13 or 16 characters: a class whose code has 16 gets no child.
inline constexpr int kDeepestClassCodeLength = 16;

// The key of the next class: the largest key plus one (1 for the first), passing over keys
// above 10 that are multiples of 10, so that no two classes give product codes one prefix.
qint64 nextClassKey(db::TF_DataModule& dm);

// kClassAtBottom for a class at the deepest level, else "".
QString addChildRefusal(const QString& parentCode);
// Adds the child "新类别" under the class with that key, with its code, short code and class
// id, as the current row of `classes`; returns its key.
qint64 addChildClass(db::TF_DataModule& dm, db::Dataset& classes, qint64 parentKey);
// Gives the class with that key a new name and its short code.
void renameGoodsClass(db::Dataset& classes, qint64 key, const QString& name);

// kClassBuiltIn, kClassHasGoods or "".
QString deleteClassRefusal(db::TF_DataModule& dm, qint64 key);
// Deletes the class and every class below it.
void deleteClassTree(db::TF_DataModule& dm, qint64 key);

// Where "确定移动" puts the class: under the target as its last child ("下级类别"), or beside it
// as the sibling right after ("同级下一行") or right before ("同级上一行").
enum class ClassMove { Child, After, Before };

// Moves the class with key `source`, with everything below it, to its place by the class with
// key `target`, and gives the moved classes new codes that their products follow (class ids
// and product codes stay). One transaction. The refusal, "" when moved: the same class, a
// sibling of the root, a target inside the moved class's own subtree, or codes that would
// grow too long.
QString moveGoodsClass(db::TF_DataModule& dm, qint64 source, qint64 target, ClassMove mode);

// The name of the first class (not the root) whose short code or name starts with the text;
// "" when none.
QString findClassName(db::TF_DataModule& dm, const QString& text);

}  // namespace masterdata
