#pragma once
// Renders the module's main window into a PNG file, without a person (and
// without a display: it works on the offscreen platform).
#include <QString>

class QWidget;

namespace host {

class Snapshot {
public:
    // The module's first visible top-level window: the requisition list
    // ("F_Requisicao_Novo") when it is shown, else the first other one.
    static QWidget* findModuleWindow();
    // Writes the window's picture to `file`; throws HostFailure(kExitSnapshot)
    // when there is no window or the file cannot be written.
    static void save(QWidget* window, const QString& file);
};

}  // namespace host
