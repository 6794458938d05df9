// The filter dialog's captions and messages in the module's three languages
// (Portuguese, Spanish, English, in the language dispatcher's order).
#include <QGroupBox>
#include <QTabWidget>

#include "framework/C_FiltroGlobal.h"
#include "platform/ui/LanguageDispatcher.h"

namespace {

// Fills `lang` with the captions that belong to a named control. Each row gives the control's
// object name, the property to set, then the Portuguese, Spanish and English texts; the row with
// the empty name carries the window title. The name has to equal the control's objectName, so
// renaming a control in the dialog means changing its row here too.
void adicionaLegendas(ui::LangComponent& lang) {
    // The letter after & is the control's Alt key, and within one language no two captions of this
    // table share it. In English Cancel holds C, so Clear takes L ("C&lear"), Restore R, Add A and
    // Remove M. Check the whole column before changing one of them, since Qt does not click a
    // button when its shortcut is ambiguous.
    lang.addTexts({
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
        // R is the restore button's.
        {"B_Remove", "text", "<< Re&move", "<< &Quita", "<< Re&move"},
        {"ckDesc", "text", "Decrescente", "Descendente", "Descending"},
    });
}

// Messages and prompts, each known by its Portuguese text.
void adicionaMensagens(ui::LangComponent& lang) {
    // These rows have neither control nor property, so the Portuguese text itself is the key that
    // traduz looks up. It must match the caller's text character for character, with its \r,
    // spaces and punctuation. Where a text holds %1 the caller translates first and fills in the
    // value afterwards: "Campo desconhecido: %1" is a key, the same text with a field name in it
    // is not. Each translation keeps the %1 so that the value has a place in every language.
    lang.addTexts({
        {nullptr, nullptr, "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.",
         "¡Error en el filtro!\rVerifique si el CRITERIO DE SELECCIÓN no tiene errores.",
         "Filter error!\rCheck the SELECTION CRITERIA for mistakes."},
        {nullptr, nullptr, "Campo desconhecido: %1", "Campo desconocido: %1", "Unknown field: %1"},
        {nullptr, nullptr, "Erro de sintaxe perto de: %1", "Error de sintaxis cerca de: %1", "Syntax error near: %1"},
        {nullptr, nullptr, "O critério está incompleto.", "El criterio está incompleto.", "The criteria are incomplete."},
        {nullptr, nullptr, "O critério é longo demais: o limite é de %1 caracteres.",
         "El criterio es demasiado largo: el límite es de %1 caracteres.",
         "The criteria are too long: the limit is %1 characters."},
        {nullptr, nullptr, "O critério tem parênteses ou CASE aninhados demais: o limite é de %1 níveis.",
         "El criterio tiene demasiados paréntesis o CASE anidados: el límite es de %1 niveles.",
         "The criteria nest too many parentheses or CASE: the limit is %1 levels."},
        {nullptr, nullptr, "A consulta passou do tempo limite de %1 segundos e foi interrompida.",
         "La consulta superó el tiempo límite de %1 segundos y fue interrumpida.",
         "The query ran past its time limit of %1 seconds and was stopped."},
        {nullptr, nullptr, "A consulta precisou de memória demais e foi interrompida.",
         "La consulta necesitó demasiada memoria y fue interrumpida.",
         "The query needed too much memory and was stopped."},
        {nullptr, nullptr, "A consulta foi cancelada.", "La consulta fue cancelada.", "The query was cancelled."},
        {nullptr, nullptr, "Um valor do critério passa do tamanho permitido.",
         "Un valor del criterio supera el tamaño permitido.", "A value in the criteria is larger than allowed."},
        {nullptr, nullptr, "O critério usa uma função ou um comando que não é permitido aqui.",
         "El criterio usa una función o un comando que no está permitido aquí.",
         "The criteria use a function or a command that is not allowed here."},
        {nullptr, nullptr, "Selecione um campo disponível!", "¡Seleccione un campo disponible!", "Select an available field!"},
        {nullptr, nullptr, "Nenhum campo foi selecionado !", "¡Ningún campo fue seleccionado!", "No field was selected!"},
        {nullptr, nullptr, "Data Inválida!\n\rEstilo válido : DD/MM/AAAA", "¡Fecha inválida!\n\rFormato válido: DD/MM/AAAA",
         "Invalid date!\n\rValid format: DD/MM/YYYY"},
        {nullptr, nullptr, "Número Inválido: %1\n\rInforme algarismos, com vírgula ou ponto decimal (ex.: 1234,56).",
         "Número inválido: %1\n\rInforme dígitos, con coma o punto decimal (ej.: 1234,56).",
         "Invalid number: %1\n\rType digits, with a decimal comma or point (e.g. 1234.56)."},
        {nullptr, nullptr, "Valor igual a", "Valor igual a", "Value equal to"},
        {nullptr, nullptr, "Diferente de", "Diferente de", "Different from"},
        {nullptr, nullptr, "Menor que", "Menor que", "Less than"},
        {nullptr, nullptr, "Menor ou igual a", "Menor o igual a", "Less than or equal to"},
        {nullptr, nullptr, "Maior que", "Mayor que", "Greater than"},
        {nullptr, nullptr, "Maior ou igual a", "Mayor o igual a", "Greater than or equal to"},
        {nullptr, nullptr, "Iniciado por", "Iniciado por", "Starts with"},
        {nullptr, nullptr, "Contendo", "Contiene", "Contains"},
        {nullptr, nullptr, "Finalizado por", "Terminado en", "Ends with"},
        {nullptr, nullptr, "Valor Inicial", "Valor inicial", "Initial value"},
        {nullptr, nullptr, "Valor Final", "Valor final", "Final value"},
    });
}

}  // namespace

