// The filter dialog's captions and messages in the module's three languages
// (Portuguese, Spanish, English, in the language dispatcher's order).
#include <QGroupBox>
#include <QTabWidget>

#include "framework/C_FiltroGlobal.h"
#include "platform/ui/LanguageDispatcher.h"

namespace {

struct Texto {
    const char* nome;  // the component, empty for the window
    const char* propriedade;
    const char* pt;
    const char* es;
    const char* en;
};

const Texto kLegendas[] = {
    {"", "windowTitle", "Filtro", "Filtro", "Filter"},
    {"B_Cancela", "text", "&Cancela", "&Cancelar", "&Cancel"},
    {"Label1", "text", "Campos disponíveis", "Campos disponibles", "Available fields"},
    {"Label3", "text", "Campos disponíveis", "Campos disponibles", "Available fields"},
    {"GroupBox1", "title", "Operadores", "Operadores", "Operators"},
    {"Label2", "text", "Critério", "Criterio", "Criteria"},
    {"SpeedButton1", "text", "&Limpar", "&Limpiar", "C&lear"},
    {"SpeedButton2", "text", "&Restaurar", "&Restaurar", "&Restore"},
    {"SpeedButton3", "toolTip", "Igual", "Igual", "Equal to"},
    {"SpeedButton6", "toolTip", "Diferente", "Diferente", "Different from"},
    {"SpeedButton14", "toolTip", "Menor", "Menor", "Less than"},
    {"SpeedButton13", "toolTip", "Menor ou Igual", "Menor o igual", "Less than or equal to"},
    {"SpeedButton16", "toolTip", "Maior", "Mayor", "Greater than"},
    {"SpeedButton15", "toolTip", "Maior ou Igual", "Mayor o igual", "Greater than or equal to"},
    {"SpeedButton7", "text", "Iniciado por", "Iniciado por", "Starts with"},
    {"SpeedButton11", "text", "Contendo", "Contiene", "Contains"},
    {"SpeedButton10", "text", "Finalizado por", "Terminado en", "Ends with"},
    {"SpeedButton12", "text", "Período", "Período", "Range"},
    {"SpeedButton9", "text", "E", "Y", "AND"},
    {"SpeedButton8", "text", "OU", "O", "OR"},
    {"SpeedButton4", "toolTip", "Abre Parênteses", "Abre paréntesis", "Opening parenthesis"},
    {"SpeedButton5", "toolTip", "Fecha Parênteses", "Cierra paréntesis", "Closing parenthesis"},
    {"Label4", "text", "Classificar por", "Ordenar por", "Sort by"},
    {"B_adiciona", "text", "&Adiciona >>", "&Añade >>", "&Add >>"},
    {"B_Remove", "text", "<< &Remove", "<< &Quita", "<< &Remove"},
    {"ckDesc", "text", "Decrescente", "Descendente", "Descending"},
};

// Messages and prompts, each known by its Portuguese text.
const Texto kMensagens[] = {
    {"", "", "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.",
     "¡Error en el filtro!\rVerifique si el CRITERIO DE SELECCIÓN no tiene errores.",
     "Filter error!\rCheck the SELECTION CRITERIA for mistakes."},
    {"", "", "Campo desconhecido: %1", "Campo desconocido: %1", "Unknown field: %1"},
    {"", "", "Erro de sintaxe perto de: %1", "Error de sintaxis cerca de: %1", "Syntax error near: %1"},
    {"", "", "O critério está incompleto.", "El criterio está incompleto.", "The criteria are incomplete."},
    {"", "", "Selecione um campo disponível!", "¡Seleccione un campo disponible!", "Select an available field!"},
    {"", "", "Nenhum campo foi selecionado !", "¡Ningún campo fue seleccionado!", "No field was selected!"},
    {"", "", "Data Inválida!\n\rEstilo válido : DD/MM/AAAA", "¡Fecha inválida!\n\rFormato válido: DD/MM/AAAA",
     "Invalid date!\n\rValid format: DD/MM/YYYY"},
    {"", "", "Número Inválido: %1\n\rInforme algarismos, com vírgula ou ponto decimal (ex.: 1234,56).",
     "Número inválido: %1\n\rInforme dígitos, con coma o punto decimal (ej.: 1234,56).",
     "Invalid number: %1\n\rType digits, with a decimal comma or point (e.g. 1234.56)."},
    {"", "", "Valor igual a", "Valor igual a", "Value equal to"},
    {"", "", "Diferente de", "Diferente de", "Different from"},
    {"", "", "Menor que", "Menor que", "Less than"},
    {"", "", "Menor ou igual a", "Menor o igual a", "Less than or equal to"},
    {"", "", "Maior que", "Mayor que", "Greater than"},
    {"", "", "Maior ou igual a", "Mayor o igual a", "Greater than or equal to"},
    {"", "", "Iniciado por", "Iniciado por", "Starts with"},
    {"", "", "Contendo", "Contiene", "Contains"},
    {"", "", "Finalizado por", "Terminado en", "Ends with"},
    {"", "", "Valor Inicial", "Valor inicial", "Initial value"},
    {"", "", "Valor Final", "Valor final", "Final value"},
};

QStringList textos(const Texto& t) {
    return {QString::fromUtf8(t.pt), QString::fromUtf8(t.es), QString::fromUtf8(t.en)};
}

}  // namespace

void TF_FiltroGlobal::criaTraducoes() {
    siLang_F_FiltroGlobal = new ui::LangComponent(this);
    siLang_F_FiltroGlobal->setObjectName(QStringLiteral("siLang_F_FiltroGlobal"));
    for (const Texto& t : kLegendas)
        siLang_F_FiltroGlobal->addCaption(QString::fromLatin1(t.nome), t.propriedade, textos(t));
    for (const Texto& t : kMensagens) siLang_F_FiltroGlobal->addString(QString::fromUtf8(t.pt), textos(t));
    siLang_F_FiltroGlobal->addCustom([this](int idioma) {
        const QStringList criterio{QStringLiteral("Critério de Seleção"), QStringLiteral("Criterio de Selección"),
                                   QStringLiteral("Selection Criteria")};
        const QStringList classificacao{QStringLiteral("Classificação"), QStringLiteral("Ordenación"),
                                        QStringLiteral("Sorting")};
        const int i = idioma >= 1 && idioma <= 3 ? idioma - 1 : 0;
        PageControl1->setTabText(0, criterio[i]);
        PageControl1->setTabText(1, classificacao[i]);
    });
    siLang_F_FiltroGlobal->apply();
}

QString TF_FiltroGlobal::traduz(const QString& portugues) const {
    return siLang_F_FiltroGlobal ? siLang_F_FiltroGlobal->string(portugues) : portugues;
}
