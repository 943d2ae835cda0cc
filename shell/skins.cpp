/*
 * Turns a stored skin name into style sheet text. A name comes from firstSkinName before login or
 * operatorSkin after it, and loadSkin checks it against skinNames before reading the file at
 * skinFilePath. The names double as file names, so a new skin needs both a list entry and its
 * .skinres file.
 */
#include "shell/skins.h"

#include "common/text.h"
#include "db/data_module.h"
#include "shell/texts.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace shell {

const QStringList& skinNames()
{
    static const QStringList names{
        QStringLiteral("Blueprint"),        QStringLiteral("GlassOceans"),      QStringLiteral("iMaginary"),
        QStringLiteral("Lilian"),           QStringLiteral("LiquidSky"),        QStringLiteral("McSkin"),
        QStringLiteral("Metropolis"),       QStringLiteral("Office2007Green"),  QStringLiteral("Office2007Pink"),
        QStringLiteral("Office2010Silver"), QStringLiteral("Office2013White"),  QStringLiteral("Pumpkin"),
        QStringLiteral("Sharp"),            QStringLiteral("SpringTime"),       QStringLiteral("Stardust"),
        QStringLiteral("Summer2008"),       QStringLiteral("TheAsphaltWorld"),  QStringLiteral("Valentine"),
        QStringLiteral("Whiteprint"),       QStringLiteral("Xmas2008Blue")};
    return names;
}

QString skinFilePath(const QString& programFolder, const QString& name)
{
    // No separator is added after the folder, so it must already end in one: "C:/app/" and "Sharp"
    // give "C:/app/skinfiles/Sharp.skinres".
    return common::trimBlanks(programFolder) + QStringLiteral("skinfiles/") + name + QStringLiteral(".skinres");
}

QString firstSkinName(db::TF_DataModule& dm)
{
    return dm.getSqlValue(QStringLiteral("select skin_name from jxc_skin order by id limit 1"));
}

QString operatorSkin(db::TF_DataModule& dm, const QString& operatorName)
{
    db::Statement row(dm.ADOConn, QStringLiteral("select skin_name from jxc_skin where a_name=? order by id limit 1"));
    row.bind({operatorName});
    // The stored name is returned unchecked; loadSkin deals with one that is not in the list.
    if (row.step())
        return row.value(0).toText();
    const QString skin = QString::fromUtf16(kDefaultSkin);
    dm.execSql(QStringLiteral("insert into jxc_skin (skin_name, a_name) values (?, ?)"), {skin, operatorName});
    return skin;
}

void storeOperatorSkin(db::TF_DataModule& dm, const QString& operatorName, const QString& skin)
{
    // An operator without a row is not given one here, so operatorSkin has to have run for him
    // first.
    dm.execSql(QStringLiteral("update jxc_skin set skin_name=? where a_name=?"), {skin, operatorName});
}

namespace {

bool readFile(const QString& path, QString& text)
{
    QFile f(path);
    // On failure the text is left untouched, which lets loadSkin reuse the same field for its
    // second attempt.
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    text = QString::fromUtf8(f.readAll());
    return true;
}

}  // namespace

LoadedSkin loadSkin(db::TF_DataModule& dm, const QString& name)
{
    LoadedSkin skin{name, {}};
    // The list is asked first, so a name outside it is never made into a path.
    if (skinNames().contains(name) && readFile(skinFilePath(dm.programFolder(), name), skin.styleSheet))
        return skin;
    skin.name = QString::fromUtf16(kDefaultSkin);
    dm.execSql(QStringLiteral("update jxc_skin set skin_name=?"), {skin.name});
    const QString path = skinFilePath(dm.programFolder(), skin.name);
    if (!readFile(path, skin.styleSheet))
        throw std::runtime_error(QString::fromUtf16(kSkinFileMissing).arg(path).toStdString());
    return skin;
}

}  // namespace shell
