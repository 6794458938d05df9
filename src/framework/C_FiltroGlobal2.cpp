/*
 * Lets the user filter a list through rows of conditions, each made of a connector, a field, an
 * operator and up to two values. The rows are records of Q_Criterio, a query that starts empty and
 * keeps its edits in the cache; a fixed set of panels shows them, and one set of live editors sits
 * on the current record. Filtro runs the dialog, turns the records into a WHERE clause, tries the
 * statement on QryTeste and then hands it to the list's query. The current record drives the
 * display: typed text must be committed before it changes, and DS_Criterio's signals then redraw
 * the panels.
 */
#include "framework/C_FiltroGlobal2.h"

#include <QEvent>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QWheelEvent>

#include "framework/C_PesquisaBase.h"
#include "platform/db/DataSource.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"

namespace {

// The markers stay in the list's SQL text, so the next run of Filtro can find and replace the
// clause it wrote before. Filtro writes the WHERE marker itself but only looks for the ORDER BY
// one, which the list's statement must carry ahead of its sort clause.
const QString kMarcaWhere = QStringLiteral("/* Clausula WHERE */");
const QString kMarcaOrderBy = QStringLiteral("/* Clausula ORDER BY */");
// Doubles as the key of its translation, so the text must match the entry in criaTraducoes letter
// for letter.
const QString kErroCriterio = QStringLiteral("Erro no Critério de Seleção!");

// The record panels: 8 visible rows of 29 pixels; per column of a row, its
// position and width on the panel, in the order of kCampos.
constexpr int kPaineis = 8;
constexpr int kAltura = 29;
constexpr int kLargura = 582;
struct Coluna {
    int x;
    int largura;
};
// The order is shared by index with kCampos, with the labels in textos and with the vivos arrays
// below; moving a column means changing all of them. Columns are 4 pixels apart: the first ends at
// 4 + 46 = 50 and the second starts at 54.
constexpr Coluna kColunas[] = {{4, 46}, {54, 186}, {244, 112}, {360, 106}, {470, 106}};
const char* const kCampos[] = {"conector", "campo", "operador", "valor1", "valor2"};

// The operators of a criteria row in SQL.
QString operadorSql(const QString& operador) {
    // Keys are in upper case, so callers trim and upper-case the operator first. An operator that
    // is not listed gives an empty string, which linhaDoCriterio takes as an invalid row.
    static const QHash<QString, QString> sql = {
        {QStringLiteral("ENTRE"), QStringLiteral("BETWEEN")},  {QStringLiteral("INICIADO"), QStringLiteral("LIKE")},
        {QStringLiteral("FINALIZADO"), QStringLiteral("LIKE")}, {QStringLiteral("CONTENDO"), QStringLiteral("LIKE")},
        {QStringLiteral("IGUAL"), QStringLiteral("=")},         {QStringLiteral("MAIOR"), QStringLiteral(">")},
        {QStringLiteral("MAIOR IGUAL"), QStringLiteral(">=")},  {QStringLiteral("MENOR"), QStringLiteral("<")},
        {QStringLiteral("MENOR IGUAL"), QStringLiteral("<=")},  {QStringLiteral("DIFERENTE"), QStringLiteral("<>")},
        {QStringLiteral("NULO"), QStringLiteral("IS NULL")},    {QStringLiteral("DENTRO"), QStringLiteral("IN")},
    };
    return sql.value(operador);
}

}  // namespace

