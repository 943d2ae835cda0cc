#pragma once
// The remark phrases of the documents (jxc_djbz): the common phrases an operator keeps and
// picks into a document's remark, and the remarks used before. Each action answers "" when it
// was done, otherwise the refusal the window shows.

#include <QString>

namespace db {
class Dataset;
class TF_DataModule;
}

namespace shell {

// The phrases (Q_Djbz) by id, and the remarks of the ten oldest purchase receipts that have
// one (Q_DjbzLs).
db::Dataset& openRemarkPhrases(db::TF_DataModule& dm);
db::Dataset& openRemarkHistory(db::TF_DataModule& dm);

QString addRemarkPhrase(db::TF_DataModule& dm, const QString& typed);
// Changes the phrase of that code.
QString modifyRemarkPhrase(db::TF_DataModule& dm, const QString& code, const QString& typed);
void deleteRemarkPhrase(db::TF_DataModule& dm, const QString& code);

}  // namespace shell
