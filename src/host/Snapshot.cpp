/*
 * Picks a visible top-level window and writes its picture as PNG, failing with kExitSnapshot.
 */
#include "host/Snapshot.h"

#include <QApplication>
#include <QImageWriter>
#include <QPixmap>
#include <QWidget>

#include "host/HostFailure.h"

namespace host {

QWidget* Snapshot::findModuleWindow() {
    QWidget* first = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        // Wins wherever it stands in the list; another visible window is returned only after the
        // whole list was searched.
        if (w->objectName() == QLatin1String("F_Requisicao_Novo")) return w;
        if (!first) first = w;
    }
    return first;
}

void Snapshot::save(QWidget* window, const QString& file) {
    if (!window) throw HostFailure(kExitSnapshot, QStringLiteral("O módulo não abriu nenhuma janela para a imagem."));
    const QPixmap picture = window->grab();
    // The format is fixed, so the suffix of the file name has no say.
    QImageWriter writer(file, "png");
    if (picture.isNull() || !writer.write(picture.toImage()))
        throw HostFailure(kExitSnapshot,
                          QStringLiteral("Não foi possível gravar a imagem %1: %2").arg(file, writer.errorString()));
}

}  // namespace host