// The order matters: the signal handlers reach the panels, the scroll bar and the editors, so
// these are built before the signals are bound, and the query is opened last.
TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget* parent) : TFilter(parent) {
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    setWindowTitle(QStringLiteral("Filtro"));
    resize(602, 309);

    Q_Criterio = new db::Query(this);
    Q_Criterio->setObjectName(QStringLiteral("Q_Criterio"));
    Q_Criterio->setDatabaseName(QStringLiteral("Data_Base"));
    // Blank literals of 30, 15 and 40 characters give the columns their width, and the false
    // condition gives a result without rows; %3 serves both value columns.
    Q_Criterio->setSql({QStringLiteral("SELECT ' ' conector, '%1' campo, '%2' operador, '%3' valor1, '%3' valor2")
                            .arg(QString(30, u' '), QString(15, u' '), QString(40, u' ')),
                        QStringLiteral("  FROM DUAL WHERE 1 = 0")});
    for (const char* c : kCampos) Q_Criterio->addField(QString::fromLatin1(c), db::FieldType::String);
    Upd_Criterio = new db::UpdateSql(this);
    Upd_Criterio->setObjectName(QStringLiteral("Upd_Criterio"));
    // No table stands behind the criteria, so the three update statements hold nothing but a
    // comment. They are there to make the records editable, while cached updates keep the changes
    // in memory.
    Upd_Criterio->setModifySql({QStringLiteral("/* inserido para permitir alterar */")});
    Upd_Criterio->setInsertSql({QStringLiteral("/* inserido para permitir inserir */")});
    Upd_Criterio->setDeleteSql({QStringLiteral("/* inserido para permitir excluir */")});
    Q_Criterio->setCachedUpdates(true);
    Q_Criterio->setUpdateObject(Upd_Criterio);
    // A new row starts as "E <first field> IGUAL", so just the value is left to type. The field is
    // filled in only when still null and when Filtro found a default.
    Q_Criterio->onNewRecord = [this](db::Query& q) {
        q.fieldByName(QStringLiteral("conector")).setAsString(QStringLiteral("E"));
        q.fieldByName(QStringLiteral("operador")).setAsString(QStringLiteral("IGUAL"));
        db::Field& campo = q.fieldByName(QStringLiteral("campo"));
        if (campo.isNull() && !CampoDefault.isEmpty()) campo.setAsString(CampoDefault);
    };
    Q_Criterio->addField(QStringLiteral("operador")).onChange = [this](db::Field&) { operadorMudou(); };
    DS_Criterio = new db::DataSource(this);
    DS_Criterio->setObjectName(QStringLiteral("DS_Criterio"));
    DS_Criterio->setDataSet(Q_Criterio);

    QryTeste = new db::Query(this);
    QryTeste->setObjectName(QStringLiteral("QryTeste"));
    QryTeste->setDatabaseName(QStringLiteral("Data_Base"));
    // The tested statement carries values typed by the user, so it is opened in read-only mode.
    QryTeste->setExecMode(db::ExecMode::ReadOnly);

    montaCabecalho();
    montaGrade();
    criaTraducoes();
    // Moving to another record can also change the operator in view, so the value editors are
    // adjusted along with the panels.
    for (auto signal : {&db::DataSource::dataSetChanged, &db::DataSource::scrolled})
        ui::bind(DS_Criterio, signal, this, [this] {
            mostraPaineis();
            ajustaValores();
        });
    for (auto signal : {&db::DataSource::recordInserted, &db::DataSource::recordRemoved})
        ui::bind(DS_Criterio, signal, this, [this] { mostraPaineis(); });
    Q_Criterio->open();
}

// The controls let go of the data source, and the query of its handlers,
// before the parts they reach are gone.
TF_FiltroGlobal2::~TF_FiltroGlobal2() {
    DS_Criterio->disconnect(this);
    Q_Criterio->onNewRecord = nullptr;
    Q_Criterio->addField(QStringLiteral("operador")).onChange = nullptr;
    for (ui::DBComboBox* c : {DBComboBox3, DBComboBox1, DBComboBox2}) c->setDataSource(nullptr);
    for (ui::DBEdit* e : {DBEdit1, DBEdit2}) e->setDataSource(nullptr);
}