// Builds the dialog's language component in three steps: captions, messages, then the tab titles,
// which need code of their own. The apply at the end comes after all three, so that it finds
// everything registered.
void TF_FiltroGlobal::criaTraducoes() {
    // The dialog is the parent and so owns the component, which is deleted with it. From here on
    // traduz goes through the component instead of returning its argument.
    siLang_F_FiltroGlobal = new ui::LangComponent(this);
    siLang_F_FiltroGlobal->setObjectName(QStringLiteral("siLang_F_FiltroGlobal"));
    adicionaLegendas(*siLang_F_FiltroGlobal);
    adicionaMensagens(*siLang_F_FiltroGlobal);
    // The tab titles are set by page index, not as a property of a named control, so a table row
    // cannot express them. The function reads PageControl1 without a null check: the tab widget
    // and its two pages must exist before it runs.
    siLang_F_FiltroGlobal->addCustom([this](int idioma) {
        const QStringList criterio{QStringLiteral("Critério de Seleção"), QStringLiteral("Criterio de Selección"),
                                   QStringLiteral("Selection Criteria")};
        const QStringList classificacao{QStringLiteral("Classificação"), QStringLiteral("Ordenación"),
                                        QStringLiteral("Sorting")};
        // Languages count from 1 and the lists from 0, so language 2 gives index 1, "Criterio de
        // Selección". A number outside 1 to 3 falls back to index 0, Portuguese, which also keeps
        // the index inside the three-entry lists.
        const int i = idioma >= 1 && idioma <= 3 ? idioma - 1 : 0;
        // Page 0 is the criteria and page 1 the sorting; reordering the pages means swapping these
        // indices.
        PageControl1->setTabText(0, criterio[i]);
        PageControl1->setTabText(1, classificacao[i]);
    });
    // Shows the texts in the current language. The controls must already be created and named by
    // now.
    siLang_F_FiltroGlobal->apply();
}

// Returns the message in the language in force, found by its Portuguese wording in the rows of
// adicionaMensagens. A new message therefore needs a row there, under exactly the text passed
// here.
QString TF_FiltroGlobal::traduz(const QString& portugues) const {
    // While there is no component yet the Portuguese text comes back unchanged, so a message can
    // be asked for before criaTraducoes has run.
    return siLang_F_FiltroGlobal ? siLang_F_FiltroGlobal->string(portugues) : portugues;
}
