// The module in the user's language: Qt's own dialogs through Qt's
// translation (installed by the language selection, replaced on a change,
// gone after LibExit), every window's captions in Spanish and English with no
// Portuguese left where it used to stay, and accelerators that stay usable
// in every language.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTranslator>

#include "database/U_Datamodule_Library.h"
#include "errors/U_Erro.h"
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "framework/C_FiltroGlobal.h"
#include "framework/C_FiltroGlobal2.h"
#include "framework/NumEdit.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "module/ModuleFixture.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/QtTranslation.h"
#include "purchase_requests/U_Anexos_Solicitacao_Compra.h"
#include "purchase_requests/U_Detalhe_Solicitacao_Compra_Usuario.h"
#include "purchase_requests/U_Solicitacao_Compra2_Novo_Legenda.h"
#include "purchase_requests/U_Solicitacao_Compra_Usuario.h"
#include "purchase_requests/U_SolicitacoesPendentes.h"
#include "requisitions/U_Aprovar_Requisicao_Novo.h"
#include "requisitions/U_Consulta_Estoque.h"
#include "requisitions/U_Imprime_Requisicao.h"
#include "requisitions/U_Item_Requisicao_Novo2.h"
#include "platform/report/Label.h"
#include "requisitions/U_Login_Confirmacao.h"
#include "requisitions/U_PesquisaMaterial.h"
#include "requisitions/U_Requisicao_Novo.h"
#include "requisitions/U_Requisicao_Novo_Cota_Consumo.h"
#include "requisitions/U_Requisicao_Novo_Detalhe.h"
#include "requisitions/U_Requisicao_Registros.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBText.h"
#include "platform/ui/SpeedButton.h"
#include "suite/DemoData.h"
#include "suite/ServerClock.h"
#include <QAction>
#include <QApplication>
#include <QFileDialog>

namespace {

// translate() returns the source text when no installed translator knows it, so "&Yes" comes back
// both in English and with no translator at all; the tests tell the two apart by checking
// translator() as well.
QString yes() { return QCoreApplication::translate("QPlatformTheme", "&Yes"); }

// The session the host prepared, in language `idioma`.
class Idiomas : public ModuleTest {
protected:
    // DBSync takes its parameters from rows waiting in the host session and removes them, so each
    // call leaves a full set again before it syncs. That makes it fit to be called several times
    // in one test to switch languages.
    void sincroniza(int idioma) {
        leave(QStringLiteral("*BDE*SERVER NAME*BDE*"), folder.path(), 1);
        leave(QStringLiteral("*BDE*USER NAME"), QStringLiteral("ANA"), 2);
        leave(QStringLiteral("*BDE*LANGUAGE"), QString::number(idioma), 3);
        DBSync(nullptr, host.get(), nullptr);
    }
};

// Qt's translation of the language DBSync selects is installed; a later
// selection replaces it (English after Spanish leaves no Spanish behind);
// LibExit takes it out of the host's application.
TEST_F(Idiomas, QtTranslationFollowsTheSelectedLanguageUntilLibExit) {
    // The order matters: English comes right after Spanish, so a Spanish translator left installed
    // would still answer "&Sí" where "&Yes" is due. Portuguese comes last so that a translator
    // surviving LibExit would show up as "&Sim" in the check after the loop.
    struct Caso {
        int idioma;
        const char* locale;
        const char* sim;
        const char* cancela;
    } casos[] = {{2, "es", "&Sí", "Cancelar"}, {3, "en", "&Yes", "Cancel"}, {1, "pt_BR", "&Sim", "Cancelar"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma);
        sincroniza(c.idioma);
        // Read again after each sync, so no pointer is kept to an object that the new selection
        // may have replaced.
        const ui::QtTranslation* t = DataModule_Library->qtTranslation;
        ASSERT_NE(t, nullptr);
        ASSERT_NE(t->translator(), nullptr) << "Qt's catalogues belong in " << ui::QtTranslation::folder().toStdString();
        EXPECT_EQ(t->locale(), QString::fromLatin1(c.locale));
        // The whole file name is compared, so pt_BR must come from qtbase_pt_BR.qm. QTranslator
        // can fall back to a shorter name when it loads, and a catalogue found as qtbase_pt.qm
        // would fail here.
        EXPECT_EQ(QFileInfo(t->translator()->filePath()).fileName(),
                  QStringLiteral("qtbase_%1.qm").arg(QString::fromLatin1(c.locale)));
        // Compared as QDir and not as strings, so that a trailing separator or another spelling of
        // the same folder makes no difference.
        EXPECT_EQ(QDir(QFileInfo(t->translator()->filePath()).path()), QDir(ui::QtTranslation::folder()));
        EXPECT_EQ(yes(), QString::fromUtf8(c.sim));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancela));
    }
    // The fixture's TearDown calls LibExit once more, so a second call must do no harm.
    LibExit();
    EXPECT_EQ(yes(), QStringLiteral("&Yes")) << "the module's translator stayed in the host";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