void TF_FiltroGlobal2::montaCabecalho() {
    Panel2 = new ui::Panel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // Gives 309 - 37 - 8 * 29 = 40 pixels. The 309 is the dialog height set in the constructor, so
    // the two change together.
    Panel2->setFixedHeight(309 - 37 - kPaineis * kAltura);
    auto rotulo = [this](const char* name, const QString& caption, int x, int y) {
        auto* l = new QLabel(caption, Panel2);
        l->setObjectName(QString::fromLatin1(name));
        l->move(x, y);
        return l;
    };
    Label5 = rotulo("Label5", QStringLiteral("Critério de Seleção"), 6, 3);
    QFont negrito = Label5->font();
    negrito.setBold(true);
    Label5->setFont(negrito);
    Label1 = rotulo("Label1", QStringLiteral("Campo"), kColunas[1].x, 22);
    Label2 = rotulo("Label2", QStringLiteral("Operador"), kColunas[2].x, 22);
    Label3 = rotulo("Label3", QStringLiteral("Valor"), kColunas[3].x, 22);

    DBNavigator1 = new QWidget(Panel2);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setGeometry(kLargura - 60, 6, 60, 26);
    nbInsert = new ui::SpeedButton(QStringLiteral("+"), DBNavigator1);
    nbInsert->setObjectName(QStringLiteral("nbInsert"));
    nbInsert->setHint(QStringLiteral("Inserir registro"));
    nbDelete = new ui::SpeedButton(QStringLiteral("-"), DBNavigator1);
    nbDelete->setObjectName(QStringLiteral("nbDelete"));
    nbDelete->setHint(QStringLiteral("Excluir registro"));
    auto* botoes = new QHBoxLayout(DBNavigator1);
    botoes->setContentsMargins(0, 0, 0, 0);
    botoes->setSpacing(2);
    botoes->addWidget(nbInsert);
    botoes->addWidget(nbDelete);
    ui::bind(nbInsert, &QAbstractButton::clicked, this, [this] { InsereCriterio(); });
    ui::bind(nbDelete, &QAbstractButton::clicked, this, [this] { ExcluiCriterio(); });
    clientLayout()->addWidget(Panel2);
}

// Builds eight panels of plain labels and a single set of data-bound editors. The editors are
// children of the grid and not of a panel, because mostraPaineis moves them to whichever panel
// shows the current record.
void TF_FiltroGlobal2::montaGrade() {
    DBCtrlGrid1 = new QFrame(this);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->setFixedHeight(kPaineis * kAltura);
    DBCtrlGrid1->installEventFilter(this);
    clientLayout()->addWidget(DBCtrlGrid1);
    for (int i = 0; i < kPaineis; ++i) {
        Painel p;
        p.quadro = new QFrame(DBCtrlGrid1);
        p.quadro->setFrameStyle(QFrame::Panel | QFrame::Raised);
        p.quadro->setAutoFillBackground(true);
        p.quadro->setGeometry(0, i * kAltura, kLargura, kAltura);
        // The panel's index travels as a property on the frame and on its labels, since a click
        // arrives at whichever of them lies under the mouse; eventFilter reads it back.
        p.quadro->setProperty("painel", i);
        p.quadro->installEventFilter(this);
        for (const Coluna& c : kColunas) {
            auto* t = new QLabel(p.quadro);
            t->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            t->setGeometry(c.x, 4, c.largura, 21);
            t->setProperty("painel", i);
            t->installEventFilter(this);
            p.textos << t;
        }
        paineis_ << p;
    }
    rolagem_ = new QScrollBar(Qt::Vertical, DBCtrlGrid1);
    rolagem_->setObjectName(QStringLiteral("ScrollBar"));
    rolagem_->setGeometry(kLargura + 2, 0, 16, kPaineis * kAltura);
    // The bar counts rows from 0 and recNo from 1, so value 4 means record 5. Nothing happens when
    // that record is already current; otherwise the typed text is saved before the move, while its
    // own record is still current.
    ui::bind(rolagem_, &QScrollBar::valueChanged, this, [this](int linha) {
        if (Q_Criterio->isEmpty() || linha == Q_Criterio->recNo() - 1) return;
        gravaDigitacao();
        Q_Criterio->setRecNo(linha + 1);
    });

    auto combo = [this](const char* name, const char* campo, const QStringList& itens) {
        auto* c = new ui::DBComboBox(DBCtrlGrid1);
        c->setObjectName(QString::fromLatin1(name));
        c->setItems(itens);
        c->setDataSource(DS_Criterio);
        c->setDataField(QString::fromLatin1(campo));
        return c;
    };
    auto edit = [this](const char* name, const char* campo) {
        auto* e = new ui::DBEdit(DBCtrlGrid1);
        e->setObjectName(QString::fromLatin1(name));
        // Equals the 40 blanks that size valor1 and valor2 in the criteria query.
        e->setMaxLength(40);
        e->setDataSource(DS_Criterio);
        e->setDataField(QString::fromLatin1(campo));
        e->installEventFilter(this);
        return e;
    };
    DBComboBox3 = combo("DBComboBox3", "CONECTOR", {QStringLiteral("E"), QStringLiteral("OU")});
    DBComboBox1 = combo("DBComboBox1", "CAMPO", {});
    DBComboBox2 = combo("DBComboBox2", "OPERADOR",
                        {QStringLiteral("CONTENDO"), QStringLiteral("DENTRO"), QStringLiteral("DIFERENTE"),
                         QStringLiteral("ENTRE"), QStringLiteral("FINALIZADO"), QStringLiteral("IGUAL"),
                         QStringLiteral("INICIADO"), QStringLiteral("MAIOR"), QStringLiteral("MAIOR IGUAL"),
                         QStringLiteral("MENOR"), QStringLiteral("MENOR IGUAL"), QStringLiteral("NULO")});
    DBEdit1 = edit("DBEdit1", "VALOR1");
    DBEdit2 = edit("DBEdit2", "VALOR2");
}

