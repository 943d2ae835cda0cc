/*
 * Pins down which print template file a document kind gets. The answer depends on RunState: the
 * stored style for kinds that offer a choice, the price rights for kinds with a second layout. The
 * second test chooses styles and reads them back through one RunState, so its steps build on one
 * another.
 */
#include "common/printing/template_choice.h"
#include "common/run_state.h"

#include <gtest/gtest.h>

using namespace common;

TEST(TemplateChoice, TemplatesFollowTheSettingsAndRights)
{
    RunState s;
    s.saleTemplate = QStringLiteral("spxs3.fr3");
    s.transferTemplate = QStringLiteral("kcdbd2.fr3");
    // The file name cannot be derived from the kind: spdd gives xsd.fr3, spbs and spby share
    // bsby.fr3, and txm gives an empty name.
    const std::pair<const char*, const char*> withRights[] = {
        {"spxs", "spxs3.fr3"}, {"xsth", "xsth.fr3"}, {"cgjh", "cgjh.fr3"}, {"cgth", "cgth.fr3"}, {"cgd", "cgd.fr3"},
        {"spdd", "xsd.fr3"},   {"kcdb", "kcdbd2.fr3"}, {"spcf", "cfd.fr3"}, {"spkb", "kbd.fr3"}, {"spbs", "bsby.fr3"},
        {"spby", "bsby.fr3"},  {"kcpd", "kcpdd.fr3"}, {"khjh", "khjh.fr3"}, {"txm", ""},
    };
    s.canSeeCostPrice = s.canSeeSalePrice = true;
    for (const auto& [kind, file] : withRights)
        EXPECT_EQ(documentTemplate(s, QString::fromLatin1(kind)), QString::fromLatin1(file)) << kind;
    s.canSeeCostPrice = s.canSeeSalePrice = false;
    // Both rights are dropped together, so this table does not show which of the two a kind
    // depends on.
    const std::pair<const char*, const char*> without[] = {
        {"cgth", "cgth2.fr3"}, {"cgd", "cgd2.fr3"}, {"spdd", "xsd2.fr3"}, {"spcf", "cfd2.fr3"}, {"spkb", "kbd2.fr3"},
        {"spby", "bsby2.fr3"},
    };
    for (const auto& [kind, file] : without)
        EXPECT_EQ(documentTemplate(s, QString::fromLatin1(kind)), QString::fromLatin1(file)) << kind;
    EXPECT_EQ(documentPrefix(QStringLiteral("spxs")), QStringLiteral("XS"));
    // Here the kind itself comes back as the prefix.
    EXPECT_EQ(documentPrefix(QStringLiteral("khjh")), QStringLiteral("khjh"));
}

TEST(TemplateChoice, TheChosenStyleHoldsUntilTheSettingsAreLoadedAgain)
{
    RunState s;
    EXPECT_EQ(currentStyleTemplate(s, QStringLiteral("spxs")), QStringLiteral("spxs.fr3"));
    EXPECT_EQ(s.saleTemplate, QStringLiteral("spxs.fr3"));
    chooseStyleTemplate(s, QStringLiteral("spxs"), QStringLiteral("spxs4.fr3"));
    EXPECT_EQ(documentTemplate(s, QStringLiteral("spxs")), QStringLiteral("spxs4.fr3"));
    chooseStyleTemplate(s, QStringLiteral("cgjh"), QStringLiteral("cgjh2.fr3"));
    EXPECT_EQ(documentTemplate(s, QStringLiteral("cgjh")), QStringLiteral("cgjh2.fr3"));
    // An unknown kind must leave the stored sale choice alone.
    chooseStyleTemplate(s, QStringLiteral("other"), QStringLiteral("x.fr3"));
    EXPECT_EQ(s.saleTemplate, QStringLiteral("spxs4.fr3"));
    EXPECT_EQ(printStyles(QStringLiteral("spxs")).size(), 3u);
    EXPECT_EQ(printStyles(QStringLiteral("cgjh")).size(), 2u);
    EXPECT_TRUE(printStyles(QStringLiteral("other")).empty());
}