// ---- accelerators -------------------------------------------------------

// The letter after a single '&' of a caption, or a null character.
QChar letraDe(const QString& texto) {
    // The bound i + 1 < size keeps a lone '&' at the end from reading past the text; such a
    // caption, like an empty one, yields the null character. "Fish && C&hips" yields 'h'.
    for (int i = 0; i + 1 < texto.size(); ++i) {
        if (texto.at(i) != QLatin1Char('&')) continue;
        if (texto.at(i + 1) == QLatin1Char('&')) {
            // Steps over the second half of "&&", which stands for a printed ampersand. Without
            // this, the second '&' of "&&A" would be read as the start of an accelerator on 'A'.
            ++i;
            continue;
        }
        return texto.at(i + 1);
    }
    return {};
}

// One caption with an accelerator: who carries it, where it works.
struct Acelerador {
    // Object name of the control or action. It stays the same in all languages, which is why
    // donos() can compare windows by it.
    QString dono;
    // The full caption, used in the failure messages and not in the comparison.
    QString texto;
    // Kept in the case the caption has; the test upper-cases it before looking for clashes,
    // because Alt+s and Alt+S are the same key.
    QChar letra;
};

// The captions of a window that carry an accelerator, by the place where
// their Alt+letter works: the window (buttons, check and radio boxes, group
// boxes, labels that name a buddy) or one of its menus.
QMap<QString, QList<Acelerador>> aceleradores(QWidget* janela) {
    QMap<QString, QList<Acelerador>> por;
    // A caption without an accelerator leaves no entry. A translation that drops its '&' therefore
    // makes the owner vanish from the map, and that is how the loss is noticed.
    auto anota = [&](const QString& lugar, const QString& dono, const QString& texto) {
        const QChar letra = letraDe(texto);
        if (!letra.isNull()) por[lugar] << Acelerador{dono, texto, letra};
    };
    // findChildren goes down the whole object tree, into dialogs that are children of this window
    // too. The window() test drops their controls, whose letters work in their own window and
    // would give false clashes here.
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
        if (b->window() == janela) anota(QStringLiteral("janela"), b->objectName(), b->text());
    for (QGroupBox* g : janela->findChildren<QGroupBox*>())
        if (g->window() == janela) anota(QStringLiteral("janela"), g->objectName(), g->title());
    // QLabel gives its '&' a shortcut only when it has a buddy; without one the letter takes no
    // key and must not count as a clash.
    for (QLabel* l : janela->findChildren<QLabel*>())
        if (l->window() == janela && l->buddy()) anota(QStringLiteral("janela"), l->objectName(), l->text());
    // A QMenu is a popup and so its own window(). The window it serves has to be found through its
    // parent widget, and a menu without one is passed over.
    for (QMenu* m : janela->findChildren<QMenu*>()) {
        // A menu belongs to the window of the widget that owns it.
        if (!m->parentWidget() || m->parentWidget()->window() != janela) continue;
        // Each menu gets a key of its own, since its letters work while that menu is open. Two
        // menus, or a menu and a button, may thus use the same letter without being reported.
        const QString lugar = m->objectName() + QStringLiteral(" of ") + m->parentWidget()->objectName();
        for (QAction* a : m->actions()) anota(lugar, a->objectName(), a->text());
    }
    return por;
}

// Gives entries such as "janela/B_Novo" and leaves the letter out, because a translation may pick
// another one: "&Borra" and "&Delete" count as the same. Sorting makes the lists comparable, and
// repeated names stay repeated, so the number of accelerators is compared too.
QStringList donos(const QMap<QString, QList<Acelerador>>& por) {
    QStringList d;
    for (auto it = por.begin(); it != por.end(); ++it)
        for (const Acelerador& a : it.value()) d << it.key() + QLatin1Char('/') + a.dono;
    d.sort();
    return d;
}