// Leaves the table untouched unless the dialog is confirmed, every row gives a valid line and the
// test statement opens; OK tells the caller which way it went. The criteria records stay in
// Q_Criterio, so they are there again when the same dialog object is reopened.
void TF_FiltroGlobal2::Filtro(db::Query& table) {
    const QStringList campos = CamposDeDados(table);
    DBComboBox1->setItems(campos);
    // With no fields, value(0) yields an empty string and new rows keep their field unset.
    CampoDefault = campos.value(0);
    ParametersValues = ParametrosDaConsulta(table);
    // Both the test and the final statement need the list's parameter values; the guard clears
    // them on every way out, early returns and exceptions included.
    const auto esquece = qScopeGuard([this] { ParametersValues.clear(); });

    QStringList s = table.sql();
    QStringList t;
    Q_Criterio->first();
    OK = false;
    if (ui::ModalRunner::exec(this) != ui::mrOk) return;

    // The old criteria go; the sort tail is kept apart and comes back last.
    int w = -1;
    int o = -1;
    for (int i = 1; i < s.size(); ++i) {
        if (s[i].contains(kMarcaWhere)) w = i;
        if (s[i].contains(kMarcaOrderBy)) o = i;
    }
    if (o > 0) {
        t = s.mid(o);
        s = s.mid(0, o);
    }
    // The tail was cut off first, so w may now lie past the end of s; the second check leaves s
    // alone in that case.
    if (w > 0 && w < s.size()) s = s.mid(0, w);

    const int n = Q_Criterio->recordCount();
    for (int i = 0; i < n; ++i) {
        QString linha;
        {
            // linhaDoCriterio reads its fields from the row in view, so linhaAtual must live
            // during the call. The inner block ends the view before an error box can open.
            const auto linhaAtual = Q_Criterio->viewRow(i);
            linha = linhaDoCriterio(table, i == 0);
        }
        // One invalid row rejects the whole filter; skipping it would silently select other
        // records than the user asked for.
        if (linha.isEmpty()) {
            ui::MessageDialogs::error(traduz(kErroCriterio));
            return;
        }
        // Written with the first row only. Without rows no clause is added, so confirming an empty
        // dialog removes the previous filter.
        if (i == 0) s << kMarcaWhere << QStringLiteral("WHERE ");
        s << linha;
    }

    // The test runs without the sort tail, because the condition TestaCriterio appends must
    // directly follow the WHERE clause.
    if (!TestaCriterio(s, n > 0)) {
        ui::MessageDialogs::error(traduz(kErroCriterio));
        return;
    }
    AplicaCriterio(table, s + t, ParametersValues);
    OK = true;
}

