/*
 * Lets the user build a WHERE criterion and a sort order for a list query, and turns them into one
 * tested SELECT. Filtro loads the fields and parameters of the table and runs the dialog; the
 * operator buttons append fragments to MemoWhere, while the second page moves names between
 * ListFieldOrder and ListFieldOrderSelect. OK leads to confirma, which tries the statement on
 * Query1 and stores it in ResultCommand only if the database accepts it. SQL_MAINTABLE, and
 * CONDICAO_EXTRA if used, must be set before that, and MTable must outlive the dialog's use of it.
 */
#include "framework/C_FiltroGlobal.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>
#include <stdexcept>

#include "framework/C_PesquisaBase.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlTree.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/SpeedButton.h"

namespace {

const QString kMarcaOrderBy = QStringLiteral("/* Clausula ORDER BY */");
// The leading blank matters: it makes juntaPorVirgulas quote a descending entry, and ajustaDesc
// searches for exactly that quoted ending.
const QString kDesc = QStringLiteral(" desc");

QLabel* rotulo(QWidget* parent, const char* name, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QListWidget* lista(QWidget* parent, const char* name) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Puts `texto` among the items of a sorted list, letter case ignored.
void insereOrdenado(QListWidget* l, const QString& texto) {
    // The scan relies on the list being sorted already, which holds as long as items enter it
    // through this function. With A, C and D present, "b" lands at index 1; an equal name goes
    // after the existing one.
    int i = 0;
    while (i < l->count() && QString::compare(l->item(i)->text(), texto, Qt::CaseInsensitive) <= 0) ++i;
    l->insertItem(i, texto);
}

// The entry as a field name: without a trailing " desc".
QString semDesc(const QString& entrada) {
    return entrada.endsWith(kDesc, Qt::CaseInsensitive) ? entrada.left(entrada.size() - kDesc.size()) : entrada;
}

// Comma-separated text of a list: an entry that holds a blank, a control
// character, a comma or a double quote goes between double quotes, inner
// double quotes doubled.
QString juntaPorVirgulas(const QStringList& itens) {
    QStringList out;
    for (const QString& item : itens) {
        // An empty entry is quoted as well, so that separaPorVirgulas can give it back. CODIGO
        // stays as it is, while CODIGO desc holds a blank and becomes "CODIGO desc" in quotes.
        bool cita = item.isEmpty();
        for (QChar c : item) cita = cita || c <= QLatin1Char(' ') || c == u'"' || c == u',';
        out << (cita ? IdentificadorSql(item) : item);
    }
    return out.join(u',');
}

// The entries of comma-separated text: quoted entries as written (doubled
// double quotes read as one), other entries end at a comma or a blank.
QStringList separaPorVirgulas(const QString& texto) {
    QStringList out;
    const qsizetype n = texto.size();
    qsizetype i = 0;
    auto pulaBrancos = [&] {
        while (i < n && texto[i] <= QLatin1Char(' ')) ++i;
    };
    // Each round starts on a character that is not blank and takes one entry plus the comma after
    // it, if there is one. The text "CODIGO desc",NOME gives CODIGO desc and NOME, and A,,B gives
    // an empty entry between A and B.
    pulaBrancos();
    while (i < n) {
        QString item;
        if (texto[i] == u'"') {
            for (++i; i < n; ++i) {
                if (texto[i] == u'"') {
                    // Two double quotes in a row stand for one inside the entry, and a single one
                    // closes it. A quote that is never closed takes the rest of the text.
                    if (i + 1 < n && texto[i + 1] == u'"') {
                        item += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += texto[i];
            }
        } else {
            while (i < n && texto[i] > QLatin1Char(' ') && texto[i] != u',') item += texto[i++];
        }
        out << item;
        pulaBrancos();
        if (i < n && texto[i] == u',') {
            // A comma at the very end announces one more entry, which is empty; the loop would
            // stop without recording it.
            if (i + 1 == n) out << QString();
            ++i;
            pulaBrancos();
        }
    }
    return out;
}

// The sort list for "order by": a quoted entry ending in desc ("CODIGO
// desc") becomes the quoted name followed by desc ("CODIGO" desc).
QString ajustaDesc(QString lista) {
    // For "CODIGO desc" in quotes the match is at 7: the part before it, a closing quote and a
    // blank, the four letters of desc, then whatever follows the old closing quote. Each pass
    // removes one match, so the loop ends. Without this step the database would look for a column
    // literally named CODIGO desc.
    for (qsizetype i; (i = lista.toLower().indexOf(QStringLiteral(" desc\""))) >= 0;)
        lista = lista.left(i) + QStringLiteral("\" ") + lista.mid(i + 1, 4) + lista.mid(i + 6);
    return lista;
}

}  // namespace

TF_FiltroGlobal::TF_FiltroGlobal(QWidget* parent) : TFilter(parent) {
    setObjectName(QStringLiteral("F_FiltroGlobal"));
    setWindowTitle(QStringLiteral("Filtro"));
    resize(560, 420);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Critério de Seleção"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Classificação"));
    clientLayout()->addWidget(PageControl1, 1);
    // Both methods parent their widgets to TabSheet1 and TabSheet2, so the pages have to exist by
    // now.
    montaCriterio();
    montaClassificacao();

    // confirma makes its trial on this separate query, so a refused criterion does not disturb the
    // rows open in the list.
    Query1 = new db::Query(this);
    Query1->setObjectName(QStringLiteral("Query1"));
    Query1->setDatabaseName(QStringLiteral("Data_Base"));
    Query1->setExecMode(db::ExecMode::ReadOnly);
    criaTraducoes();
}

void TF_FiltroGlobal::montaCriterio() {
    Label1 = rotulo(TabSheet1, "Label1", QStringLiteral("Campos disponíveis"));
    ListFieldWhere = lista(TabSheet1, "ListFieldWhere");
    GroupBox1 = new QGroupBox(QStringLiteral("Operadores"), TabSheet1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Label2 = rotulo(TabSheet1, "Label2", QStringLiteral("Critério"));
    MemoWhere = new QPlainTextEdit(TabSheet1);
    MemoWhere->setObjectName(QStringLiteral("MemoWhere"));
    SpeedButton1 = new ui::SpeedButton(QStringLiteral("&Limpar"), TabSheet1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2 = new ui::SpeedButton(QStringLiteral("&Restaurar"), TabSheet1);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    ui::bind(SpeedButton1, &QAbstractButton::clicked, this, [this] { MemoWhere->clear(); });
    // StrWhere is the text MemoWhere held when Filtro was last called, so this undoes the edits
    // made since the dialog was opened.
    ui::bind(SpeedButton2, &QAbstractButton::clicked, this, [this] { MemoWhere->setPlainText(StrWhere); });

    // Each button appends to the criterion: a comparison with a value asked
    // under its prompt, a pattern match, a range, or a fixed text.
    struct Operador {
        const char* name;
        const char* caption;
        const char* hint;
        std::function<void()> acao;
    };
    // The returned lambda keeps the pointers, not copies of the text, and runs long after this
    // method has returned: titulo and op must be string literals. The same holds for the t of
    // texto below.
    const auto compara = [this](const char* titulo, const char* op) {
        return [this, titulo, op] { acrescenta(Expressao(QString::fromUtf8(titulo), QString::fromLatin1(op))); };
    };
    const auto padrao = [this](int opcao) { return [this, opcao] { acrescenta(ExpressaoLike(opcao)); }; };
    // The blanks inside the fixed texts keep AND, OR and the parentheses apart from the fragments
    // around them.
    const auto texto = [this](const char* t) { return [this, t] { acrescenta(QString::fromLatin1(t)); }; };
    const Operador operadores[] = {
        {"SpeedButton3", "=", "Igual", compara("Valor igual a", "=")},
        {"SpeedButton6", "<>", "Diferente", compara("Diferente de", "<>")},
        {"SpeedButton14", "<", "Menor", compara("Menor que", "<")},
        {"SpeedButton13", "<=", "Menor ou Igual", compara("Menor ou igual a", "<=")},
        {"SpeedButton16", ">", "Maior", compara("Maior que", ">")},
        {"SpeedButton15", ">=", "Maior ou Igual", compara("Maior ou igual a", ">=")},
        {"SpeedButton7", "Iniciado por", "", padrao(1)},
        {"SpeedButton11", "Contendo", "", padrao(2)},
        {"SpeedButton10", "Finalizado por", "", padrao(3)},
        {"SpeedButton12", "Período", "", [this] { SpeedButton12Click(); }},
        {"SpeedButton9", "E", "", texto(" AND ")},
        {"SpeedButton8", "OU", "", texto(" OR ")},
        {"SpeedButton4", "(", "Abre Parênteses", texto(" ( ")},
        {"SpeedButton5", ")", "Fecha Parênteses", texto(" ) ")},
    };
    auto* grade = new QGridLayout(GroupBox1);
    int k = 0;
    for (const Operador& o : operadores) {
        auto* b = new ui::SpeedButton(QString::fromUtf8(o.caption), GroupBox1);
        b->setObjectName(QString::fromLatin1(o.name));
        b->setHint(QString::fromUtf8(o.hint));
        // At least as wide as the widest caption in any language.
        b->setMinimumSize(96, 24);
        ui::bind(b, &QAbstractButton::clicked, this, o.acao);
        // Two buttons to a row in table order: the sixth entry (k = 5) goes to row 2, column 1.
        // Moving an entry in the table moves its button.
        grade->addWidget(b, k / 2, k % 2);
        ++k;
    }

    auto* campos = new QVBoxLayout;
    campos->addWidget(Label1);
    campos->addWidget(ListFieldWhere, 1);
    auto* alto = new QHBoxLayout;
    alto->addLayout(campos, 1);
    alto->addWidget(GroupBox1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(SpeedButton1);
    botoes->addWidget(SpeedButton2);
    auto* pagina = new QVBoxLayout(TabSheet1);
    pagina->addLayout(alto, 3);
    pagina->addWidget(Label2);
    pagina->addWidget(MemoWhere, 2);
    pagina->addLayout(botoes);
}

void TF_FiltroGlobal::montaClassificacao() {
    Label3 = rotulo(TabSheet2, "Label3", QStringLiteral("Campos disponíveis"));
    ListFieldOrder = lista(TabSheet2, "ListFieldOrder");
    Label4 = rotulo(TabSheet2, "Label4", QStringLiteral("Classificar por"));
    ListFieldOrderSelect = lista(TabSheet2, "ListFieldOrderSelect");
    B_adiciona = new QPushButton(QStringLiteral("&Adiciona >>"), TabSheet2);
    B_adiciona->setObjectName(QStringLiteral("B_adiciona"));
    B_Remove = new QPushButton(QStringLiteral("<< Re&move"), TabSheet2);
    B_Remove->setObjectName(QStringLiteral("B_Remove"));
    ckDesc = new QCheckBox(QStringLiteral("Decrescente"), TabSheet2);
    ckDesc->setObjectName(QStringLiteral("ckDesc"));
    // In a QDialog a push button is auto-default unless told otherwise and could then take the
    // Enter key.
    for (QPushButton* b : {B_adiciona, B_Remove}) b->setAutoDefault(false);
    ui::bind(B_adiciona, &QPushButton::clicked, this, [this] { B_adicionaClick(); });
    // Double-clicking an item does the same as its button, here and in the list of chosen fields.
    ui::bind(ListFieldOrder, &QListWidget::itemDoubleClicked, this, [this] { B_adicionaClick(); });
    ui::bind(B_Remove, &QPushButton::clicked, this, [this] { B_RemoveClick(); });
    ui::bind(ListFieldOrderSelect, &QListWidget::itemDoubleClicked, this, [this] { B_RemoveClick(); });

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(Label3);
    esquerda->addWidget(ListFieldOrder, 1);
    auto* meio = new QVBoxLayout;
    meio->addStretch(1);
    meio->addWidget(B_adiciona);
    meio->addWidget(B_Remove);
    meio->addWidget(ckDesc);
    meio->addStretch(1);
    auto* direita = new QVBoxLayout;
    direita->addWidget(Label4);
    direita->addWidget(ListFieldOrderSelect, 1);
    auto* pagina = new QHBoxLayout(TabSheet2);
    pagina->addLayout(esquerda, 1);
    pagina->addLayout(meio);
    pagina->addLayout(direita, 1);
}

// The field lists are wide enough for their longest name (a descending
// entry included), and the dialog grows to hold them, up to the screen.
void TF_FiltroGlobal::alargaListas(const QStringList& campos) {
    // The width is the longest name with " desc" added, plus scroll bar, both frame edges and a
    // small margin, capped at a third of the available screen width: on a screen 1920 wide, no
    // list asks for more than 640.
    int largura = 0;
    for (const QString& c : campos)
        largura = std::max(largura, ListFieldOrder->fontMetrics().horizontalAdvance(c + kDesc));
    largura += ListFieldOrder->verticalScrollBar()->sizeHint().width() + 2 * ListFieldOrder->frameWidth() + 8;
    if (const QScreen* tela = screen()) largura = std::min(largura, tela->availableGeometry().width() / 3);
    for (QListWidget* l : {ListFieldWhere, ListFieldOrder, ListFieldOrderSelect}) l->setMinimumWidth(largura);
    // Only a dialog not yet on screen is resized, and it never shrinks: 560 x 420 with a hint of
    // 700 x 400 becomes 700 x 420.
    if (!isVisible()) resize(size().expandedTo(sizeHint()));
}

QString TF_FiltroGlobal::Filtro(db::Query& table, bool Oculto) {
    // The pointer is kept after the return, and confirma and valorDoCampo use it, so the query
    // must still exist whenever they run.
    MTable = &table;
    // Captured now because the trial statement contains the list's own SQL and may need the same
    // parameter values.
    ParametersValues = ParametrosDaConsulta(table);
    ParametersCount = static_cast<int>(ParametersValues.size());

    const QStringList campos = CamposDeDados(table);
    ListFieldWhere->clear();
    ListFieldOrder->clear();
    // The chosen sort entries survive from one call to the next. Their names, without desc, are
    // left out of ListFieldOrder so that no field is offered for sorting twice.
    QStringList escolhidos;
    for (int i = 0; i < ListFieldOrderSelect->count(); ++i)
        escolhidos << semDesc(ListFieldOrderSelect->item(i)->text());
    for (const QString& c : campos) {
        insereOrdenado(ListFieldWhere, c);
        if (!escolhidos.contains(c, Qt::CaseInsensitive)) insereOrdenado(ListFieldOrder, c);
    }
    StrWhere = MemoWhere->toPlainText();
    alargaListas(campos);

    if (Oculto) {
        // The hidden run makes the same check as the OK button. On failure confirma has already
        // shown the message, and the abort keeps the caller from receiving an untested statement.
        if (!confirma()) throw db::Abort();
        return ResultCommand;
    }
    if (ui::ModalRunner::exec(this) == ui::mrOk) return ResultCommand;
    // After a cancel the caller gets the statement the table already has, so the result is usable
    // either way.
    return table.sqlText();
}

void TF_FiltroGlobal::B_OKClick() {
    // When the trial fails the dialog stays open with the text intact, so the user can correct it.
    if (confirma()) TFilter::B_OKClick();
}

bool TF_FiltroGlobal::confirma() {
    const QString m = MemoWhere->toPlainText().trimmed();
    const QString x = CONDICAO_EXTRA.trimmed();
    QString condicao;
    // The parentheses keep an OR in one part from swallowing the other: "A = 1 OR B = 2" with the
    // extra "C = 3" gives "(A = 1 OR B = 2) AND (C = 3)". Without them, rows with A = 1 would
    // escape the extra condition.
    if (!m.isEmpty() && !x.isEmpty()) condicao = u'(' + m + QStringLiteral(") AND (") + x + u')';
    else if (!m.isEmpty()) condicao = u'(' + m + u')';
    else if (!x.isEmpty()) condicao = u'(' + x + u')';

    // Wrapping the list's SQL as a derived table lets the criterion and the sort name its result
    // columns, aliases included, whatever WHERE or joins lie inside.
    const QString base = QStringLiteral("SELECT * FROM ( ") + SQL_MAINTABLE + QStringLiteral(") X");
    QString ordem;
    // The order of the entries in the list is their priority in the sort.
    if (ListFieldOrderSelect->count() > 0)
        ordem = kMarcaOrderBy + QStringLiteral(" order by ") + ajustaDesc(ListaOrdenacao().trimmed());
    // "1 = 0" makes the trial return no rows while the database still has to resolve the names and
    // syntax. The parentheses around condicao make it apply to the whole criterion, OR included,
    // and the sort is part of the trial, so a bad sort name is caught too.
    const QString teste = base +
                          (condicao.isEmpty() ? QStringLiteral(" where 1 = 0")
                                              : QStringLiteral(" where ") + condicao + QStringLiteral(" and 1 = 0")) +
                          ordem;
    const QString resultado = base + (condicao.isEmpty() ? QString() : QStringLiteral(" where ") + condicao) + ordem;

    // The test runs in read-only mode (Query1 never leaves it): whatever
    // the criterion holds, it can only read.
    Query1->close();
    Query1->setSql({teste});
    try {
        // Inside the try, after the text is set: AtribuiParametros finds its targets by name among
        // the parameters of the statement in Query1.
        AtribuiParametros(*Query1, ParametersValues);
        Query1->open();
        Query1->close();
    } catch (const db::DatabaseError& e) {
        // The engine's own text is technical and in English: the user reads
        // what to check, in the user's language, and the name at fault when
        // the engine gives one.
        Query1->close();
        QString texto = traduz(QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros."));
        const QString causa = causaDoErro(e.message());
        if (!causa.isEmpty()) texto += u'\r' + causa;
        ui::MessageDialogs::error(texto);
        return false;
    }
    // Reached only after an accepted trial; a refused one leaves the previous ResultCommand in
    // place. The list's query is put in read-only mode here, before the caller of Filtro receives
    // the statement.
    ResultCommand = resultado;
    if (MTable) MTable->setExecMode(db::ExecMode::ReadOnly);
    return true;
}

QString TF_FiltroGlobal::Expressao(const QString& titulo, const QString& operador) {
    const std::optional<QString> valor = ui::MessageDialogs::input(traduz(titulo), QString());
    const QString campo = campoSelecionado();
    if (campo.isEmpty()) {
        ui::MessageDialogs::error(traduz(QStringLiteral("Selecione um campo disponível!")));
        return {};
    }
    // An empty result means nothing is to be added, and acrescenta ignores it. Cancelling the
    // prompt and entering only blanks both end here.
    if (!valor || valor->trimmed().isEmpty()) return {};
    // The leading blank separates the fragment from what the memo already holds. On a numeric
    // field, a typed 12,5 is written as 12.5; a value that does not suit the field throws from
    // valorDoCampo, and the criterion stays unchanged.
    return u' ' + IdentificadorSql(campo) + u' ' + operador + u' ' + valorDoCampo(campo, *valor);
}

QString TF_FiltroGlobal::ExpressaoLike(int opcao) {
    const QString campo = campoSelecionado();
    if (campo.isEmpty()) throw std::runtime_error(traduz(QStringLiteral("Nenhum campo foi selecionado !")).toStdString());
    const QString nomes[] = {QStringLiteral("Iniciado por"), QStringLiteral("Contendo"),
                             QStringLiteral("Finalizado por")};
    // opcao counts from 1 and the titles from 0; qBound keeps the index within the three titles.
    const std::optional<QString> valor = ui::MessageDialogs::input(traduz(nomes[qBound(1, opcao, 3) - 1]), QString());
    if (!valor || valor->trimmed().isEmpty()) return {};
    const QString v = valor->trimmed();
    // For the text ab, option 1 gives ab%, option 2 gives %ab% and option 3 gives %ab. The pattern
    // is written as a text literal whatever the field's type, because LIKE compares text.
    const QString padrao = opcao == 1 ? v + u'%' : opcao == 3 ? u'%' + v : u'%' + v + u'%';
    return u' ' + IdentificadorSql(campo) + QStringLiteral(" like ") + LiteralSql(padrao);
}

// What the engine's message says went wrong, in the user's words: an
// unknown name or the place of a syntax error; empty for anything else.
QString TF_FiltroGlobal::causaDoErro(const QString& mensagem) const {
    // Accepts two engine wordings and captures the bare name: both "no such column: PRECO" and an
    // ORA-00904 message with "PRECO" in quotes yield PRECO. The patterns are tried in turn and the
    // first match decides.
    static const QRegularExpression coluna(
        QStringLiteral("(?:no such column:\\s*|ORA-00904:\\s*)\"?([^\"\\s:]+)\"?"));
    static const QRegularExpression sintaxe(QStringLiteral("near \"([^\"]*)\": syntax error"));
    static const QRegularExpression incompleto(QStringLiteral("incomplete input"));
    if (const QRegularExpressionMatch m = coluna.match(mensagem); m.hasMatch())
        return traduz(QStringLiteral("Campo desconhecido: %1")).arg(m.captured(1));
    if (const QRegularExpressionMatch m = sintaxe.match(mensagem); m.hasMatch())
        return traduz(QStringLiteral("Erro de sintaxe perto de: %1")).arg(m.captured(1));
    if (incompleto.match(mensagem).hasMatch()) return traduz(QStringLiteral("O critério está incompleto."));
    // An empty result from here makes confirma show its general message alone.
    return causaDeLimite(mensagem);
}

// The bounds every criterion runs within, in the user's words.
QString TF_FiltroGlobal::causaDeLimite(const QString& mensagem) const {
    // Two numbers occur in this message and only the second, the limit, is captured: "statement is
    // too long: 9000 characters, at most 8000" tells the user 8000.
    static const QRegularExpression longo(QStringLiteral("statement is too long: \\d+ characters, at most (\\d+)"));
    static const QRegularExpression aninhado(QStringLiteral("nested too deeply: more than (\\d+)"));
    static const QRegularExpression tempo(QStringLiteral("time limit of ([\\d.]+) s"));
    if (const QRegularExpressionMatch m = longo.match(mensagem); m.hasMatch())
        return traduz(QStringLiteral("O critério é longo demais: o limite é de %1 caracteres.")).arg(m.captured(1));
    if (const QRegularExpressionMatch m = aninhado.match(mensagem); m.hasMatch())
        return traduz(QStringLiteral("O critério tem parênteses ou CASE aninhados demais: o limite é de %1 níveis."))
            .arg(m.captured(1));
    // These two messages carry no limit to capture, so the figure shown comes from kMaxNesting.
    if (mensagem.contains(QLatin1String("parser stack overflow")) ||
        mensagem.contains(QLatin1String("Expression tree is too large")))
        return traduz(QStringLiteral("O critério tem parênteses ou CASE aninhados demais: o limite é de %1 níveis."))
            .arg(db::sql::kMaxNesting);
    if (const QRegularExpressionMatch m = tempo.match(mensagem); m.hasMatch())
        return traduz(QStringLiteral("A consulta passou do tempo limite de %1 segundos e foi interrompida."))
            .arg(m.captured(1));
    if (mensagem.contains(QLatin1String("of memory and was stopped")))
        return traduz(QStringLiteral("A consulta precisou de memória demais e foi interrompida."));
    if (mensagem.contains(QLatin1String("ORA-01013")))
        return traduz(QStringLiteral("A consulta foi cancelada."));
    // Several wordings share one sentence. "exceeds" is a broad word, so this test comes after the
    // more specific ones; moved up, it could claim messages that belong to them.
    if (mensagem.contains(QLatin1String("ORA-01489")) || mensagem.contains(QLatin1String("is larger than")) ||
        mensagem.contains(QLatin1String("string or blob too big")) || mensagem.contains(QLatin1String("exceeds")))
        return traduz(QStringLiteral("Um valor do critério passa do tamanho permitido."));
    if (mensagem.contains(QLatin1String("not authorized")))
        return traduz(QStringLiteral("O critério usa uma função ou um comando que não é permitido aqui."));
    return {};
}

void TF_FiltroGlobal::SpeedButton12Click() {
    const QString campo = campoSelecionado();
    if (campo.isEmpty()) {
        ui::MessageDialogs::error(traduz(QStringLiteral("Selecione um campo disponível!")));
        return;
    }
    // The lower bound is asked first because BETWEEN matches no row when its first value is the
    // greater one. Cancelling or leaving either prompt blank gives up the whole range.
    const std::optional<QString> inicial = ui::MessageDialogs::input(traduz(QStringLiteral("Valor Inicial")), QString());
    if (!inicial || inicial->trimmed().isEmpty()) return;
    const std::optional<QString> final_ = ui::MessageDialogs::input(traduz(QStringLiteral("Valor Final")), QString());
    if (!final_ || final_->trimmed().isEmpty()) return;
    // Both values are converted before anything is appended, so an invalid second value cannot
    // leave half a range in the criterion. Both ends belong to the range.
    const QString de = valorDoCampo(campo, *inicial);
    const QString ate = valorDoCampo(campo, *final_);
    acrescenta(u' ' + IdentificadorSql(campo) + QStringLiteral(" BETWEEN ") + de + QStringLiteral(" AND ") + ate);
}

void TF_FiltroGlobal::B_adicionaClick() {
    QListWidgetItem* item = ListFieldOrder->currentItem();
    // In a QListWidget the current item need not be selected, so both are checked; otherwise a
    // click on the button could move a field that is not highlighted.
    if (!item || !item->isSelected()) return;
    const QString campo = item->text();
    // takeItem hands the item over to the caller, hence the delete; its text has to be copied
    // first. B_RemoveClick follows the same order.
    delete ListFieldOrder->takeItem(ListFieldOrder->row(item));
    ListFieldOrderSelect->addItem(ckDesc->isChecked() ? campo + kDesc : campo);
}

void TF_FiltroGlobal::B_RemoveClick() {
    QListWidgetItem* item = ListFieldOrderSelect->currentItem();
    if (!item || !item->isSelected()) return;
    // The field goes back under its plain name: CODIGO desc returns as CODIGO, and ckDesc decides
    // the direction again the next time it is added.
    const QString campo = semDesc(item->text());
    delete ListFieldOrderSelect->takeItem(ListFieldOrderSelect->row(item));
    insereOrdenado(ListFieldOrder, campo);
}

QString TF_FiltroGlobal::ListaOrdenacao() const {
    QStringList itens;
    for (int i = 0; i < ListFieldOrderSelect->count(); ++i) itens << ListFieldOrderSelect->item(i)->text();
    // Written so that SetListaOrdenacao can read it back entry by entry. confirma uses the same
    // text, passed through ajustaDesc, as its sort clause.
    return juntaPorVirgulas(itens);
}

void TF_FiltroGlobal::SetListaOrdenacao(const QString& lista) {
    // Replaces the chosen entries but leaves ListFieldOrder alone; the next Filtro call rebuilds
    // that list without them, so this belongs before Filtro.
    ListFieldOrderSelect->clear();
    ListFieldOrderSelect->addItems(separaPorVirgulas(lista));
}

void TF_FiltroGlobal::acrescenta(const QString& texto) {
    if (texto.isEmpty()) return;
    // Fragments go at the end of the text, wherever the cursor stands. Setting the text puts the
    // cursor back at the start, so it is moved to the end for further typing.
    MemoWhere->setPlainText(MemoWhere->toPlainText() + texto);
    MemoWhere->moveCursor(QTextCursor::End);
}

QString TF_FiltroGlobal::campoSelecionado() const {
    QListWidgetItem* item = ListFieldWhere->currentItem();
    // Empty stands for no selection, which the callers test before building a fragment.
    return item && item->isSelected() ? item->text() : QString();
}

QString TF_FiltroGlobal::valorDoCampo(const QString& campo, const QString& valor) const {
    const db::Field* f = MTable ? MTable->findField(campo) : nullptr;
    // A name the table does not know, or a call before Filtro has set MTable, falls back to a text
    // literal. Otherwise the field's type decides, and a value that does not fit it shows one of
    // these translated messages and throws db::Abort.
    return LiteralDoValor(valor, f ? TipoDeValorDoCampo(*f) : TipoDeValor::Texto,
                          traduz(QStringLiteral("Data Inválida!\n\rEstilo válido : DD/MM/AAAA")),
                          traduz(kNumeroInvalido));
}
