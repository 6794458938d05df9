/*
 * Gets a save path from the installed responder or, with none, from a modal Qt dialog filled from
 * the same request; either way an empty optional means that no file was chosen.
 */
#include "platform/ui/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>

#include "platform/ui/LanguageDispatcher.h"

namespace ui {
namespace {

FileDialogs::SaveResponder& saveResponder() {
    // A local static is built at first use, so a responder can be installed even during static
    // initialisation.
    static FileDialogs::SaveResponder r;
    return r;
}

// The dialog's own words.
struct Label {
    QFileDialog::DialogLabel label;
    Translated text;
};
const Label kLabels[] = {
    {QFileDialog::LookIn, {"Salvar em:", "Guardar en:", "Look in:"}},
    {QFileDialog::FileName, {"Nome do arquivo:", "Nombre del archivo:", "File name:"}},
    {QFileDialog::FileType, {"Tipo:", "Tipo:", "Files of type:"}},
    {QFileDialog::Accept, {"&Salvar", "&Guardar", "&Save"}},
    {QFileDialog::Reject, {"Cancela", "Cancelar", "Cancel"}},
};

}  // namespace

std::optional<QString> FileDialogs::saveFileName(const SaveFileRecord& request) {
    if (saveResponder()) return saveResponder()(request);
    QFileDialog dialog(QApplication::activeWindow(), request.caption, request.path, request.filter);
    dialog.setObjectName(QStringLiteral("SD_Arquivo"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Qt's own dialog, so that its words follow the module's language.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    for (const Label& l : kLabels) dialog.setLabelText(l.label, l.text.text());
    // Acceptance with an empty selection counts as a cancel, so constFirst() below always has an
    // element.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

// An empty function brings the real dialog back.
void FileDialogs::setSaveResponder(SaveResponder r) { saveResponder() = std::move(r); }

}  // namespace ui
