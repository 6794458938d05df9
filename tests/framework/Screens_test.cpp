// Pictures of the dialogs for review, rendered offscreen. Written only when
// ORBEX_SCREENS_DIR names a folder (docs/screens holds the committed ones).
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>

#include "errors/U_Erro.h"
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "framework/C_Global_Form.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "framework/NumEdit.h"
#include "framework/SearchFixture.h"

namespace {

// Renders the search, error, inconsistency and numeric-edit dialogs and saves a PNG of each into
// the folder given by ORBEX_SCREENS_DIR. A test builds a form, hands the scripted modal driver a
// callback made by shoot, then opens the form, so the picture is taken from inside the modal run.
// The driver has to be set before the form opens, and it is set again for each picture because the
// file name is bound into the callback. The table and the scripted modal come from SearchTest.
class Screens : public SearchTest {
protected:
    void SetUp() override {
        dir = qEnvironmentVariable("ORBEX_SCREENS_DIR");
        // The skip returns from SetUp at once, so without a folder the base fixture never builds
        // its table and the test body does not run.
        if (dir.isEmpty()) GTEST_SKIP() << "ORBEX_SCREENS_DIR not set";
        QDir().mkpath(dir);
        SearchTest::SetUp();
    }
    // Saves the window as it is shown and closes it with `result`.
    std::function<int(QWidget*)> shoot(const QString& name, int result = ui::mrCancel) {
        // Name and result are captured by value because the callback runs during the later modal
        // run, after shoot has returned.
        return [this, name, result](QWidget* w) {
            // Pending layout and paint events are handled first, so the grab shows the window in
            // its settled state.
            QApplication::processEvents();
            EXPECT_TRUE(w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png"))));
            return result;
        };
    }
    QString dir;
};

TEST_F(Screens, SearchDialogs) {
    const QString sql = QStringLiteral("SELECT CODIGO, NOME, ATIVO FROM ORBEX_MAT.TESTE");
    {
        TF_PesquisaGlobal dlg;
        dlg.Query->setSql({sql + QStringLiteral(" WHERE UPPER(NOME) LIKE :WordSearch")});
        dlg.ResultField = 1;
        dlg.WordSearch = true;
        modal.setDriver(shoot(QStringLiteral("pesquisa_global")));
        dlg.Open();
    }
    {
        TF_PesquisaGlobal2 dlg;
        modal.setDriver(shoot(QStringLiteral("pesquisa_global2")));
        dlg.Open(sql, 1, 2, 1, pgWordSearch);
    }
    {
        TF_PesquisaGlobal5 dlg;
        modal.setDriver(shoot(QStringLiteral("pesquisa_global5")));
        dlg.Open(sql, 1, 2, 1, pgWordSearch, QStringLiteral("NOME"));
    }
    {
        TF_PesquisaGlobal5Report dlg;
        // The constant 0 column gives each row its own SEL value next to the table's real columns,
        // for the multiple selection switched on below.
        dlg.parametrosPesquisa.Sql = QStringLiteral("SELECT 0 SEL, CODIGO, NOME, ATIVO FROM ORBEX_MAT.TESTE");
        dlg.parametrosPesquisa.utilizaMultiplasSelecao = true;
        modal.setDriver(shoot(QStringLiteral("pesquisa_multipla")));
        dlg.Open();
    }
}

TEST_F(Screens, ErrorDialogAndInconsistencies) {
    {
        TF_Erro erro;
        modal.setDriver(shoot(QStringLiteral("erro"), ui::mrOk));
        erro.Translate(nullptr, std::make_exception_ptr(std::runtime_error(
                                    "ORA-02292: integrity constraint violated - child record found")));
    }
    folder.execRaw(
        "INSERT INTO ORBEX_FIS.INCONSISTENCIA_CONTABILIZACAO VALUES "
        "(1, 46371, 'REQ 2026/118', 'REQ', '118', 'Conta contábil não informada para o grupo 12'),"
        "(1, 46371, 'REQ 2026/121', 'REQ', '121', 'Centro de custo inativo: 4.01.002')");
    auto* w = framework::CreateForm<TF_ProcessarContabilizacaoInconsistencia>();
    // Closing and opening again runs the query afresh, so the picture shows the two rows inserted
    // above whatever state the new form left the query in.
    w->Q_Inconsistencia->close();
    w->Q_Inconsistencia->open();
    modal.setDriver(shoot(QStringLiteral("inconsistencias_contabeis")));
    ui::ModalRunner::exec(w);
    delete w;
}

TEST_F(Screens, NumericEdit) {
    TF_Single_Form form;
    form.setWindowTitle(QStringLiteral("Quantidade"));
    // The form owns the edit as its Qt parent and deletes it when it leaves scope.
    auto* edit = new TNumEdit(&form);
    edit->setObjectName(QStringLiteral("NumEdit1"));
    edit->setDecimals(2);
    edit->setShowSeparator(true);
    // A value above a thousand with a single decimal puts both the separator and the two-decimal
    // setting to use.
    edit->setValue(1234.5);
    edit->setGeometry(20, 60, 160, 24);
    modal.setDriver(shoot(QStringLiteral("numedit")));
    ui::ModalRunner::exec(&form);
}

}  // namespace
