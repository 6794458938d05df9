/*
 * Runs the small OK/Cancel dialog and holds the steps by which a typed criterion reaches a list
 * query. Both buttons, and Esc through B_Cancela, end in ModalRunner::finish. On the query side,
 * ParametrosDaConsulta captures a list's parameters and AtribuiParametros gives them back by name;
 * AplicaCriterio calls the latter between setting the new statement and opening it, and puts the
 * former statement back when the database refuses. A typed value goes through TipoDeValorDoCampo
 * and then LiteralDoValor, which either yields an SQL literal or shows a message and throws
 * db::Abort.
 */
#include "framework/C_Filter.h"

#include <QAbstractButton>
#include <QDate>
#include <QRegularExpression>

#include "framework/C_PesquisaBase.h"
#include "framework/Legendas.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"

TFilter::TFilter(QWidget* parent) : TF_Global_Form(parent) {
    setObjectName(QStringLiteral("Filter"));
    setWindowTitle(QStringLiteral("Filter"));
    setBorderIcons(biSystemMenu);
    setKeyPreview(true);
    resize(356, 148);

    B_OK = ToolBar1->addButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), {}, QStringLiteral("ok"));
    B_Cancela = ToolBar1->addButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), {},
                                    QStringLiteral("cancela"));
    // Every dialog of this kind says OK and Cancel in the user's language.
    auto* lang = new ui::LangComponent(this);
    lang->setObjectName(QStringLiteral("siLang_Filter"));
    lang->addTexts({legenda::texto("B_OK", legenda::kOK), legenda::texto("B_Cancela", legenda::kCancela)});
    lang->apply();
    // The lambdas call virtual methods, so a derived dialog that overrides B_OKClick or
    // B_CancelaClick has its own version run by these same connections.
    ui::bind(B_OK, &QAbstractButton::clicked, this, [this] { B_OKClick(); });
    ui::bind(B_Cancela, &QAbstractButton::clicked, this, [this] { B_CancelaClick(); });
}

void TFilter::B_OKClick() { ui::ModalRunner::finish(this, ui::mrOk); }

void TFilter::B_CancelaClick() { ui::ModalRunner::finish(this, ui::mrCancel); }

void TFilter::FormKeyPress(QChar& Key) {
    TF_Global_Form::FormKeyPress(Key);
    if (Key == QChar(13)) enterKey(Key, true);
    if (Key == QChar(27)) {
        // Esc leaves the dialog as Cancel does.
        Key = QChar();
        // Clicking the button instead of finishing directly runs an overridden B_CancelaClick too,
        // and does nothing while the button is disabled.
        B_Cancela->click();
    }
}


// ---- shared by the filter dialogs and the list windows ----------------------

ParametrosFiltro ParametrosDaConsulta(const db::Query& q) {
    ParametrosFiltro out;
    for (int i = 0; i < q.params().count(); ++i) {
        const db::Param& p = q.params().at(i);
        // The order of the braces must match the members of ParametroFiltro: valor, nome, tipo.
        out.append({p.value(), p.name(), p.dataType()});
    }
    return out;
}

void AtribuiParametros(db::Query& q, const ParametrosFiltro& parametros) {
    for (const ParametroFiltro& p : parametros) {
        db::Param* alvo = q.params().findParam(p.nome);
        if (!alvo) continue;
        alvo->setDataType(p.tipo);
        alvo->setValue(p.valor);
    }
}

void AplicaCriterio(db::Query& lista, const QStringList& novoSql, const ParametrosFiltro& parametros) {
    ui::HourGlass hourGlass;
    // Text, parameter values and open state are taken before anything changes, because the catch
    // block rebuilds the list from them. A list that was closed stays closed after a refusal.
    const QStringList anterior = lista.sql();
    const db::Params valores = lista.params();
    const bool aberta = lista.isActive();
    lista.close();
    lista.setExecMode(db::ExecMode::ReadOnly);
    try {
        lista.setSql(novoSql);
        // The names are looked up in the query's current parameters, so this comes after the new
        // text is set and before the open.
        AtribuiParametros(lista, parametros);
        lista.open();
    } catch (const db::DatabaseError&) {
        // A criterion the database refuses leaves the list showing what it
        // showed before; the refusal still reaches the user.
        lista.close();
        lista.setSql(anterior);
        lista.params().assignValues(valores);
        // If this reopening fails as well, its error leaves the function in place of the first
        // one.
        if (aberta) lista.open();
        throw;
    }
}