// Every window and dialog of the module, fresh.
std::vector<QWidget*> janelasDoModulo(QObject* dono) {
    auto* lista = framework::CreateForm<TF_Requisicao_Novo>();
    // Detached from any parent, so that the loop at the end sees a window nobody owns and ties its
    // deletion to `dono`.
    lista->setParent(nullptr);
    auto* solicitacoes = framework::CreateForm<TF_Solicitacao_Compra_Usuario>();
    // The detail window comes with the list and is taken from it, not created. The last five
    // entries are the module's shared windows, which exist since the load and must not be deleted
    // here.
    std::vector<QWidget*> j = {
        lista,
        lista->F_Requisicao_Novo_Detalhe,
        framework::CreateForm<TF_Item_Requisicao_Novo2>(lista->F_Requisicao_Novo_Detalhe),
        framework::CreateForm<TF_Aprovar_Requisicao_Novo>(),
        framework::CreateForm<TF_Requisicao_Novo_Cota_Consumo>(),
        framework::CreateForm<TF_Consulta_Estoque>(),
        framework::CreateForm<TF_Login_Confirmacao>(),
        new TF_PesquisaMaterial,
        new TF_FiltroGlobal,
        new TF_FiltroGlobal2,
        solicitacoes,
        framework::CreateForm<TF_Detalhe_Solicitacao_Compra_Usuario>(solicitacoes),
        framework::CreateForm<TF_Solicitacao_Compra2_Novo_Legenda>(),
        framework::CreateForm<TF_SolicitacoesPendentes>(),
        framework::CreateForm<TF_ProcessarContabilizacaoInconsistencia>(),
        F_PesquisaGlobal,
        F_PesquisaGlobal2,
        F_PesquisaGlobal5,
        F_PesquisaGlobal5Report,
        F_Erro,
    };
    // Windows with a parent are left to that parent, and the shared ones to the module. For the
    // rest the destruction of `dono` asks for deletion, which also happens when a failed ASSERT
    // leaves the test early.
    for (QWidget* w : j)
        if (w && !w->parent() && w != F_PesquisaGlobal && w != F_PesquisaGlobal2 && w != F_PesquisaGlobal5 &&
            w != F_PesquisaGlobal5Report && w != F_Erro)
            QObject::connect(dono, &QObject::destroyed, w, &QObject::deleteLater);
    return j;
}

// In every language each accelerator is a letter or digit every keyboard
// types, no two controls of a window (or items of a menu) share one, and a
// caption that has one in Portuguese keeps one in the other languages.
TEST_F(Idiomas, AcceleratorsStayUsableInEveryWindowAndLanguage) {
    // The session and language 1 are in place before the windows are created, so they start out in
    // Portuguese.
    sincroniza(1);
    QObject dono;
    const std::vector<QWidget*> janelas = janelasDoModulo(&dono);
    ui::LanguageDispatcher* idiomas = ui::LanguageDispatcher::main();
    // Turns down letters like 'ç' or 'ñ', which many keyboards can't type, and also a space or
    // punctuation after '&'. "Aña&de" passes, because the letter that counts is its 'd'.
    static const QRegularExpression digitavel(QStringLiteral("^[A-Za-z0-9]$"));
    // Accelerator owners of each window in Portuguese, the reference for the other languages. It
    // is filled in the pass for language 1, so that pass must come first, and the same windows
    // must live through all three.
    std::map<QWidget*, QStringList> emPortugues;
    for (int idioma : {1, 2, 3}) {
        // Switches windows that already exist, so this also exercises the dispatcher's update of
        // captions set earlier.
        idiomas->setActiveLanguage(idioma);
        for (QWidget* j : janelas) {
            ASSERT_NE(j, nullptr);
            SCOPED_TRACE(j->objectName().toStdString() + " language " + std::to_string(idioma));
            const auto por = aceleradores(j);
            for (auto it = por.begin(); it != por.end(); ++it) {
                // Starts empty for each place, so a letter clashes only with another in the same
                // window or the same menu.
                QMap<QChar, QString> vistos;
                for (const Acelerador& a : it.value()) {
                    EXPECT_TRUE(digitavel.match(QString(a.letra)).hasMatch())
                        << a.dono.toStdString() << " \"" << a.texto.toStdString() << "\"";
                    const QChar l = a.letra.toUpper();
                    EXPECT_FALSE(vistos.contains(l))
                        << it.key().toStdString() << ": " << a.dono.toStdString() << " \"" << a.texto.toStdString()
                        << "\" and " << vistos.value(l).toStdString() << " share Alt+" << QString(l).toStdString();
                    // Inserting replaces the earlier holder of the letter, so a third control on
                    // it is reported against the second.
                    vistos.insert(l, a.dono + QStringLiteral(" \"") + a.texto + QLatin1Char('"'));
                }
            }
            if (idioma == 1) emPortugues[j] = donos(por);
            else EXPECT_EQ(donos(por), emPortugues[j]) << "a caption lost or gained an accelerator";
        }
    }
    idiomas->setActiveLanguage(1);
}

