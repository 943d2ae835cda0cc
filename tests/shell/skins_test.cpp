/*
 * Checks the shell's skins on the real application object: the shipped files load and parse, a
 * missing one falls back, and a choice is stored per operator. ChangeSkin sets the application's
 * style sheet, and the tests read the loaded skin's name back out of that sheet, while the stored
 * choice is read from jxc_skin. Comparing the two tells a preview, which changes the screen alone,
 * from a saved choice. The sheet belongs to the whole process, so the fixture clears it after a
 * test.
 */
#include "shell/skins.h"
#include "shell/windows/skin_window.h"
#include "tests/shell/shell_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

class SkinsTest : public shell_tests::ShellTest {
protected:
    QString skinOf(const char* name)
    {
        return sql(QStringLiteral("select group_concat(skin_name) from jxc_skin where a_name=?"), {name});
    }
    // Takes the text between the first two double quotes of the sheet, so a skin file has to quote
    // its own name before it quotes anything else.
    static QString loadedName() { return qApp->styleSheet().section(u'"', 1, 1); }
};

// Qt takes the message handler as a plain function pointer, so the lambda cannot capture; what it
// needs lives at namespace scope.
QtMessageHandler previousHandler = nullptr;
QStringList styleWarnings;

TEST_F(SkinsTest, EverySkinOfTheChooserShipsAndParses)
{
    styleWarnings.clear();
    previousHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& ctx, const QString& text) {
        if (text.contains(QStringLiteral("stylesheet"), Qt::CaseInsensitive))
            styleWarnings << text;
        if (previousHandler)
            previousHandler(type, ctx, text);
    });
    QWidget sample;
    auto* edit = new QLineEdit(&sample);
    auto* button = new QPushButton(QStringLiteral("确定"), &sample);
    auto* grid = new QTableView(&sample);
    ASSERT_EQ(shell::skinNames().size(), 20);
    for (const QString& name : shell::skinNames()) {
        ASSERT_TRUE(QFile::exists(shell::skinFilePath(t.folder(), name))) << name.toStdString();
        shell::ChangeSkin(dm(), name);
        EXPECT_EQ(loadedName(), name);
        // A widget that was never shown is not polished yet. Forcing it makes Qt apply the new
        // sheet to the three widgets now, inside the handler's reach.
        for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(button), static_cast<QWidget*>(grid)})
            w->ensurePolished();
    }
    qInstallMessageHandler(previousHandler);
    EXPECT_EQ(styleWarnings, QStringList());
    EXPECT_EQ(skinOf("admin"), QStringLiteral("iMaginary")) << "applying a skin stores nothing";
}

TEST_F(SkinsTest, AMissingOrUnknownSkinFallsBackForEveryOperator)
{
    dm().execSql(QStringLiteral("insert into jxc_skin (skin_name, a_name) values ('Pumpkin', 'zhang'), ('Sharp', 'li')"));
    ASSERT_TRUE(QFile::remove(shell::skinFilePath(t.folder(), QStringLiteral("Sharp"))));
    for (const char* missing : {"Sharp", "NoSuchSkin", "../iMaginary", ""}) {
        // The fallback rewrites the stored rows as well, so zhang gets Pumpkin back before each
        // name; without this the later rounds would pass on the first round's result.
        dm().execSql(QStringLiteral("update jxc_skin set skin_name='Pumpkin' where a_name='zhang'"));
        shell::ChangeSkin(dm(), QString::fromUtf8(missing));
        EXPECT_EQ(loadedName(), QStringLiteral("iMaginary")) << missing;
        EXPECT_EQ(skinOf("zhang"), QStringLiteral("iMaginary")) << missing;
    }
    EXPECT_EQ(sql(QStringLiteral("select count(*) from jxc_skin where skin_name<>'iMaginary'")), QStringLiteral("0"));

    // With the fallback's own file gone too, nothing is left to load, and ChangeSkin throws
    // instead of leaving the application without a skin.
    ASSERT_TRUE(QFile::remove(shell::skinFilePath(t.folder(), QStringLiteral("iMaginary"))));
    EXPECT_THROW(shell::ChangeSkin(dm(), QStringLiteral("Sharp")), std::exception);
}

TEST_F(SkinsTest, EachOperatorKeepsHisChoice)
{
    EXPECT_EQ(shell::firstSkinName(dm()), QStringLiteral("iMaginary"));
    state.curOperatorName = QStringLiteral("zhang");
    shell::TF_Skin chooser(dm(), state);
    chooser.show();
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("更换皮肤"));
    EXPECT_EQ(chooser.comSkin->currentText(), QStringLiteral("iMaginary"));
    EXPECT_EQ(skinOf("zhang"), QStringLiteral("iMaginary")) << "the chooser gives a new operator his row";

    // Previewing shows each skin at once and stores none.
    for (const char* preview : {"Lilian", "Pumpkin", "Valentine"}) {
        chooser.comSkin->setCurrentText(QString::fromUtf8(preview));
        EXPECT_EQ(loadedName(), QString::fromUtf8(preview));
    }
    chooser.close();
    EXPECT_EQ(skinOf("zhang"), QStringLiteral("iMaginary"));
    EXPECT_EQ(loadedName(), QStringLiteral("Valentine")) << "the preview stays on screen";

    chooser.show();
    // Reopening selects the stored skin again, not the Valentine that is still on screen.
    EXPECT_EQ(chooser.comSkin->currentText(), QStringLiteral("iMaginary"));
    chooser.comSkin->setCurrentText(QStringLiteral("Metropolis"));
    chooser.btnOK->click();
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(skinOf("zhang"), QStringLiteral("Metropolis"));
    EXPECT_EQ(skinOf("admin"), QStringLiteral("iMaginary"));

    // The state still names zhang, so his Metropolis is loaded, while firstSkinName takes no
    // operator.
    shell::setAdminSkin(dm(), state);
    EXPECT_EQ(loadedName(), QStringLiteral("Metropolis"));
    EXPECT_EQ(shell::firstSkinName(dm()), QStringLiteral("iMaginary")) << "before login: the first row's skin";
}

}  // namespace
