#pragma once
// What the shell's window tests share: a database of their own with every table, the skins in
// its program folder, a run-time state of their own and scripted message boxes.

#include "common/run_state.h"
#include "tests/support/test_db.h"
#include "ui/messages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace shell_tests {

class ShellTest : public ::testing::Test {
protected:
    ShellTest() : t(testing_support::TestDatabase::Tables::All)
    {
        const QString target = t.folder() + QStringLiteral("skinfiles/");
        QDir().mkpath(target);
        const QDir source(QStringLiteral(CORVANE_SKIN_DIR));
        for (const QString& name : source.entryList({QStringLiteral("*.skinres")}, QDir::Files))
            QFile::copy(source.filePath(name), target + name);
    }
    ~ShellTest() override { qApp->setStyleSheet({}); }

    db::TF_DataModule& dm() { return t.dm(); }
    QString sql(const QString& statement, const db::Params& params = {}) { return dm().getSqlValue(statement, params); }
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const ui::Message& m : messages.shown)
            texts << m.text;
        return texts;
    }

    testing_support::TestDatabase t;
    common::RunState state;
    ui::ScriptedMessages messages;
};

}  // namespace shell_tests