// ---- captions ------------------------------------------------------------

// The demo database on its "today", 10/12/2026, in ANA's session.
class IdiomasDemo : public Idiomas {
protected:
    // One instant serves the server's clock, this computer's clock and the demo's "today", so that
    // the three agree and the quota month is 12/2026.
    static QDateTime agora() { return QDateTime(QDate(2026, 12, 10), QTime(10, 0)); }
    void SetUp() override {
        // Clocks and demo data come before Idiomas::SetUp, which loads the module and opens the
        // host's session; both then find the data and the date ready. The sync comes last because
        // it needs that session.
        suite::ServerClock::setFixed(agora());
        relogio = std::make_unique<testsupport::FixedLocalClock>(agora());
        suite::DemoOptions demo;
        demo.today = agora().date();
        suite::DemoData::generate(folder.path(), demo);
        Idiomas::SetUp();
        sincroniza(1);
    }
    // Undoes SetUp from the inside out: the language goes back while the module is still loaded,
    // then the module leaves, and the clocks are released last so that no module code runs on the
    // real date.
    void TearDown() override {
        ui::LanguageDispatcher::main()->setActiveLanguage(1);
        Idiomas::TearDown();
        relogio.reset();
        suite::ServerClock::reset();
    }
    // A pointer and not a plain member, so that the fixed clock can start in SetUp and end in
    // TearDown after the module is gone.
    std::unique_ptr<testsupport::FixedLocalClock> relogio;
    testsupport::ScriptedMessages messages;
};

