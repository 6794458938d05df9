// The attachments page hosted alone over a request row of its own: the
// request's save is a callback, the file dialog and the desktop's opener
// are replaced, and the private folder lives under a temporary TMPDIR.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QApplication>
#include <QTest>
#include <QUrl>

#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/Refusal.h"
#include "platform/ui/SpeedButton.h"
#include "purchase_requests/U_Anexos_Solicitacao_Compra.h"
#include "purchase_requests/VisualizaAnexo.h"
#include "requisitions/RequisicaoFixture.h"
#include "suite/DayNumber.h"

namespace {

// An unreadable file gives a marker text and not an empty array, so it can't pass for an empty
// file and shows up in the failure message.
QByteArray le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<não lido>");
}

// Types a text into the focused widget, key by key (the first key opens a
// grid cell's editor, which takes the focus).
void digita(const QString& texto) {
    for (const QChar c : texto) {
        // Qt's key codes for letters and digits are their uppercase ASCII codes, so 'o' is sent as
        // Key_O; a 'ç' is 231, past 127, and goes as Key_unknown with only its text to identify
        // it.
        const Qt::Key tecla = c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        // The focus widget is asked for again at each key, as the first one moves the focus from
        // the grid to the cell's editor.
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), tecla, QString(c), Qt::NoModifier);
    }
}

void escreve(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(conteudo), conteudo.size());
}

