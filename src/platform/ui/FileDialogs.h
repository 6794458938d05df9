#pragma once
// Every file name the module asks of the user goes through this service, so
// tests answer with a scripted responder as they answer message boxes. The
// real dialog is Qt's own, in the user's language (the main language
// dispatcher's).
#include <QString>
#include <functional>
#include <optional>

namespace ui {

// What a save dialog asked, as a responder sees it.
struct SaveFileRecord {
    QString caption;
    QString path;           // the folder and name offered
    QString filter;         // e.g. "Arquivos CSV (*.csv)"
    QString defaultSuffix;  // added to a name typed without one
};

class FileDialogs {
public:
    // The file to write, or nothing when the user cancelled. The real dialog
    // asks before an existing file is replaced.
    static std::optional<QString> saveFileName(const SaveFileRecord& request);

    // Tests install a responder; with none installed the real dialog opens.
    using SaveResponder = std::function<std::optional<QString>(const SaveFileRecord&)>;
    static void setSaveResponder(SaveResponder r);
};

}  // namespace ui
