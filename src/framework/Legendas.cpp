/*
 * Registers a language callback that retranslates search buttons, recognised by their current
 * hint.
 */
#include "framework/Legendas.h"

#include <QPointer>
#include <QWidget>

#include "platform/ui/SpeedButton.h"

namespace legenda {

namespace {
constexpr Legenda kPesquisar{"Pesquisar (F3)", "Buscar (F3)", "Search (F3)"};
}

void traduzPesquisas(ui::LangComponent& lang, QWidget* janela) {
    QPointer<QWidget> w(janela);
    lang.addCustom([w](int idioma) {
        if (!w) return;
        for (ui::SpeedButton* b : w->findChildren<ui::SpeedButton*>()) {
            const QString dica = b->hint();
            // An earlier switch may have left the hint in any language, so all three are compared;
            // other buttons keep theirs.
            if (dica == em(kPesquisar, 1) || dica == em(kPesquisar, 2) || dica == em(kPesquisar, 3))
                b->setHint(em(kPesquisar, idioma));
        }
    });
}

}  // namespace legenda
