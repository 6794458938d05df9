/*
 * Runs a modal search over a statement the caller has already put into Query, and sorts a grid by
 * rewriting its SQL. Open runs the dialog, and FormShow binds the search pattern and opens the
 * query before anything is on screen, so the list is filled when it appears. Each later search or
 * title click reopens that same Query, and Open reads the chosen row from it before closing it.
 * Sorting keeps no state of its own: the direction is read back from the marker comment that the
 * previous sort left in the statement.
 */
#include "framework/C_PesquisaGlobal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace {

QRadioButton* modo(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QString::fromLatin1(name));
    r->setToolTip(hint);
    return r;
}

}  // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : TF_PesquisaBase(parent, MenuPrincipal::NaGrade) {
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    Label1 = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    RadioButton1 = modo(Panel1, "RadioButton1", QStringLiteral("Conteúdo"),
                        QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton2 = modo(Panel1, "RadioButton2", QStringLiteral("Iniciado por"),
                        QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RadioButton3 = modo(Panel1, "RadioButton3", QStringLiteral("Finalizado por"),
                        QStringLiteral("Considera o final do campo para executar a pesquisa"));
    RadioButton1->setChecked(true);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    // Room for a word of eighteen capitals before the text scrolls.
    Word_Search->setMinimumWidth(Word_Search->fontMetrics().horizontalAdvance(QString(18, QLatin1Char('N'))) + 12);
    B_Pesquisa = new QPushButton(QStringLiteral("&Pesquisar"), Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    // Push buttons in a QDialog are auto-default and would take Enter as a click; here Return
    // belongs to the menu items.
    B_Pesquisa->setAutoDefault(false);

    auto* linha = new QHBoxLayout(Panel1);
    linha->setContentsMargins(6, 4, 6, 4);
    linha->addWidget(Label1);
    linha->addWidget(RadioButton1);
    linha->addWidget(RadioButton2);
    linha->addWidget(RadioButton3);
    linha->addWidget(Word_Search, 1);
    linha->addWidget(B_Pesquisa);

    // Return inside the panel searches and moves the focus to the grid, where the next Return
    // reaches the main menu and means OK.
    PopupMenu2 = new ui::PopupMenu(Panel1, QStringLiteral("PopupMenu2"));
    Pesquisar2 = PopupMenu2->addItem(QStringLiteral("Pesquisar2"), QStringLiteral("&Localizar"), Qt::Key_Return, [this] {
        B_PesquisaClick();
        DBGrid1->setFocus();
    });
    ui::bind(B_Pesquisa, &QPushButton::clicked, this, [this] { B_PesquisaClick(); });
    ui::bind(DBGrid1, &ui::DBGrid::titleClick, this,
             [this](int column, const QString&) { OrdenaGridPorTitulo(DBGrid1, column); });
}

QVariant TF_PesquisaGlobal::Open() {
    QVariant resultado;
    try {
        if (Executa() == ui::mrOk) {
            // ResultField is 1-based and field() is 0-based, so 1 reads field(0). The row must be
            // read here, while the query is still open.
            resultado = Query->field(ResultField - 1).value();
            // Replaced only after OK, so a cancelled Open leaves the values of the last confirmed
            // row in place.
            Results.clear();
            for (int i = 0; i < Query->fieldCount(); ++i) Results << Query->field(i).value();
        }
    } catch (...) {
        Query->close();
        throw;
    }
    Query->close();
    return resultado;
}

// QList::value gives a null QVariant outside the list, so index 0 or one past the last column
// needs no check.
QVariant TF_PesquisaGlobal::GetResults(int index) const { return Results.value(index - 1); }

void TF_PesquisaGlobal::FormShow() {
    Pesquisar1->setEnabled(WordSearch);
    // Cleared before atribuiPalavra, so the first list is built from an empty word: "%%" in
    // content mode, "%" in the other two. The radio buttons keep the mode last used.
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    // Without WordSearch the parameter is not touched, so the caller's statement need not contain
    // it.
    if (WordSearch) atribuiPalavra();
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::B_PesquisaClick() {
    ui::HourGlass hourGlass;
    atribuiPalavra();
    Query->close();
    Query->open();
}

// Typing " abc " gives "ABC" and then "%ABC%", "ABC%" or "%ABC", by mode. Because the word is in
// upper case, a case-sensitive comparison needs upper-case column text too.
void TF_PesquisaGlobal::atribuiPalavra() {
    const QString texto = Word_Search->text().toUpper().trimmed();
    QString valor = u'%' + texto + u'%';
    if (RadioButton2->isChecked()) valor = texto + u'%';
    if (RadioButton3->isChecked()) valor = u'%' + texto;
    Query->paramByName(QStringLiteral("WordSearch")).setAsString(valor);
}

QWidget* TF_PesquisaGlobal::FocoInicial() { return WordSearch ? static_cast<QWidget*>(Word_Search) : DBGrid1; }

QAbstractButton* TF_PesquisaGlobal::BotaoPesquisa() const { return B_Pesquisa; }

// ---- OrdenaGridPorTitulo ---------------------------------------------------

void OrdenaGridPorTitulo(ui::DBGrid* grid, int column) {
    ui::HourGlass hourGlass;
    db::Query* q = grid ? grid->query() : nullptr;
    const QString campo = grid ? grid->fieldNameAt(column) : QString();
    if (!q || campo.isEmpty()) return;

    const QStringList anteriores = q->sql();
    QString s;
    for (const QString& linha : anteriores) s += linha + u'\n';
    // Offsets found in s also hold here, as only the last line break is gone. The breaks between
    // lines keep the words of adjacent lines apart.
    const QString semQuebraFinal = s.left(s.size() - 1);
    const db::Params parametros = q->params();

    // The words themselves, not parts of longer names.
    static const QRegularExpression where(QStringLiteral("\\bwhere\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch w = where.match(s);
    const QRegularExpressionMatch o = orderBy.match(s);
    QString cabeca = s;
    QString condicao;
    QString ordem;
    if (w.hasMatch()) {
        cabeca = s.left(w.capturedStart());
        // An "order by" ends the condition only when it follows the "where". For "select A from T
        // where B = 1 order by C", cabeca is "select A from T " and condicao is "B = 1".
        const qsizetype fim = o.hasMatch() && o.capturedStart() > w.capturedEnd() ? o.capturedStart() : semQuebraFinal.size();
        condicao = semQuebraFinal.mid(w.capturedEnd(), fim - w.capturedEnd()).trimmed();
    } else if (o.hasMatch()) {
        cabeca = s.left(o.capturedStart());
    }
    if (o.hasMatch()) ordem = semQuebraFinal.mid(o.capturedEnd()).trimmed();

    const QString coluna = IdentificadorSql(campo);
    // The first click on NOME writes the ASC marker; the second finds it here and writes DESC; the
    // third finds no ASC marker and sorts ascending again. The text searched for must match the
    // one written below, spaces included.
    const bool ascendente =
        s.contains(QStringLiteral(" order by ") + coluna + QStringLiteral(" ASC /* ORDER ASC */"), Qt::CaseInsensitive);
    QString nova = cabeca;
    if (!condicao.isEmpty()) nova += QStringLiteral(" where ") + condicao;
    if (ordem != coluna)
        nova += QStringLiteral(" order by ") + coluna +
                (ascendente ? QStringLiteral(" DESC /* ORDER DESC */") : QStringLiteral(" ASC /* ORDER ASC */"));

    q->setSql({nova});
    // The values are assigned again after each setSql, so a sorted list keeps the caller's
    // parameters and the searched word.
    q->params().assignValues(parametros);
    try {
        q->close();
        q->open();
    } catch (const db::DatabaseError&) {
        ui::MessageDialogs::error(QStringLiteral("Erro no filtro!"));
        // Only the rewritten statement is guarded: an error while reopening the previous one
        // leaves this function.
        q->setSql(anteriores);
        q->params().assignValues(parametros);
        q->close();
        q->open();
    }
}
