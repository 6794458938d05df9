// The search dialogs inside the module's lifecycle: load creates the four,
// LibExit frees three of them (clearing their globals), and the application
// object releases the multi-select dialog at unload.
#include <QPointer>

#include "errors/U_Erro.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "module/ModuleFixture.h"

namespace {

// The ASSERT checks stop the test before the lines below dereference a global, so a dialog that
// was not created gives a failure instead of a crash.
TEST_F(ModuleTest, LoadCreatesTheFourSearchDialogs) {
    ASSERT_NE(F_PesquisaGlobal, nullptr);
    ASSERT_NE(F_PesquisaGlobal2, nullptr);
    ASSERT_NE(F_PesquisaGlobal5, nullptr);
    ASSERT_NE(F_PesquisaGlobal5Report, nullptr);
    EXPECT_EQ(F_PesquisaGlobal->objectName(), QStringLiteral("F_PesquisaGlobal"));
    EXPECT_EQ(F_PesquisaGlobal5Report->windowTitle(), QStringLiteral("Pesquisa "));
    EXPECT_FALSE(F_PesquisaGlobal2->isVisible());
}

TEST_F(ModuleTest, LibExitFreesThreeDialogsAndUnloadTheFourth) {
    // A QPointer turns null when its QObject is destroyed. These copies are taken before LibExit
    // clears the globals, so they tell a dialog that was really deleted from a global that was
    // merely reset.
    QPointer<TF_PesquisaGlobal> global = F_PesquisaGlobal;
    QPointer<TF_PesquisaGlobal2> global2 = F_PesquisaGlobal2;
    QPointer<TF_PesquisaGlobal5> global5 = F_PesquisaGlobal5;
    QPointer<TF_PesquisaGlobal5Report> report = F_PesquisaGlobal5Report;

    LibExit();
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
    EXPECT_EQ(F_PesquisaGlobal2, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5, nullptr);
    EXPECT_TRUE(global.isNull());
    EXPECT_TRUE(global2.isNull());
    EXPECT_TRUE(global5.isNull());
    EXPECT_EQ(F_Erro, nullptr);
    ASSERT_FALSE(report.isNull()) << "left to the application object";
    EXPECT_EQ(F_PesquisaGlobal5Report, report.data());

    // The last dialog must take its global with it, because a global left behind here would point
    // at freed memory.
    ModuleApplication::unload();
    EXPECT_TRUE(report.isNull());
    EXPECT_EQ(F_PesquisaGlobal5Report, nullptr);
}

}  // namespace