// The requisitions of the list's first screen, positioned on the first
// one that has a quota-controlled item with a quota (12/2026).
struct ListaComCota {
    // The approval window receives a pointer to this query through setLista, so the struct has to
    // outlive the window's use of it.
    db::Query lista;
    // Stays 0 when no fitting requisition was found or the list doesn't contain it; tests assert
    // that it is above 0 before they go on.
    double material = 0;
    ListaComCota() {
        // Picks the newest requisition of December 2026 that is neither attended nor cancelled and
        // has an item whose quota is above zero. Column 0 is the requisition's number, column 1
        // the item's material.
        db::Query escolha;
        escolha.setSql({QStringLiteral(
            "SELECT r.numero_requisicao, i.codigo_material FROM orbex_mat.requisicao r, orbex_mat.item_requisicao i,"
            " orbex_mat.material m, orbex_mat.familia f"
            " WHERE i.ano_requisicao = r.ano_requisicao AND i.numero_requisicao = r.numero_requisicao"
            "   AND m.codigo_material = i.codigo_material AND f.codigo_familia = m.codigo_familia"
            "   AND f.controla_cota_consumo = 1 AND r.ano_requisicao = 2026 AND r.codigo_empresa = 1"
            "   AND NVL(r.atendida, 0) = 0 AND r.data_cancelamento IS NULL AND r.tipo_requisicao = 'A'"
            "   AND r.data >= TO_DATE('01/12/2026', 'DD/MM/YYYY')"
            "   AND ORBEX_MAT.PKG_COTA_CONSUMO.COTA(1, i.codigo_objeto_custo, i.codigo_material, 2026, 12) > 0"
            " ORDER BY r.data DESC, r.numero_requisicao DESC")});
        escolha.open();
        if (escolha.isEmpty()) return;
        material = escolha.field(1).asFloat();
        lista.setDatabaseName(QStringLiteral("Data_Base"));
        // Uses the module's own list SQL, so the approval window finds the same columns as when
        // the real list hands over its query.
        lista.setSql(requisicao::sqlRequisicoesMateriais());
        lista.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(1);
        // The range from 1 October to 10 December takes in the chosen requisition, which is dated
        // 1 December or later in a demo whose today is the 10th.
        lista.paramByName(QStringLiteral("DATA_INICIAL")).setAsDateTime(QDateTime(QDate(2026, 10, 1), QTime()));
        lista.paramByName(QStringLiteral("DATA_FINAL")).setAsDateTime(QDateTime(QDate(2026, 12, 10), QTime()));
        lista.paramByName(QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")).setAsString(QStringLiteral("0"));
        lista.paramByName(QStringLiteral("ATENDIDA")).setAsFloat(2);
        lista.paramByName(QStringLiteral("CANCELADA")).setAsFloat(0);
        lista.paramByName(QStringLiteral("EXPIRADA")).setAsFloat(0);
        lista.open();
        // A successful locate leaves the list on the chosen requisition, which is the row the
        // approval window starts from. A failed one puts material back to 0, so the test stops at
        // its assertion and doesn't go on with the wrong row.
        if (!lista.locate(QStringLiteral("NUMERO_REQUISICAO"), escolha.field(0).asFloat())) material = 0;
    }
};

// Group boxes, buttons and labels are widgets too, so the window title has to be tried last;
// placed earlier it would answer for them with a title they don't have. An object of another kind
// gives a null string.
QString textoDe(QObject* o) {
    if (auto* g = qobject_cast<QGroupBox*>(o)) return g->title();
    if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
    if (auto* a = qobject_cast<QAction*>(o)) return a->text();
    if (auto* w = qobject_cast<QWidget*>(o)) return w->windowTitle();
    return {};
}

// Per language, the captions that stayed in Portuguese: the tool bars'
// words beside translated ones, the quota box and its cost object, the
// item's commitment, the confirmation dialog's Cancel, the print preview's
// title and its save action, the attachment dialog's words (Qt's own).
TEST_F(IdiomasDemo, CaptionsThatStayedInPortugueseFollowTheLanguage) {
    ListaComCota cota;
    ASSERT_GT(cota.material, 0) << "the demo has no requisition with a quota";
    struct Linha {
        // Object name of the window. Control names such as B_Sair occur in several windows, so the
        // window is found first and the control inside it.
        const char* janela;
        // Empty when the row checks the window's own title, as in the first rows of F_Erro and
        // PreviewWindow.
        const char* controle;
        const char* es;
        const char* en;
    };
    const Linha tabela[] = {
        {"F_Requisicao_Novo", "B_Novo", "&Nuevo", "&New"},
        {"F_Requisicao_Novo", "B_Altera", "&Edita", "&Edit"},
        {"F_Requisicao_Novo", "B_Exclui", "&Borra", "&Delete"},
        {"F_Requisicao_Novo", "B_Filtro", "&Filtro", "&Filter"},
        {"F_Requisicao_Novo", "B_Print", "&Imprime", "&Print"},
        {"F_Requisicao_Novo", "B_Sair", "&Salir", "E&xit"},
        {"F_Requisicao_Novo_Detalhe", "B_Novo", "&Nuevo", "&New"},
        {"F_Requisicao_Novo_Detalhe", "B_Grava", "&Graba", "&Save"},
        {"F_Requisicao_Novo_Detalhe", "B_Sair", "&Salir", "E&xit"},
        {"F_Requisicao_Novo_Detalhe", "B_Print", "&Imprime", "&Print"},
        {"F_Requisicao_Novo_Detalhe", "SpeedButton3", "Aña&de", "A&dd"},
        {"F_Item_Requisicao_Novo2", "B_Grava", "&Graba", "&Save"},
        {"F_Item_Requisicao_Novo2", "Label8", "Compromiso", "Commitment"},
        {"F_Aprovar_Requisicao_Novo", "GroupBox1", "Cuota Consumo 12/2026", "Consumption Quota 12/2026"},
        {"F_Aprovar_Requisicao_Novo", "B_Sair", "&Salir", "E&xit"},
        {"F_Consulta_Estoque", "B_Sair", "&Salir", "E&xit"},
        {"F_Login_Confirmacao", "B_OK", "&OK", "&OK"},
        {"F_Login_Confirmacao", "B_Cancela", "&Cancelar", "&Cancel"},
        {"F_SolicitacoesPendentes", "B_Sair", "&Salir", "E&xit"},
        {"F_Erro", "", "Mensaje", "Message"},
        {"F_Erro", "Fechar1", "Cerrar", "Close"},
        {"PreviewWindow", "", "Vista previa", "Print Preview"},
        {"PreviewWindow", "saveAsPdfAction", "Guardar como PDF...", "Save as PDF..."},
        {"OD_Anexos", "fileNameLabel", "&Nombre de fichero:", "File &name:"},
    };
    for (int idioma : {2, 3}) {
        SCOPED_TRACE(idioma == 2 ? "Spanish" : "English");
        // Set before the windows below are created, so they take their captions at creation.
        // F_Erro exists since the load and shows that a switch reaches an older window.
        ui::LanguageDispatcher::main()->setActiveLanguage(idioma);
        // Its end, at the close of each pass, asks for the deletion of the list and the item
        // window, even when an ASSERT returns early.
        QObject dono;
        auto* lista = framework::CreateForm<TF_Requisicao_Novo>();
        lista->setParent(nullptr);
        QObject::connect(&dono, &QObject::destroyed, lista, &QObject::deleteLater);
        auto* item = framework::CreateForm<TF_Item_Requisicao_Novo2>(lista->F_Requisicao_Novo_Detalhe);
        QObject::connect(&dono, &QObject::destroyed, item, &QObject::deleteLater);
        auto* aprovacao = framework::CreateForm<TF_Aprovar_Requisicao_Novo>();
        // The user and the list are handed over before show(), and the item query is searched only
        // after it, when it is open.
        aprovacao->nome_usuario = QStringLiteral("ANA");
        aprovacao->setLista(&cota.lista);
        aprovacao->show();
        // Moves to the item under quota control, since the quota box and its cost object line
        // follow the current item.
        ASSERT_TRUE(aprovacao->Q_Item_Requisicao->locate(QStringLiteral("CODIGO_MATERIAL"), cota.material));
        auto* consulta = framework::CreateForm<TF_Consulta_Estoque>();
        auto* login = framework::CreateForm<TF_Login_Confirmacao>();
        auto* pendentes = framework::CreateForm<TF_SolicitacoesPendentes>();
        // Declared before the preview built on it, so it is destroyed after it.
        report::Report relatorio;
        report::PreviewWindow previa(relatorio);
        AnexosSolicitacaoCompra anexos;
        // The table finds windows by object name, so the attachment dialog, and the preview below,
        // get the names its rows use.
        anexos.OD_Anexos->setObjectName(QStringLiteral("OD_Anexos"));
        previa.setObjectName(QStringLiteral("PreviewWindow"));
        const QList<QWidget*> janelas{lista, lista->F_Requisicao_Novo_Detalhe, item, aprovacao, consulta,
                                      login, pendentes, F_Erro, &previa, anexos.OD_Anexos};
        for (const Linha& l : tabela) {
            QWidget* janela = nullptr;
            for (QWidget* j : janelas)
                if (j->objectName() == QLatin1String(l.janela)) janela = j;
            ASSERT_NE(janela, nullptr) << l.janela;
            // An empty control name selects the window itself; findChild searches all levels, so
            // controls inside panels and the preview's actions are reached as well.
            QObject* alvo = *l.controle ? janela->findChild<QObject*>(QString::fromLatin1(l.controle)) : janela;
            ASSERT_NE(alvo, nullptr) << l.janela << "." << l.controle;
            EXPECT_EQ(textoDe(alvo), QString::fromUtf8(idioma == 2 ? l.es : l.en)) << l.janela << "." << l.controle;
        }
        // The cost object's line of the quota box.
        EXPECT_TRUE(aprovacao->lblObjetoCusto->text().startsWith(
            QString::fromUtf8(idioma == 2 ? "Objeto de Costo: " : "Cost Object: ")))
            << aprovacao->lblObjetoCusto->text().toStdString();
        // The list's grid titles.
        EXPECT_EQ(lista->DBGrid1->column(1).caption, QString::fromUtf8(idioma == 2 ? "Requisición" : "Requisition"));
        // The printed requisition keeps the system's Portuguese.
        TF_Imprime_Requisicao impressao;
        EXPECT_EQ(impressao.QRLabel17->caption(), QStringLiteral("Funcionário:"));
        // Qt's own file dialog, so Qt's translation reaches it.
        EXPECT_TRUE(anexos.OD_Anexos->testOption(QFileDialog::DontUseNativeDialog));
        // Frees the four windows not tied to `dono`. The list and the item go with it, the preview
        // and the attachments are locals, and F_Erro belongs to the module. The inner casts give
        // the braces one element type.
        for (QWidget* w : {static_cast<QWidget*>(aprovacao), static_cast<QWidget*>(consulta),
                           static_cast<QWidget*>(login), static_cast<QWidget*>(pendentes)})
            static_cast<framework::Form*>(w)->Free();
    }
}

// The quota of a cost object reads the same in the item window and in the
// approval window: the same figures with the same decimals.
TEST_F(IdiomasDemo, QuotaFiguresCarryTheSameDecimalsInTheItemAndApprovalWindows) {
    ListaComCota cota;
    ASSERT_GT(cota.material, 0);
    auto* aprovacao = framework::CreateForm<TF_Aprovar_Requisicao_Novo>();
    aprovacao->nome_usuario = QStringLiteral("ANA");
    aprovacao->setLista(&cota.lista);
    aprovacao->show();
    ASSERT_TRUE(aprovacao->Q_Item_Requisicao->locate(QStringLiteral("CODIGO_MATERIAL"), cota.material));
    // Called by hand so that the quota label surely belongs to the row just located. The text and
    // the cost object are copied next, because Free() ends the window and its query.
    aprovacao->Q_Item_RequisicaoAfterScroll();
    const QString naAprovacao = aprovacao->lblCota->text();
    const double objetoCusto = aprovacao->Q_Item_Requisicao->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).asFloat();
    aprovacao->Free();

