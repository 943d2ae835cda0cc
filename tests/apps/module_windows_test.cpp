#include "common/run_state.h"
#include "apps/corvane/module_windows.h"
#include "tests/support/test_db.h"

#include <QSet>
#include <gtest/gtest.h>

using testing_support::TestDatabase;

namespace {

class ModuleWindowsTest : public ::testing::Test {
protected:
    ModuleWindowsTest() : windows(t.dm(), state, corvane::windowClasses())
    {
        windows.setModalRunner([this](QDialog& w) {
            shown.push_back(&w);
            if (auto* p = dynamic_cast<shell::PlaceholderWindow*>(&w)) {
                w.show();   // a placeholder shows the caption it was opened with
                texts.push_back(p->text());
                w.hide();
            }
            return int(QDialog::Accepted);
        });
    }

    TestDatabase t;
    common::RunState state;
    shell::ModuleWindows windows;
    std::vector<QDialog*> shown;
    std::vector<QString> texts;
};

TEST_F(ModuleWindowsTest, EveryClassHasOneEntryWithItsLifetime)
{
    QSet<QString> names;
    for (const shell::WindowClass& c : corvane::windowClasses()) {
        const QString name = QString::fromUtf16(c.name);
        EXPECT_TRUE(name.startsWith(u"TF_")) << name.toStdString();
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names.insert(name);
    }
    const struct {
        const char16_t* name;
        shell::Lifetime lifetime;
    } samples[] = {
        {u"TF_Cgjh", shell::Lifetime::Kept},   {u"TF_Kccx", shell::Lifetime::Kept},
        {u"TF_Ckgl", shell::Lifetime::PerUse}, {u"TF_Kcbj", shell::Lifetime::PerUse},
        {u"TF_Zpgl", shell::Lifetime::PerUse}, {u"TF_Azg", shell::Lifetime::PerUse},
        {u"TF_Skin", shell::Lifetime::Kept},   {u"TF_Backup", shell::Lifetime::PerUse},
    };
    for (const auto& s : samples) {
        const shell::WindowClass* c = corvane::findWindowClass(s.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->lifetime, s.lifetime) << QString::fromUtf16(s.name).toStdString();
    }
    EXPECT_EQ(corvane::findWindowClass(u"TF_Nothing"), nullptr);
    EXPECT_THROW(windows.open(u"TF_Nothing"), std::logic_error);
}

TEST_F(ModuleWindowsTest, KeptWindowsStayAndPerUseWindowsGo)
{
    windows.open(u"TF_Cgjh");
    QDialog* first = windows.instance(u"TF_Cgjh");
    ASSERT_NE(first, nullptr);
    first->setProperty("state", 42);   // what the operator left on it
    windows.open(u"TF_Cgjh");
    EXPECT_EQ(windows.instance(u"TF_Cgjh"), first);
    EXPECT_EQ(first->property("state").toInt(), 42);
    EXPECT_EQ(shown.size(), 2u);

    windows.open(u"TF_Kcbj");
    EXPECT_EQ(windows.instance(u"TF_Kcbj"), nullptr);

    // Another opener may use a kept window once; the next opening makes it anew.
    windows.open(u"TF_Cgjh", {QString(), shell::Lifetime::PerUse});
    EXPECT_EQ(windows.instance(u"TF_Cgjh"), nullptr);
    windows.open(u"TF_Cgjh");
    EXPECT_NE(windows.instance(u"TF_Cgjh"), nullptr);
}

TEST_F(ModuleWindowsTest, APlaceholderShowsTheCaptionItWasOpenedWith)
{
    windows.open(u"TF_Yyfx", {QStringLiteral("营业分析"), std::nullopt});
    windows.open(u"TF_Yyfx", {QStringLiteral("营业分析表"), std::nullopt});
    windows.open(u"TF_Posxs_Ph");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], QStringLiteral("营业分析"));
    EXPECT_EQ(texts[1], QStringLiteral("营业分析表"));   // the same kept window, captioned anew
    EXPECT_EQ(texts[2], QStringLiteral("POS 销售排行"));
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_EQ(shown[2]->objectName(), QStringLiteral("TF_Posxs_Ph"));
}

}  // namespace
