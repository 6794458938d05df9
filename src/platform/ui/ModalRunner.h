#pragma once
// Every modal show of the module goes through one runner, so tests can drive
// a window (fill fields, press buttons) and close it instead of waiting for a
// person. Without a test runner the window is shown application-modal and an
// event loop runs until it is hidden or closed.
#include <functional>

class QWidget;

namespace ui {

// Result codes of a modal window.
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

class ModalRunner {
public:
    // Shows `w` modally and returns its modal result (the window's
    // "modalResult" property, or mrCancel when it was closed without one).
    static int exec(QWidget* w);

    using Runner = std::function<int(QWidget*)>;
    // A test runner receives the window already shown; it returns the result.
    static void setRunner(Runner r);
    static bool hasRunner();

    // Sets the result a window returns and closes it (a button's ModalResult).
    static void finish(QWidget* w, int result);
    static int result(const QWidget* w);
};

}  // namespace ui