QStringList CamposDeDados(const db::Query& q) {
    QStringList out;
    for (int i = 0; i < q.fieldCount(); ++i)
        if (!q.field(i).isCalculated()) out << q.field(i).fieldName();
    return out;
}

TipoDeValor TipoDeValorDoCampo(const db::Field& campo) {
    switch (campo.dataType()) {
    case db::FieldType::String: return TipoDeValor::Texto;
    case db::FieldType::DateTime: return TipoDeValor::Data;
    // Types that land here are written without apostrophes and must pass lerNumero; a type whose
    // values are text needs its own case.
    default: return TipoDeValor::Numero;
    }
}

namespace {

// A date written day, month, year ("01/02/2024"; "-" or "." also separate;
// a two-digit year falls in 1950..2049); null when it is no existing date.
QDate lerData(const QString& texto) {
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4}|\\d{2})$"));
    const QRegularExpressionMatch m = re.match(texto.trimmed());
    if (!m.hasMatch()) return {};
    int ano = m.captured(3).toInt();
    if (m.captured(3).size() == 2) ano += ano < 50 ? 2000 : 1900;
    // The pattern checks only the shape: "31/02/2024" matches it and is rejected here by QDate.
    // For two-digit years, "1/2/49" gives 2049 and "1/2/50" gives 1950.
    const QDate d(ano, m.captured(2).toInt(), m.captured(1).toInt());
    return d.isValid() ? d : QDate();
}

// A number as an SQL numeric literal ("-12,5" gives "-12.5"); empty when the
// text is not a plain decimal number, so nothing but digits, one sign and
// one decimal point ever reaches the statement.
QString lerNumero(const QString& texto) {
    // One separator at most, so "1.234,56" is refused rather than guessed at. ",5" gives "0.5" and
    // "+7" gives "7".
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d+(?:[.,]\\d+)?|[.,]\\d+)$"));
    const QRegularExpressionMatch m = re.match(texto.trimmed());
    if (!m.hasMatch()) return {};
    QString corpo = m.captured(2);
    corpo.replace(QLatin1Char(','), QLatin1Char('.'));
    if (corpo.startsWith(QLatin1Char('.'))) corpo.prepend(QLatin1Char('0'));
    return (m.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QString()) + corpo;
}

}  // namespace

const QString kNumeroInvalido = QStringLiteral(
    "Número Inválido: %1\n\rInforme algarismos, com vírgula ou ponto decimal (ex.: 1234,56).");

QString LiteralDoValor(const QString& valor, TipoDeValor tipo, const QString& mensagemData,
                       const QString& mensagemNumero) {
    switch (tipo) {
    // Text is passed on untrimmed and is never refused, unlike the other two kinds.
    case TipoDeValor::Texto: return LiteralSql(valor);
    case TipoDeValor::Data: {
        const QDate d = lerData(valor);
        if (d.isNull()) {
            ui::MessageDialogs::error(mensagemData);
            throw db::Abort();
        }
        // The date is rewritten from the parsed value, not copied from the input: "1-2-24" becomes
        // TO_DATE('01/02/2024', 'DD-MM-YYYY').
        return QStringLiteral("TO_DATE('%1', 'DD-MM-YYYY')").arg(d.toString(QStringLiteral("dd/MM/yyyy")));
    }
    case TipoDeValor::Numero: {
        const QString n = lerNumero(valor);
        if (n.isEmpty()) {
            ui::MessageDialogs::error(mensagemNumero.arg(valor.trimmed()));
            throw db::Abort();
        }
        return n;
    }
    }
    return {};
}
