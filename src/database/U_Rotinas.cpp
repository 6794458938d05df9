#include "database/U_Rotinas.h"

#include <QLineEdit>

#include "database/SessaoSql.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

namespace {

// Sets the statement's lines and opens the query; the caller's scope frees
// the query as soon as the first row was read.
void openOn(db::Query& q, const QStringList& lines) {
    q.setSql(lines);
    q.open();
}

// The value of a field as callers of these routines expect it: Null for a
// null column, otherwise the column's value.
QVariant valueOf(const db::Field& f) { return f.isNull() ? QVariant() : f.value(); }

// A key value in the text form it is bound with: numbers in plain decimal
// notation ("15", never "15.0" or "1e+06"), anything else as Qt writes it.
QString keyText(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    default:
        return v.toString();
    }
}

}  // namespace

QDateTime DataHoraDoServidor() {
    db::Query q;
    q.setSql(sessao::sql::kDataHoraDoServidor);
    q.open();
    return q.fieldByName(QStringLiteral("Data")).asDateTime();
}

QString UsuarioDoBanco() {
    db::Query q;
    openOn(q, sessao::sql::kUsuarioDoBanco);
    return q.fieldByName(QStringLiteral("USER")).asString();
}

int EmpresaCorrente() {
    db::Query q;
    openOn(q, sessao::sql::kEmpresaCorrente);
    return static_cast<int>(q.fieldByName(QStringLiteral("EMPRESA")).asInteger());
}

QString NomeDaEmpresa(double empresa) {
    if (empresa <= 0) return QStringLiteral("<Todas>");
    db::Query q;
    q.setSql(sessao::sql::kNomeDaEmpresa);
    q.paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    q.open();
    if (q.isEmpty()) return QString();
    return q.fieldByName(QStringLiteral("NOME")).asString().toUpper();
}

QImage LogotipoDaEmpresa() {
    try {
        db::Query q;
        openOn(q, sessao::sql::kLogotipoDaEmpresa);
        if (q.isEmpty()) return {};
        const db::Field& logo = q.fieldByName(QStringLiteral("LOGOTIPO"));
        if (logo.isNull()) return {};
        QImage image;
        if (!image.loadFromData(logo.asBytes())) return {};
        return image;
    } catch (const db::DatabaseError&) {
        // A logo that cannot be read never stops a window or a report: there
        // simply is none (an unreadable picture is none as well, above).
        return {};
    }
}

QVariant ParametroConfig(const QString& coluna) {
    db::Query q;
    openOn(q, SqlParametroConfig(coluna));
    if (q.isEmpty()) return {};
    return valueOf(q.field(0));
}