// The dialog's captions and messages in the module's three languages
// (Portuguese, Spanish, English); the operators stay as they are: they are
// the criteria's own vocabulary.
void TF_FiltroGlobal2::criaTraducoes() {
    siLang_F_FiltroGlobal2 = new ui::LangComponent(this);
    siLang_F_FiltroGlobal2->setObjectName(QStringLiteral("siLang_F_FiltroGlobal2"));
    // Entries with nullptr belong to no control: traduz finds them by their Portuguese text, so a
    // message reworded here must be reworded where it is used too.
    siLang_F_FiltroGlobal2->addTexts({
        {"", "windowTitle", "Filtro", "Filtro", "Filter"},
        {"B_Cancela", "text", "&Cancela", "&Cancelar", "&Cancel"},
        {"Label5", "text", "Critério de Seleção", "Criterio de Selección", "Selection Criteria"},
        {"Label1", "text", "Campo", "Campo", "Field"},
        {"Label2", "text", "Operador", "Operador", "Operator"},
        {"Label3", "text", "Valor", "Valor", "Value"},
        {nullptr, nullptr, "Erro no Critério de Seleção!", "¡Error en el Criterio de Selección!",
         "Error in the Selection Criteria!"},
        {nullptr, nullptr, "Data Inválida!\n\rFormato válido : DD/MM/AAAA", "¡Fecha inválida!\n\rFormato válido: DD/MM/AAAA",
         "Invalid date!\n\rValid format: DD/MM/YYYY"},
        {nullptr, nullptr, "Número Inválido: %1\n\rInforme algarismos, com vírgula ou ponto decimal (ex.: 1234,56).",
         "Número inválido: %1\n\rInforme dígitos, con coma o punto decimal (ej.: 1234,56).",
         "Invalid number: %1\n\rType digits, with a decimal comma or point (e.g. 1234.56)."},
    });
    // Comes after the header and grid are built, as the captions are set on existing controls.
    siLang_F_FiltroGlobal2->apply();
}

// Falls back to the Portuguese text while the translation component does not exist.
QString TF_FiltroGlobal2::traduz(const QString& portugues) const {
    return siLang_F_FiltroGlobal2 ? siLang_F_FiltroGlobal2->string(portugues) : portugues;
}