// The tests click the page's buttons and then read three traces: eventos for the order of save and
// dialog, abertos for the files handed to the opener, and the attachment table itself.
class AnexosTest : public RequisicaoTest {
protected:
    void SetUp() override {
        RequisicaoTest::SetUp();
        ASSERT_TRUE(tmp.isValid() && arquivos.isValid());
        // Kept to be put back in TearDown; a null array means that the variable was not set, which
        // differs from set but empty.
        tmpAnterior = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
        pasta = QDir(tmp.path()).filePath(QStringLiteral("orbex-anexos-%1").arg(::getuid()));
        // The replacement opens no dialog: it notes that it was asked for and returns what the
        // test put in escolhido, an empty text if nothing.
        AnexosSolicitacaoCompra::setEscolhaDeArquivo([this](QFileDialog*) {
            eventos << QStringLiteral("diálogo");
            return escolhido;
        });
        anexos::setAbridor([this](const QUrl& url) {
            abertos << url.toLocalFile();
            return true;
        });
        solicitacao(6001);
        pagina = std::make_unique<AnexosSolicitacaoCompra>();
        pagina->salvaSolicitacao = [this] { eventos << QStringLiteral("grava"); };
        // Reads numero at the time of the call, so a save that changes it is seen by whoever asks
        // for the key afterwards.
        pagina->chaveSolicitacao = [this] { return std::pair<int, int>(2026, numero); };
        pagina->resize(800, 300);
        pagina->show();
        pagina->abre(2026, numero);
    }
    void TearDown() override {
        // The page goes first, while its hooks and the database are still there. The two hooks are
        // set outside the page object and capture this fixture's address, so they must be cleared
        // before it is destroyed; the base is torn down last.
        pagina.reset();
        AnexosSolicitacaoCompra::setEscolhaDeArquivo({});
        anexos::setAbridor({});
        if (tmpAnterior.isNull()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", tmpAnterior);
        RequisicaoTest::TearDown();
    }

    void solicitacao(int n) {
        exec(QStringLiteral("INSERT INTO ORBEX_MAT.SOLICITACAO_COMPRA (ANO_SOLICITACAO, NUMERO_SOLICITACAO,"
                            " CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, QUANTIDADE, DATA, APROVADO)"
                            " VALUES (2026, %1, 1, 10, 100, 1, %2, 'P')")
                 .arg(n)
                 .arg(suite::dayNumberFromDate(hoje()), 0, 'f', 0));
    }
    // An attachment row stored directly (names a page would never make).
    void anexoDireto(int id, const QString& nome, const QByteArray& conteudo) {
        // Binding passes the name and the bytes as they are, with no quoting in the SQL. The row
        // goes to the request in numero, and an open page shows it only once it is reopened.
        db::Query q;
        q.setSql({QStringLiteral("INSERT INTO ORBEX_MAT.SOLICITACAO_COMPRA_ANEXOS (ID_SOLICITACAO_COMPRA_ANEXOS,"
                                 " ANO_SOLICITACAO, NUMERO_SOLICITACAO, NOME_ARQUIVO, ANEXO, ENVIAR_FORNECEDOR)"
                                 " VALUES (:id, 2026, :numero, :nome, :anexo, 1)")});
        q.paramByName(QStringLiteral("id")).setValue(id);
        q.paramByName(QStringLiteral("numero")).setValue(numero);
        q.paramByName(QStringLiteral("nome")).setValue(nome);
        q.paramByName(QStringLiteral("anexo")).setValue(conteudo);
        q.execSql();
    }
    QString arquivo(const QString& nome, const QByteArray& conteudo) {
        const QString caminho = QDir(arquivos.path()).filePath(nome);
        escreve(caminho, conteudo);
        return caminho;
    }
    // Counts the rows of all requests unless a condition narrows it; the default 1 = 1 just keeps
    // the WHERE valid.
    static int contaAnexos(const QString& condicao = QStringLiteral("1 = 1")) {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.SOLICITACAO_COMPRA_ANEXOS WHERE ") + condicao).toInt();
    }
    db::Query& q() { return *pagina->Q_Anexos; }

    QTemporaryDir tmp, arquivos;
    QByteArray tmpAnterior;
    QString pasta;
    QString escolhido;
    QStringList eventos, abertos;
    int numero = 6001;
    std::unique_ptr<AnexosSolicitacaoCompra> pagina;
};

TEST_F(AnexosTest, AdicionarGravaASolicitacaoAntesEGuardaOArquivoInteiro) {
    // A new request: its save gives it its final number.
    numero = 0;
    // The row 6002 exists only after this save. The page has to ask for the key afterwards: read
    // earlier it would still be 0, and no row would be found under 6002 below.
    pagina->salvaSolicitacao = [this] {
        eventos << QStringLiteral("grava");
        numero = 6002;
        solicitacao(numero);
    };
    // The length is given because of the embedded zero: the literal holds 4 + 3 = 7 bytes, and
    // without it the array would end after %PDF.
    escolhido = arquivo(QStringLiteral("orçamento.pdf"), QByteArray("%PDF\0\x01\x02", 7));
    pagina->B_AdicionaAnexo->click();

    EXPECT_EQ(eventos, (QStringList{QStringLiteral("grava"), QStringLiteral("diálogo")}));
    ASSERT_EQ(contaAnexos(QStringLiteral("NUMERO_SOLICITACAO = 6002")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT NOME_ARQUIVO FROM ORBEX_MAT.SOLICITACAO_COMPRA_ANEXOS")).toString(),
              QStringLiteral("orçamento.pdf"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ANEXO FROM ORBEX_MAT.SOLICITACAO_COMPRA_ANEXOS")).toByteArray(),
              QByteArray("%PDF\0\x01\x02", 7));
    // One text holds the other columns as adding leaves them: ENVIAR_FORNECEDOR 1, user ANA, the
    // date at 00:00, and - for a null description.
    EXPECT_EQ(valor(QStringLiteral("SELECT ENVIAR_FORNECEDOR || '/' || USUARIO || '/' || TO_CHAR(DATA, 'DD/MM/YYYY HH24:MI')"
                                   "  || '/' || NVL(OBSERVACAO, '-') FROM ORBEX_MAT.SOLICITACAO_COMPRA_ANEXOS"))
                  .toString(),
              QStringLiteral("1/ANA/10/12/2026 00:00/-"));
    // Reopened on the new row, in edit for its description.
    EXPECT_EQ(q().recordCount(), 1);
    EXPECT_EQ(q().state(), db::DataSetState::Edit);
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(AnexosTest, RecusaNaGravacaoDaSolicitacaoEncerraAntesDoDialogo) {
    pagina->salvaSolicitacao = [] {
        throw ui::Refusal(ui::MsgKind::Warning, QStringLiteral("Aviso"), QStringLiteral("Informe a quantidade!"));
    };
    escolhido = arquivo(QStringLiteral("a.txt"), "a");
    pagina->B_AdicionaAnexo->click();
    EXPECT_TRUE(eventos.isEmpty());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Informe a quantidade!")});
    EXPECT_EQ(contaAnexos(), 0);
}

TEST_F(AnexosTest, SemArquivoValidoNadaEAdicionadoMasAListaEReaberta) {
    // No choice, only blanks, a path that does not exist and a folder: none of them is a file to
    // store.
    for (const QString& escolha : {QString(), QStringLiteral("   "), QDir(arquivos.path()).filePath("nao-existe.txt"),
                                   arquivos.path()}) {
        SCOPED_TRACE(escolha.toStdString());
        // Stored behind the page's back: only a reopening shows it.
        const int antes = contaAnexos();
        // Rows accumulate over the four cases, so antes runs from 0 to 3 and keeps the ids 100 to
        // 103 distinct.
        anexoDireto(100 + antes, QStringLiteral("direto%1.txt").arg(antes), "x");
        escolhido = escolha;
        pagina->B_AdicionaAnexo->click();
        EXPECT_EQ(contaAnexos(), antes + 1);
        EXPECT_EQ(q().recordCount(), antes + 1);
    }
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(AnexosTest, OMesmoArquivoDuasVezesDaDuasLinhas) {
    escolhido = arquivo(QStringLiteral("foto.jpg"), "jpeg");
    pagina->B_AdicionaAnexo->click();
    pagina->B_AdicionaAnexo->click();
    EXPECT_EQ(contaAnexos(QStringLiteral("NOME_ARQUIVO = 'foto.jpg'")), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT ID_SOLICITACAO_COMPRA_ANEXOS) FROM ORBEX_MAT.SOLICITACAO_COMPRA_ANEXOS")).toInt(), 2);
    EXPECT_EQ(q().recordCount(), 2);
}

TEST_F(AnexosTest, ArquivoDe20MBVoltaByteAByte) {
    QByteArray grande(20 * 1024 * 1024, Qt::Uninitialized);
    // The fixed seed gives the same bytes in each run. The fill goes by 32-bit words: 20 * 1024 *
    // 1024 = 20971520 bytes are 5242880 words with no remainder.
    QRandomGenerator gerador(15);
    gerador.fillRange(reinterpret_cast<quint32*>(grande.data()), grande.size() / 4);
    escolhido = arquivo(QStringLiteral("planta.dwg"), grande);
    pagina->B_AdicionaAnexo->click();
    ASSERT_EQ(q().recordCount(), 1);
    pagina->B_VisualizaAnexo->click();
    ASSERT_EQ(abertos, QStringList{QDir(pasta).filePath(QStringLiteral("planta.dwg"))});
    // Compared outside EXPECT_EQ so that a failure does not print both arrays.
    EXPECT_TRUE(le(abertos.first()) == grande);
}

TEST_F(AnexosTest, VisualizaPeloUltimoComponenteDoNomeDentroDaPastaPrivada) {
    anexoDireto(1, QStringLiteral("../../x"), "primeiro");
    anexoDireto(2, QStringLiteral("C:\\Temp\\x"), "segundo");
    pagina->abre(2026, numero);
    ASSERT_EQ(q().recordCount(), 2);
    pagina->B_VisualizaAnexo->click();
    q().next();
    pagina->B_VisualizaAnexo->click();
    const QString x = QDir(pasta).filePath(QStringLiteral("x"));
    // Both open the same file, which holds the one viewed last.
    EXPECT_EQ(abertos, (QStringList{x, x}));
    EXPECT_EQ(le(x), QByteArray("segundo"));
    // Where the first name would lead if joined as it stands: from the private folder, ../../x
    // climbs past the temporary one to its parent.
    EXPECT_FALSE(QFileInfo::exists(QDir(tmp.path()).filePath(QStringLiteral("../x"))));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pasta).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(AnexosTest, NomeSemArquivoERecusadoSemAbrirNada) {
    anexoDireto(1, QStringLiteral("pasta/.."), "x");
    pagina->abre(2026, numero);
    pagina->B_VisualizaAnexo->click();
    EXPECT_TRUE(abertos.isEmpty());
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("não é válido")));
}

// Whatever TMPDIR says, the file goes under a full path, never under the
// folder the program was started from: a missing temporary folder is made
// (its owner's only), one that is relative, a file or cannot be made is
// refused with a message in the user's language.
TEST_F(AnexosTest, PastaTemporariaAusenteECriadaERelativaOuImpossivelERecusada) {
    anexoDireto(1, QStringLiteral("x.txt"), "conteúdo");
    pagina->abre(2026, numero);
    QTemporaryDir inicio;  // where the program was started
    // Languages count from 1 in this list: case values 1, 2 and 3 expect Portuguese, Spanish and
    // English texts.
    ui::LanguageDispatcher idiomas({QStringLiteral("Português"), QStringLiteral("Español"), QStringLiteral("English")});
    // The folder and the language are put back however the test ends.
    struct Restaura {
        QString pasta = QDir::currentPath();
        ui::LanguageDispatcher* idiomas = ui::LanguageDispatcher::main();
        // Runs before idiomas and inicio are destroyed, being declared after them: the main
        // dispatcher no longer points to the local one, and the current folder is no longer the
        // one about to be removed.
        ~Restaura() {
            QDir::setCurrent(pasta);
            ui::LanguageDispatcher::setMain(idiomas);
        }
    } restaura;
    ASSERT_TRUE(QDir::setCurrent(inicio.path()));
    ui::LanguageDispatcher::setMain(&idiomas);
    const QString umArquivo = QDir(tmp.path()).filePath(QStringLiteral("um-arquivo"));
    escreve(umArquivo, "x");
    const QString falta = QDir(tmp.path()).filePath(QStringLiteral("falta/sub"));
    // falta/sub lacks two levels and both must be made. relativa and ./ do not start at the root.
    // um-arquivo exists but is a file, so nothing can be made below it either.
    const struct {
        QString tmpdir;
        int idioma;
        QString abre;  // empty: refused with `diz`
        const char* diz;
    } casos[] = {
        {falta, 1, QDir(falta).filePath(QStringLiteral("orbex-anexos-%1/x.txt").arg(::getuid())), nullptr},
        {QStringLiteral("relativa"), 1, {}, "não é um caminho completo"},
        {QStringLiteral("relativa"), 3, {}, "is not a full path"},
        {QStringLiteral("./"), 2, {}, "no es una ruta completa"},
        {umArquivo, 1, {}, "Não há pasta temporária"},
        {umArquivo + QStringLiteral("/sub"), 3, {}, "There is no temporary folder"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tmpdir.toStdString());
        // Changed while the page is open, so it must be read at each viewing; TearDown puts back
        // the value from before SetUp.
        qputenv("TMPDIR", QFile::encodeName(c.tmpdir));
        idiomas.setActiveLanguage(c.idioma);
        abertos.clear();
        messages.clear();
        pagina->B_VisualizaAnexo->click();
        if (c.abre.isEmpty()) {
            EXPECT_TRUE(abertos.isEmpty());
            ASSERT_EQ(messages.messages().size(), 1);
            EXPECT_TRUE(messages.texts().first().contains(QString::fromUtf8(c.diz))) << messages.texts().first().toStdString();
        } else {
            EXPECT_EQ(abertos, QStringList{c.abre});
            EXPECT_EQ(le(c.abre), QByteArray("conteúdo"));
            EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
        }
        // Holds for the accepted case too: a relative TMPDIR must leave nothing, not even a hidden
        // entry, in the current folder.
        EXPECT_TRUE(QDir(inicio.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
    // The folders made for a missing TMPDIR are closed to others.
    for (const QString& p : {falta, QFileInfo(falta).path()}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(p).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << p.toStdString();
    }
}

TEST_F(AnexosTest, DescricaoDigitadaEMarcaChegamATabelaLogo) {
    escolhido = arquivo(QStringLiteral("nota.txt"), "n");
    pagina->B_AdicionaAnexo->click();
    ui::DBGrid* grade = pagina->cxGrid5;
    const int descricao = grade->columnOfField(QStringLiteral("OBSERVACAO"));
    const int envia = grade->columnOfField(QStringLiteral("ENVIAR_FORNECEDOR"));
    pagina->activateWindow();
    // The keys go to the focus widget, and there is one only while a window of the program is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(pagina.get()));
    grade->setFocus();
    grade->setCurrentIndex(grade->model()->index(0, descricao));
    digita(QStringLiteral("Cotação"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();  // the cell's editor ends after the key
    // Enter ended the cell and went on to the next one.
    EXPECT_EQ(grade->currentIndex().column(), descricao + 1);
    QTest::keyClick(grade, Qt::Key_Tab);
    EXPECT_EQ(grade->currentIndex().column(), descricao + 2);
    // Posts the row that adding left in edit; the value is then read by a query of its own, not
    // from the page's dataset.
    pagina->postaEdicao();
    EXPECT_EQ(valor(QStringLiteral("SELECT OBSERVACAO FROM ORBEX_MAT.SOLICITACAO_COMPRA_ANEXOS")).toString(),
              QStringLiteral("Cotação"));

    // Adding stored 1, so one toggle gives 0. No postaEdicao() follows: the mark has to reach the
    // table by itself and leave no update pending.
    grade->toggleCheck(0, envia);
    EXPECT_EQ(valor(QStringLiteral("SELECT ENVIAR_FORNECEDOR FROM ORBEX_MAT.SOLICITACAO_COMPRA_ANEXOS")).toInt(), 0);
    EXPECT_FALSE(q().updatesPending());
    // Read-only columns take no text.
    EXPECT_FALSE(grade->model()->flags(grade->model()->index(0, grade->columnOfField(QStringLiteral("NOME_ARQUIVO")))) &
                 Qt::ItemIsEditable);
}

TEST_F(AnexosTest, ExcluirPerguntaERemoveNoSim) {
    anexoDireto(1, QStringLiteral("a.txt"), "a");
    anexoDireto(2, QStringLiteral("b.txt"), "b");
    pagina->abre(2026, numero);
    // The answer is set before the click, because the question is asked and answered within it.
    messages.answer(ui::MsgButton::No);
    pagina->B_ExcluiAnexo->click();
    EXPECT_EQ(contaAnexos(), 2);
    messages.answer(ui::MsgButton::Yes);
    pagina->B_ExcluiAnexo->click();
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("Deseja excluir o arquivo?"),
                                             QStringLiteral("Deseja excluir o arquivo?")}));
    EXPECT_EQ(messages.messages().last().kind, ui::MsgKind::Confirmation);
    EXPECT_EQ(contaAnexos(), 1);
    EXPECT_EQ(q().recordCount(), 1);
    // Nothing to delete in an empty list: no question.
    messages.answer(ui::MsgButton::Yes);
    // The first click removes the last row; the second finds the list empty. Two questions before
    // and one here make the 3 messages counted below, so the second click asked nothing.
    pagina->B_ExcluiAnexo->click();
    pagina->B_ExcluiAnexo->click();
    EXPECT_EQ(contaAnexos(), 0);
    EXPECT_EQ(messages.messages().size(), 3);
}

// ---- the private folder and the file name, without the page

TEST(VisualizaAnexo, NomeDoArquivoEOUltimoComponente) {
    const struct {
        const char* armazenado;
        const char* esperado;  // null: refused
    } casos[] = {
        {"relatorio.pdf", "relatorio.pdf"}, {"../../x", "x"},       {"C:\\Dados\\planilha.xlsx", "planilha.xlsx"},
        {"a/b\\c.txt", "c.txt"},            {".oculto", ".oculto"}, {"..x", "..x"},
        {"", nullptr},                      {".", nullptr},         {"..", nullptr},
        {"pasta/", nullptr},                {"a\\..", nullptr},     {"/", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.armazenado);
        if (c.esperado) {
            EXPECT_EQ(anexos::nomeDoArquivo(QString::fromUtf8(c.armazenado)), QString::fromUtf8(c.esperado));
        } else {
            EXPECT_THROW(anexos::nomeDoArquivo(QString::fromUtf8(c.armazenado)), ui::Refusal);
        }
    }
}

TEST(VisualizaAnexo, PastaPrivadaECriadaFechadaERecusadaSeAberta) {
    QTemporaryDir base;
    const QString pasta = anexos::pastaPrivada(base.path());
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(pasta).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(anexos::pastaPrivada(base.path()), pasta);  // found again as it is

    const QByteArray p = QFile::encodeName(pasta);
    // Each prepara fills the place of the private folder beforehand. chmod follows mkdir because
    // the umask may take bits from the mode given to mkdir. The link leads to the user's own
    // folder and is refused all the same, for being a link.
    const struct {
        const char* nome;
        std::function<void()> prepara;
    } casos[] = {
        {"aberta ao grupo", [&] { ::mkdir(p.constData(), 0700); ::chmod(p.constData(), 0750); }},
        {"aberta a todos", [&] { ::mkdir(p.constData(), 0700); ::chmod(p.constData(), 0777); }},
        {"um arquivo", [&] { escreve(pasta, "x"); }},
        {"um link para uma pasta do usuário",
         [&] { ASSERT_EQ(::symlink(QFile::encodeName(base.path()).constData(), p.constData()), 0); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Whatever the last case left there (a link or a file is unlinked,
        // never followed).
        if (::unlink(p.constData()) != 0) QDir(pasta).removeRecursively();
        c.prepara();
        EXPECT_THROW(anexos::pastaPrivada(base.path()), ui::Refusal);
    }
}

TEST(VisualizaAnexo, GravarSubstituiUmLinkPlantadoSemSegui_lo) {
    QTemporaryDir base, fora;
    const QString pasta = anexos::pastaPrivada(base.path());
    const QString alvo = QDir(fora.path()).filePath(QStringLiteral("alvo.txt"));
    escreve(alvo, "intacto");
    const QString nome = QDir(pasta).filePath(QStringLiteral("x"));
    // The name to be written is already a link to a file in another folder. Writing through it
    // would change alvo, which is why alvo is read back below.
    ASSERT_EQ(::symlink(QFile::encodeName(alvo).constData(), QFile::encodeName(nome).constData()), 0);

    EXPECT_EQ(anexos::gravaArquivo(pasta, QStringLiteral("x"), "novo"), nome);
    EXPECT_EQ(le(alvo), QByteArray("intacto"));
    EXPECT_FALSE(QFileInfo(nome).isSymLink());
    EXPECT_EQ(le(nome), QByteArray("novo"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("x")});
}

}  // namespace
