// The search dialogs' results export as the dialog shows them: narrowed by
// the word search and sorted by the clicked title, from within the modal
// dialog, through the grid's own key.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "SearchFixture.h"
#include "framework/C_PesquisaGlobal2.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/GridExport.h"

namespace {

// Open blocks until the dialog closes, so typing, sorting and exporting all happen in the driver
// set before it. The answer for the file dialog is queued even earlier, because Ctrl+Shift+E asks
// for the path in the middle of that run.
TEST_F(SearchTest, TheResultsExportAsTheDialogShowsThem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString arquivo = dir.filePath(QStringLiteral("pesquisa.csv"));
    testsupport::ScriptedFileDialogs files;
    files.answer(arquivo);
    TF_PesquisaGlobal2 dlg;
    modal.setDriver([&](QWidget* w) {
        dlg.Word_Search->setText(QStringLiteral("s"));
        dlg.B_Pesquisa->click();
        dlg.DBGrid1->titleClick(dlg.DBGrid1->columnOfField(QStringLiteral("NOME")), QStringLiteral("NOME"));
        dlg.DBGrid1->setFocus();
        QTest::keyClick(dlg.DBGrid1, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(w->isVisible()) << "the dialog stays open";
        return int(ui::mrCancel);
    });
    dlg.Open(QStringLiteral("SELECT CODIGO, NOME, ATIVO FROM ORBEX_MAT.TESTE"), 1, 2, 1, pgWordSearch);

    ASSERT_EQ(files.asked().size(), 1);
    // The name offered has a capital P while the answered path does not, so this checks the
    // suggestion and the lines below check the file chosen.
    EXPECT_EQ(QFileInfo(files.asked()[0].path).fileName(), QStringLiteral("Pesquisa.csv"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes are compared whole: a UTF-8 byte order mark, semicolons, and CRLF after the last
    // row too. Ana Souza holds just a capital S, so her row shows that the typed s matches without
    // regard to case.
    EXPECT_EQ(f.readAll(), "\xEF\xBB\xBF" + QStringLiteral("CODIGO;NOME;ATIVO\r\n"
                             "5;Ana Souza;1\r\n"
                             "4;Carla Dias;0\r\n"
                             "3;D'Ávila Costa;1\r\n"
                             "1;Eduardo Reis;1\r\n").toUtf8())
        << "the rows holding an S, sorted by name";
}

}  // namespace