// Turns the row in view into one line of the WHERE clause, or returns an empty string when the row
// is invalid. As a second row, OU, CODIGO, ENTRE, 1 and 5 become OR, the field's identifier,
// BETWEEN, the literal for 1, AND and the literal for 5.
QString TF_FiltroGlobal2::linhaDoCriterio(const db::Query& table, bool primeira) {
    auto texto = [this](const char* nome) {
        return Q_Criterio->fieldByName(QString::fromLatin1(nome)).asString().trimmed();
    };
    const QString conector = texto("conector").toUpper();
    const QString campo = texto("campo");
    const QString operador = texto("operador").toUpper();
    const db::Field* f = table.findField(campo);
    const QString op = operadorSql(operador);
    // A calculated field has no column in the database, so it cannot appear in a condition. A row
    // whose field was left blank is refused here as well.
    if (!f || f->isCalculated() || op.isEmpty()) return {};
    QString juncao;
    // The first row follows WHERE directly, so its connector is ignored whatever it holds; from
    // the second row on, anything but E or OU makes the row invalid.
    if (!primeira) {
        if (conector == QLatin1String("E")) juncao = QStringLiteral("AND");
        else if (conector == QLatin1String("OU")) juncao = QStringLiteral("OR");
        else return {};
    }

    const TipoDeValor tipo = TipoDeValorDoCampo(*f);
    const QString mensagemData = traduz(QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA"));
    const QString mensagemNumero = traduz(kNumeroInvalido);
    const QString v1 = texto("valor1");
    QString valor;
    if (operador == QLatin1String("DENTRO")) {
        // Blank items are dropped, so "1, 2,,3" yields three literals in parentheses. The comma
        // always separates items here, so "1,5" is read as the two values 1 and 5.
        QStringList itens;
        for (const QString& item : v1.split(u','))
            if (!item.trimmed().isEmpty()) itens << LiteralDoValor(item.trimmed(), tipo, mensagemData, mensagemNumero);
        valor = u'(' + itens.join(u',') + u')';
    } else if (op == QLatin1String("LIKE")) {
        // A pattern is text whatever the field holds.
        if (operador == QLatin1String("INICIADO")) valor = LiteralSql(v1 + u'%');
        else if (operador == QLatin1String("FINALIZADO")) valor = LiteralSql(u'%' + v1);
        else valor = LiteralSql(u'%' + v1 + u'%');
    } else if (operador != QLatin1String("NULO")) {
        // The remaining operators compare with a literal of the field's own type, and ENTRE adds
        // the second one from valor2. NULO skips this, valor stays empty and the line ends at IS
        // NULL.
        valor = LiteralDoValor(v1, tipo, mensagemData, mensagemNumero);
        if (operador == QLatin1String("ENTRE"))
            valor += QStringLiteral(" AND ") + LiteralDoValor(texto("valor2"), tipo, mensagemData, mensagemNumero);
    }
    QString linha = juncao + QStringLiteral("  ") + IdentificadorSql(campo) + u' ' + op;
    if (!valor.isEmpty()) linha += u' ' + valor;
    return linha;
}

// Asks the database itself whether the statement is valid; what counts is that it opens, not what
// it returns. The added condition needs AND after existing criteria and WHERE without them, which
// assumes that the base statement has no WHERE of its own.
bool TF_FiltroGlobal2::TestaCriterio(const QStringList& sql, bool temCriterios) {
    QryTeste->close();
    QryTeste->setSql(sql + QStringList{temCriterios ? QStringLiteral("AND 1 = 0") : QStringLiteral("WHERE 1 = 0")});
    bool abriu = false;
    try {
        // The parameters belong to the statement just set, so they are assigned after setSql and
        // before open.
        AtribuiParametros(*QryTeste, ParametersValues);
        QryTeste->open();
        abriu = QryTeste->isActive();
    } catch (const std::exception&) {
        // Whatever went wrong, the criterion is not taken.
    }
    QryTeste->close();
    return abriu;
}

// Text still in an editor is committed to the record first, and the record is then posted, so
// Filtro reads what the user last typed. If posting raises an exception, the inherited OK step is
// not reached.
void TF_FiltroGlobal2::B_OKClick() {
    gravaDigitacao();
    const db::DataSetState estado = Q_Criterio->state();
    if (estado == db::DataSetState::Edit || estado == db::DataSetState::Insert) Q_Criterio->post();
    TFilter::B_OKClick();
}

void TF_FiltroGlobal2::InsereCriterio() {
    // Appending leaves the current record, so its typed text has to be saved beforehand.
    gravaDigitacao();
    Q_Criterio->append();
    DBComboBox1->setFocus();
}

void TF_FiltroGlobal2::ExcluiCriterio() {
    if (Q_Criterio->isEmpty()) return;
    Q_Criterio->remove();
}

// Moves text that so far exists only in the two value editors into the current record. Call it
// before changing the current record, or the text could be lost or end up in another row.
void TF_FiltroGlobal2::gravaDigitacao() {
    DBEdit1->commit();
    DBEdit2->commit();
}

// Drops values the new operator does not use: changing ENTRE to IGUAL clears valor2, and changing
// to NULO clears both. Otherwise an old value would stay on show in an editor that has become
// read-only.
void TF_FiltroGlobal2::operadorMudou() {
    const QString operador = Q_Criterio->fieldByName(QStringLiteral("operador")).asString().trimmed().toUpper();
    if (operador == QLatin1String("NULO")) Q_Criterio->fieldByName(QStringLiteral("valor1")).clear();
    if (operador != QLatin1String("ENTRE")) Q_Criterio->fieldByName(QStringLiteral("valor2")).clear();
    ajustaValores();
}

// The first value is open to typing except with NULO, the second only with ENTRE. Without records
// the operator counts as empty, which is harmless as mostraPaineis hides the editors then.
void TF_FiltroGlobal2::ajustaValores() {
    const QString operador = Q_Criterio->isEmpty()
                                 ? QString()
                                 : Q_Criterio->fieldByName(QStringLiteral("operador")).asString().trimmed().toUpper();
    const bool primeiro = operador != QLatin1String("NULO");
    const bool segundo = operador == QLatin1String("ENTRE");
    DBEdit1->setReadOnly(!primeiro);
    DBEdit1->setCursor(primeiro ? Qt::IBeamCursor : Qt::ForbiddenCursor);
    DBEdit2->setReadOnly(!segundo);
    DBEdit2->setCursor(segundo ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

// Redraws the visible window of rows: topo_ is the record, counted from 0, shown in the first
// panel. Rows other than the current one are drawn as label text, and the live editors are laid
// over the current one.
void TF_FiltroGlobal2::mostraPaineis() {
    const int n = Q_Criterio->isActive() ? Q_Criterio->recordCount() : 0;
    const int atual = n > 0 ? Q_Criterio->recNo() - 1 : -1;
    // Scrolls just far enough to show the current row. With 10 records, topo_ 0 and row 9 current,
    // topo_ becomes 9 - 8 + 1 = 2 and the panels show rows 2 to 9. After a deletion leaves 9
    // records, the bound on the last line brings topo_ down to 1.
    if (atual >= 0 && atual < topo_) topo_ = atual;
    if (atual >= topo_ + kPaineis) topo_ = atual - kPaineis + 1;
    topo_ = qBound(0, topo_, qMax(0, n - kPaineis));
    {
        // Both calls can change the bar's value, and its handler would then move the current
        // record in the middle of the redraw.
        const QSignalBlocker bloqueio(rolagem_);
        rolagem_->setRange(0, qMax(0, n - 1));
        rolagem_->setValue(qMax(0, atual));
    }
    rolagem_->setEnabled(n > 1);

    QWidget* vivos[] = {DBComboBox3, DBComboBox1, DBComboBox2, DBEdit1, DBEdit2};
    for (int i = 0; i < kPaineis; ++i) {
        const int linha = topo_ + i;
        Painel& p = paineis_[i];
        p.quadro->setVisible(linha < n);
        // Starts from the grid's own palette each time, so a panel that is no longer current loses
        // its highlight.
        QPalette cor = DBCtrlGrid1->palette();
        if (linha == atual) cor.setColor(QPalette::Window, cor.color(QPalette::AlternateBase));
        p.quadro->setPalette(cor);
        if (linha >= n) continue;
        if (linha == atual) {
            for (QLabel* t : p.textos) t->hide();
            for (int c = 0; c < 5; ++c) {
                vivos[c]->setGeometry(kColunas[c].x, i * kAltura + 4, kColunas[c].largura, 21);
                vivos[c]->raise();
            }
            continue;
        }
        // The field reads below come from the row that linhaVista holds in view, so it must live
        // until the labels are filled; the current record stays where it is.
        const auto linhaVista = Q_Criterio->viewRow(linha);
        for (int c = 0; c < 5; ++c) {
            p.textos[c]->setText(Q_Criterio->fieldByName(QString::fromLatin1(kCampos[c])).asString());
            p.textos[c]->show();
        }
    }
    for (QWidget* v : vivos) v->setVisible(atual >= 0);
}

// Makes the clicked row current, which brings the editors onto it, and then focuses the one under
// the mouse: x = 300 lies between 244 and 356, so the operator list gets the focus. A click
// between columns only selects the row, and a panel without a record is ignored.
void TF_FiltroGlobal2::clicouNoPainel(int painel, const QPoint& pos) {
    const int linha = topo_ + painel;
    if (linha >= Q_Criterio->recordCount()) return;
    gravaDigitacao();
    Q_Criterio->setRecNo(linha + 1);
    QWidget* vivos[] = {DBComboBox3, DBComboBox1, DBComboBox2, DBEdit1, DBEdit2};
    for (int c = 0; c < 5; ++c)
        if (pos.x() >= kColunas[c].x && pos.x() < kColunas[c].x + kColunas[c].largura) vivos[c]->setFocus();
}

bool TF_FiltroGlobal2::eventFilter(QObject* watched, QEvent* e) {
    bool tratado = false;
    // Qt does not support exceptions leaving an event handler, and the calls below can reach the
    // database layer, so the work runs inside the guard.
    ui::guarded([&] {
        if (watched == DBEdit1 || watched == DBEdit2) {
            // Sets the editor's state just before it is used; the event is not consumed, so the
            // editor still handles it.
            if (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress) ajustaValores();
        } else if (watched == DBCtrlGrid1 && e->type() == QEvent::Wheel) {
            // Each wheel event moves one record, upwards for a positive delta. Going through the
            // scroll bar keeps the move within range and reuses its handler, which saves typed
            // text first.
            const int passo = static_cast<QWheelEvent*>(e)->angleDelta().y() > 0 ? -1 : 1;
            rolagem_->setValue(rolagem_->value() + passo);
            tratado = true;
        } else if (e->type() == QEvent::MouseButtonPress && watched->property("painel").isValid()) {
            const int painel = watched->property("painel").toInt();
            const QPoint pos = static_cast<QMouseEvent*>(e)->position().toPoint();
            // The position is relative to the widget clicked, so it is mapped to the panel: 10
            // pixels into the operator label becomes x = 254.
            clicouNoPainel(painel, static_cast<QWidget*>(watched)->mapTo(paineis_[painel].quadro, pos));
            tratado = true;
        }
    });
    return tratado || TFilter::eventFilter(watched, e);
}