    auto* lista = framework::CreateForm<TF_Requisicao_Novo>();
    auto* item = framework::CreateForm<TF_Item_Requisicao_Novo2>(lista->F_Requisicao_Novo_Detalhe);
    // The item window isn't shown; its own quota query is opened directly with the month, year,
    // company, cost object and material that the approval window used, so both texts describe the
    // same quota.
    db::Query& q = *item->Q_CotaConsumo;
    q.paramByName(QStringLiteral("mes")).setAsFloat(12);
    q.paramByName(QStringLiteral("ano")).setAsFloat(2026);
    q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(1);
    q.paramByName(QStringLiteral("codigo_objeto_custo")).setAsFloat(objetoCusto);
    q.paramByName(QStringLiteral("codigo_material")).setAsFloat(cota.material);
    q.open();
    // Two empty texts would also be equal, so the comparison below means something only when this
    // holds.
    EXPECT_FALSE(naAprovacao.isEmpty());
    EXPECT_EQ(item->DBText11->text(), naAprovacao);
    // The item was created with the list's detail window as owner, so it goes first; deleting the
    // list first could take the item along and leave this pointer dangling.
    delete item;
    delete lista;
}

// In every language the stock consultation shows a long family name whole
// (the Spanish captions beside the figures are longer than the Portuguese).
TEST_F(IdiomasDemo, TheStockConsultationShowsTheFamilyNameWhole) {
    for (int idioma : {1, 2, 3}) {
        SCOPED_TRACE(idioma);
        ui::LanguageDispatcher::main()->setActiveLanguage(idioma);
        auto* consulta = framework::CreateForm<TF_Consulta_Estoque>();
        consulta->show();
        consulta->NumEdit1->setValue(301);  // Rolamento: family "Manutenção Mecânica"
        // No focus moves in the test, so the exit handler that looks the material up is called
        // directly after the value is set.
        consulta->NumEdit1Exit();
        // Lets pending layout and resize events run, so that the widths measured below are those
        // for the new text.
        QApplication::processEvents();
        auto* familia = consulta->findChild<ui::DBText*>(QStringLiteral("DBText8"));
        ASSERT_NE(familia, nullptr);
        EXPECT_EQ(familia->text(), QStringLiteral("Manutenção Mecânica"));
        // horizontalAdvance is the text's width in pixels in the label's own font; a label
        // narrower than that cuts the name.
        EXPECT_GE(familia->width(), familia->fontMetrics().horizontalAdvance(familia->text()))
            << "the family name is cut in a window " << consulta->width() << " wide";
        // A label wide enough may still run past the window's edge, so its right end is converted
        // to window coordinates: at x 300 with a width of 150 it ends at 450, and the window must
        // be at least that wide.
        EXPECT_LE(familia->mapTo(consulta, QPoint(familia->width(), 0)).x(), consulta->width());
        consulta->Free();
    }
}

}  // namespace
