#pragma once
// The captions of the actions the module's windows share (exit, new, save,
// change, delete, filter, print, confirm, cancel, add, modify) and of the
// fields several windows show (the commitment or account), in the
// language dispatcher's three languages, Portuguese, Spanish and English.
// The base windows that declare these actions translate them, so a derived
// window's tool bar and menus never mix languages. Every caption keeps one
// accelerator, on a letter every keyboard types.
#include <QString>

class QWidget;

#include "platform/ui/LanguageDispatcher.h"

namespace legenda {

struct Legenda {
    const char* pt;
    const char* es;
    const char* en;
};

inline constexpr Legenda kSair{"&Sair", "&Salir", "E&xit"};
inline constexpr Legenda kNovo{"&Novo", "&Nuevo", "&New"};
inline constexpr Legenda kGrava{"&Grava", "&Graba", "&Save"};
inline constexpr Legenda kAltera{"&Altera", "&Edita", "&Edit"};
inline constexpr Legenda kExclui{"&Exclui", "&Borra", "&Delete"};
inline constexpr Legenda kFiltro{"&Filtro", "&Filtro", "&Filter"};
inline constexpr Legenda kImprime{"&Imprime", "&Imprime", "&Print"};
inline constexpr Legenda kOK{"&OK", "&OK", "&OK"};
inline constexpr Legenda kCancela{"&Cancela", "&Cancelar", "&Cancel"};
inline constexpr Legenda kAdiciona{"&Adiciona", "&Añade", "&Add"};
inline constexpr Legenda kModifica{"&Modifica", "&Modifica", "&Modify"};
inline constexpr Legenda kLocaliza{"&Localizar", "&Localizar", "&Find"};
// The caption of a commitment field, which holds an accounting account
// under the unified chart of accounts.
inline constexpr Legenda kEmpenho{"Empenho", "Compromiso", "Commitment"};
inline constexpr Legenda kContaContabil{"Conta Contábil", "Cuenta Contable", "Account"};

inline const Legenda& empenhoOuConta(bool planoContasUnificado) {
    return planoContasUnificado ? kContaContabil : kEmpenho;
}

// The text of `l` in language `idioma` (1 Portuguese, 2 Spanish, 3 English;
// any other number Portuguese).
inline QString em(const Legenda& l, int idioma) {
    return QString::fromUtf8(idioma == 2 ? l.es : idioma == 3 ? l.en : l.pt);
}

// A row of a translation table: `legenda` as the `propriedade` of `objeto`.
inline ui::LangComponent::Text texto(const char* objeto, const Legenda& l, const char* propriedade = "text") {
    return {objeto, propriedade, l.pt, l.es, l.en};
}

// The hint of every search button of `janela` ("Pesquisar (F3)") in the
// language of `lang`.
void traduzPesquisas(ui::LangComponent& lang, QWidget* janela);

}  // namespace legenda