QStringList SqlParametroConfig(const QString& coluna) {
    return {QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM ORBEX.CONFIG_ORBEX")};
}

QStringList SqlBuscaCampo(const QString& tabela, const QString& campo, const QString& campoChave,
                          const QString& condicao) {
    QStringList lines{QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabela +
                      QStringLiteral(" WHERE ") + campoChave + QStringLiteral(" = :1")};
    if (!condicao.isEmpty()) lines << QStringLiteral("AND (") + condicao + u')';
    return lines;
}

QStringList SqlProximoSequencial(const QString& sequencia) {
    return {QStringLiteral("SELECT ") + sequencia.trimmed() + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL")};
}

std::unique_ptr<db::Query> AbreConsulta(const QStringList& sql, const QList<QPair<QString, QVariant>>& parametros) {
    auto q = std::make_unique<db::Query>();
    q->setDatabaseName(QStringLiteral("Data_Base"));
    q->setSql(sql);
    for (const auto& [nome, valor] : parametros) q->paramByName(nome).setValue(valor);
    q->open();
    return q;
}

QVariant BuscaCampo(const QString& tabela, const QString& campo, const QString& campoChave,
                    const QString& condicao, const QVariant& valor) {
    db::Query q;
    q.setSql(SqlBuscaCampo(tabela, campo, campoChave, condicao));
    q.paramByName(QStringLiteral("1")).setAsString(keyText(valor));
    q.open();
    if (q.isEmpty()) return {};
    return valueOf(q.field(0));
}

double ProximoSequencial(const QString& sequencia) {
    const QString nome = sequencia.trimmed();
    try {
        db::Query q;
        openOn(q, SqlProximoSequencial(nome));
        return q.fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (const db::DatabaseError&) {
        throw db::DatabaseError(QStringLiteral("Sequence ") + nome + QStringLiteral(" não existe!"));
    }
}

QString TrocaTexto(const QString& texto, const QString& antigo, const QString& novo) {
    if (antigo.isEmpty()) return texto;
    QString result;
    result.reserve(texto.size());
    qsizetype from = 0;
    for (qsizetype at = texto.indexOf(antigo, from, Qt::CaseSensitive); at >= 0;
         at = texto.indexOf(antigo, from, Qt::CaseSensitive)) {
        result += QStringView(texto).mid(from, at - from);
        result += novo;
        from = at + antigo.size();
    }
    result += QStringView(texto).mid(from);
    return result;
}

void TrocaTextoNaSQL(db::Query& query, const QString& antigo, const QString& novo) {
    QStringList lines = query.sql();
    for (QString& line : lines) line = TrocaTexto(line, antigo, novo);
    query.setSql(lines);
}

bool RegistroFoiAlterado(const db::Query* query) {
    if (!query || !query->isActive()) return false;
    const db::DataSetState state = query->state();
    if (state != db::DataSetState::Edit && state != db::DataSetState::Insert) return false;
    for (int i = 0; i < query->fieldCount(); ++i) {
        const db::Field& f = query->field(i);
        // A calculated field is derived from the others, never typed: a blank
        // new record whose calculated label shows a text holds no change.
        if (f.isCalculated()) continue;
        if (f.dataType() == db::FieldType::Blob) {
            if (f.isBlobModified()) return true;
        } else if (state == db::DataSetState::Edit) {
            if (f.asString() != f.oldAsString()) return true;
        } else if (!f.isNull()) {
            return true;
        }
    }
    return false;
}

namespace {

enum class ControlKind { EnabledOnly, ReadOnlyText, Other };

// The kind of a control, first match wins. Kinds derived from QLineEdit that
// are switched by their enabled state come before the plain text edits; class
// names keep this routine free of the headers of the controls it handles.
ControlKind kindOf(const QWidget* w) {
    static const char* const kEnabledEdits[] = {"TNumEdit", "ui::DBDateEdit", "ui::DateEdit"};
    for (const char* name : kEnabledEdits)
        if (w->inherits(name)) return ControlKind::EnabledOnly;
    if (w->inherits("ui::DBEdit")) return ControlKind::ReadOnlyText;
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->inputMask().isEmpty() ? ControlKind::ReadOnlyText : ControlKind::EnabledOnly;
    static const char* const kEnabledControls[] = {
        "QAbstractSpinBox",  // numeric and date editors (QDateEdit, QDateTimeEdit)
        "QTextEdit",         "QPlainTextEdit",  // memos, data-aware ones included
        "QAbstractButton",   // buttons, speed buttons, check and radio buttons
        "ui::RadioGroup",    "ui::DBRadioGroup",  "ui::DBLookupComboBox",
        "ui::DBComboBox",    "ui::DBGrid",        "QAbstractItemView"};
    for (const char* name : kEnabledControls)
        if (w->inherits(name)) return ControlKind::EnabledOnly;
    return ControlKind::Other;
}

// Whether the routine goes inside a widget: containers yes; a control it
// switches, a combo box or a tab bar no, as their child widgets are parts of
// one control (inner line edits, viewports, scroll buttons), not controls of
// the window.
bool isContainer(const QWidget* w, ControlKind kind) {
    return kind == ControlKind::Other && !w->inherits("QComboBox") && !w->inherits("QTabBar");
}

}  // namespace

void AtivaControles(QWidget* container, bool ativo) {
    if (!container) return;
    const QObjectList children = container->children();
    for (QObject* child : children) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w) continue;
        const ControlKind kind = kindOf(w);
        if (isContainer(w, kind)) AtivaControles(w, ativo);
        switch (kind) {
        case ControlKind::ReadOnlyText:
            // Through the property, so a data-aware edit records the lock
            // itself and keeps it when its query opens later.
            w->setProperty("readOnly", !ativo);
            break;
        case ControlKind::EnabledOnly: w->setEnabled(ativo); break;
        case ControlKind::Other: break;
        }
    }
}

QVariant SeEntao(const QVariant& condicao, const QVariant& seVerdadeiro, const QVariant& seFalso) {
    return condicao.toBool() ? seVerdadeiro : seFalso;
}
