#pragma once
// The module's application object: it owns the process-wide objects (the
// shared data module, the error dialog, the search dialogs, the requisition
// windows) from the library's load to its unload, and it is where every
// unhandled exception of the module's handlers ends.
#include <QList>
#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>

class QWidget;

class ModuleApplication : public QObject {
    Q_OBJECT
public:
    // The application object; null before the library's load step and after
    // its unload.
    static ModuleApplication* instance();

    // The library's main block: creates the process-wide objects and sets
    // the short date format. Runs once; later calls do nothing.
    static void load();
    // Releases whatever is still owned (windows left alive, the multi-select
    // dialog) when the library is unloaded.
    static void unload();
    static bool loaded();

    // Takes ownership of a top-level window: released at unload unless it
    // was freed before.
    void own(QWidget* window);
    // The windows it owns that are still alive, oldest first.
    QList<QWidget*> ownedWindows() const;

    // Makes sure the application has its window handle (a GUI application).
    void HandleNeeded();

    // The application's unhandled-exception handler (Application.OnException).
    std::function<void(QObject* sender, std::exception_ptr e)> OnException;
    // Hands an exception to OnException; with none set the platform's
    // default box shows it.
    void handleException(QObject* sender, std::exception_ptr e);

private:
    ModuleApplication();
    ~ModuleApplication() override;

    QList<QPointer<QWidget>> windows_;
};
