/*
 * Rewrites the SQL held in Query, as a list of lines, each time the user searches or sorts. Two
 * marker lines divide the statement: with WHERE ahead of ORDER BY, a search replaces only what
 * lies between them and a title click only what follows, so a search keeps the sort and a sort
 * keeps the condition. Both store the edited text back in Query, where the next edit finds the
 * markers again. ComboBox1 must hold the field names before a search, because the condition takes
 * its column from there.
 */
#include "framework/C_PesquisaPorColuna.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Panel.h"

namespace {

const QString kMarcaWhere = QStringLiteral("/* Clausula WHERE */");
const QString kMarcaOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// Scans from the end, so a marker that occurs twice counts at its last place; -1 means none.
// Callers insert or cut whole lines at the index returned.
int ultimaLinhaCom(const QStringList& sql, const QString& marca) {
    for (int i = sql.size() - 1; i >= 0; --i)
        if (sql[i].contains(marca)) return i;
    return -1;
}

QRadioButton* radio(QWidget* parent, const char* name, const QString& caption) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

}  // namespace

QString TF_PesquisaPorColuna::Predicado(const QString& operador, const QString& valor) {
    const QString v = valor.trimmed();
    if (operador == QLatin1String("Contendo")) return QStringLiteral("LIKE ") + LiteralSql(u'%' + v + u'%') + u' ';
    if (operador == QLatin1String("Iniciado")) return QStringLiteral("LIKE ") + LiteralSql(v + u'%') + u' ';
    if (operador == QLatin1String("Finalizado")) return QStringLiteral("LIKE ") + LiteralSql(u'%' + v) + u' ';
    // The operator enters the statement unquoted, so it must come from the list given to the
    // constructor; only the value becomes a literal.
    return operador + u' ' + LiteralSql(v) + u' ';
}

TF_PesquisaPorColuna::TF_PesquisaPorColuna(QWidget* parent, const QStringList& operadores)
    : TF_PesquisaBase(parent, MenuPrincipal::NaJanela) {
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(130);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(operadores);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    // Room for a word of eighteen capitals before the text scrolls.
    Word_Search->setMinimumWidth(Word_Search->fontMetrics().horizontalAdvance(QString(18, QLatin1Char('N'))) + 12);
    RadioMaiuscula = radio(Panel1, "RadioMaiuscula", QStringLiteral("&Maiúsculas"));
    RadioMinuscula = radio(Panel1, "RadioMinuscula", QStringLiteral("Mi&núsculas"));
    RadioIdentico = radio(Panel1, "RadioIdentico", QStringLiteral("&Idêntico"));
    // The three buttons share Panel1 as parent, so Qt keeps them exclusive and checking one clears
    // the others.
    RadioMaiuscula->setChecked(true);

    linha_ = new QHBoxLayout(Panel1);
    linha_->setContentsMargins(6, 4, 6, 4);
    linha_->addWidget(ComboBox1);
    linha_->addWidget(ComboBox2);
    linha_->addWidget(Word_Search, 1);
    linha_->addWidget(RadioMaiuscula);
    linha_->addWidget(RadioMinuscula);
    linha_->addWidget(RadioIdentico);

    // The lambda calls a virtual method, so a derived dialog can change or drop sorting by
    // overriding it.
    ui::bind(DBGrid1, &ui::DBGrid::titleClick, this,
             [this](int column, const QString&) { OrdenaPorTitulo(column); });
}

QStringList TF_PesquisaPorColuna::Linhas(const QString& sql) {
    // The pair comes first in the alternation; otherwise "a\r\nb" would give an empty line between
    // a and b.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\n|\r"));
    return sql.split(quebra);
}

void TF_PesquisaPorColuna::ExecutaPesquisa() {
    ui::HourGlass hourGlass;
    QStringList sql = Query->sql();
    InsereCondicao(sql);
    Query->setSql(sql);
    Query->open();
}

QVariant TF_PesquisaPorColuna::ResultadoModal(int campoResultado) {
    QVariant resultado;
    try {
        // The value is taken while the query is still open; any result but mrOk leaves the
        // QVariant null.
        if (Executa() == ui::mrOk) resultado = Query->field(campoResultado - 1).value();
    } catch (...) {
        Query->close();
        throw;
    }
    Query->close();
    return resultado;
}

void TF_PesquisaPorColuna::InsereCondicao(QStringList& sql, const QStringList& extra) const {
    const QString coluna = IdentificadorSql(ComboBox1->currentText());
    QString valor = Word_Search->text();
    QString expressao = coluna;
    // Column and value are folded alike: "Ana" is compared as "ANA" with UPPER(column).
    // RadioIdentico leaves both as they are.
    if (RadioMaiuscula->isChecked()) {
        valor = valor.toUpper();
        expressao = QStringLiteral("UPPER(") + coluna + u')';
    } else if (RadioMinuscula->isChecked()) {
        valor = valor.toLower();
        expressao = QStringLiteral("LOWER(") + coluna + u')';
    }

    int w = ultimaLinhaCom(sql, kMarcaWhere);
    const int o = ultimaLinhaCom(sql, kMarcaOrderBy);
    if (w < 0) {
        // Without a WHERE marker the condition goes just before the ORDER BY marker, or at the end
        // when that is missing too.
        w = o >= 0 ? o : static_cast<int>(sql.size());
    } else if (o > w) {
        sql.remove(w, o - w);  // the marker and the condition of an earlier search
    }
    QStringList novas{kMarcaWhere,
                      QStringLiteral("WHERE ") + expressao + u' ' + Predicado(ComboBox2->currentText(), valor)};
    novas << extra;
    for (int i = 0; i < novas.size(); ++i) sql.insert(w + i, novas[i]);
}

void TF_PesquisaPorColuna::PreencheColunas(int campo, int operador) {
    ComboBox1->clear();
    ComboBox1->addItems(Query->fieldNames());
    // Parameters count from 1 and combo entries from 0; a 0 here gives -1, which selects nothing.
    ComboBox1->setCurrentIndex(campo - 1);
    ComboBox2->setCurrentIndex(operador - 1);
}

void TF_PesquisaPorColuna::OrdenaPorTitulo(int column) {
    const QString campo = DBGrid1->fieldNameAt(column);
    if (campo.isEmpty()) return;
    ui::HourGlass hourGlass;
    QStringList sql = Query->sql();
    const int o = ultimaLinhaCom(sql, kMarcaOrderBy);
    // Everything from the marker down is dropped, so sorts replace each other instead of piling
    // up.
    if (o >= 0) sql = sql.mid(0, o);
    sql << kMarcaOrderBy << QStringLiteral("ORDER BY ") + IdentificadorSql(campo);
    Query->setSql(sql);
    Query->open();
}

void TF_PesquisaPorColuna::Reabre() {
    ui::HourGlass hourGlass;
    Query->close();
    Query->open();
}
