#pragma once
// Skins: each operator's chosen look, kept in jxc_skin, and the style sheet files behind them
// in the folder skinfiles/ of the program folder ("<name>.skinres", a Qt style sheet).

#include <QString>
#include <QStringList>

namespace db {
class TF_DataModule;
}

namespace shell {

// The skin every operator falls back to when his is missing.
inline constexpr char16_t kDefaultSkin[] = u"iMaginary";

// The skins the chooser offers, in its order.
const QStringList& skinNames();

// program folder + "skinfiles/" + name + ".skinres"; the folder is trimmed of blanks first.
QString skinFilePath(const QString& programFolder, const QString& name);

// The skin shown before anybody has logged in: the first row of jxc_skin.
QString firstSkinName(db::TF_DataModule& dm);

// The operator's skin; an operator without a row gets one with the default skin.
QString operatorSkin(db::TF_DataModule& dm, const QString& operatorName);

// Stores the operator's choice in his row.
void storeOperatorSkin(db::TF_DataModule& dm, const QString& operatorName, const QString& skin);

struct LoadedSkin {
    QString name;         // the skin actually loaded
    QString styleSheet;
};

// The style sheet of a skin. When the name is none of ours or its file is missing, every
// operator's stored skin becomes the default and the default's file is loaded; a missing
// default file is an error.
LoadedSkin loadSkin(db::TF_DataModule& dm, const QString& name);

}  // namespace shell
