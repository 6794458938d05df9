#pragma once
// The plain base windows of the framework, TF_Global_Form and TF_Single_Form,
// and the window life that both base families share (framework::Form).
//
// A derived window:
// - is created with CreateForm<T>(...), which runs its FormCreate once the
//   whole window exists (a window created with plain `new` runs FormCreate
//   at its first showing at the latest);
// - overrides the handlers it needs (FormCreate, FormShow, FormDestroy,
//   FormKeyPress, B_SairClick, Sair1Click) and calls the base handler first;
// - adds its tool bar buttons to ToolBar1 (after B_Sair) and its content to
//   clientLayout(), below the tool bar strip;
// - is shown modally through ui::ModalRunner::exec or modelessly with show();
//   B_Sair, Esc and the close box close it (a modal run then returns
//   mrCancel unless a result was set), and nothing more: whoever created it
//   decides whether it is hidden for later or released (Release, Free).
#include <QChar>
#include <QVBoxLayout>  // clientLayout(), used by every derived window
#include <QWidget>
#include <utility>

class QAction;
class QFrame;
class QKeyEvent;

namespace ui {
class DBGrid;
class LangComponent;
class Panel;
class PopupMenu;
class SpeedButton;
class ToolBar;
}  // namespace ui

namespace framework {

class Form : public QWidget {
    Q_OBJECT
public:
    enum class BorderStyle { Single, Sizeable };  // Single: the user cannot resize it
    enum BorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // ---- handlers; the window runs each of them guarded (an exception
    // reaches the module's error dialog, never Qt).
    // Once, when the window is complete (see Created).
    virtual void FormCreate() {}
    // Each time the window is shown.
    virtual void FormShow() {}
    // Once, when the window is released through Release, Free or deleteLater.
    virtual void FormDestroy() {}
    // With key preview on: each character key of the window (13 for Enter,
    // 27 for Esc) before the focused control sees it. Setting Key to null
    // swallows the key; any other change is not applied. Keys that trigger
    // a menu shortcut never arrive here.
    virtual void FormKeyPress(QChar& Key) { Q_UNUSED(Key) }
    // Closes the window.
    virtual void B_SairClick();

    // Runs FormCreate unless it has run already.
    void Created();
    bool isCreated() const { return created_; }
    // Run FormDestroy, then delete the window at the next return to the event
    // loop (Release) or at once (Free).
    void Release();
    void Free();

    bool keyPreview() const { return keyPreviewFilter_ != nullptr; }
    void setKeyPreview(bool on);
    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle style);
    int borderIcons() const { return borderIcons_; }
    void setBorderIcons(int icons);

    // Where a derived window puts its content: the area below the tool bar
    // strip, which takes whatever height the window has beyond the strip.
    QVBoxLayout* clientLayout() const { return clientLayout_; }

protected:
    // Puts the tool bar strip at the top of the window, above the client area.
    void placeToolBarStrip(QWidget* strip);
    // The Enter rule of the simple windows: in a data grid the key stays for
    // the grid and its selected column moves one to the right (from the last
    // back to the first); in a memo, when memoTakesEnter, the key is left
    // alone so it starts a new line; anywhere else the key is swallowed and
    // the focus moves to the next control in tab order.
    void enterKey(QChar& Key, bool memoTakesEnter);
    // Leaves `from` (its exit step runs) and focuses the next control in
    // tab order that is shown and enabled by then.
    void moveToNextControl(QWidget* from);

    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    class KeyPreview;
    void runDestroy();
    // Whether a key press delivered to `w` is one the key preview handles;
    // true when FormKeyPress swallowed it.
    bool previewKey(QWidget* w, QKeyEvent* e);

    QVBoxLayout* layout_;
    QVBoxLayout* clientLayout_;
    KeyPreview* keyPreviewFilter_ = nullptr;
    BorderStyle borderStyle_ = BorderStyle::Single;
    int borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    bool created_ = false;
    bool destroyed_ = false;
    bool placed_ = false;
};

// Creates a window and runs its FormCreate, the most derived one, at once.
template <class T, class... Args>
T* CreateForm(Args&&... args) {
    T* form = new T(std::forward<Args>(args)...);
    form->Created();
    return form;
}

}  // namespace framework

// "<Inserir um Título>", 400 x 212, fixed border, centred on the screen, with
// the white tool bar strip and nothing else.
class TF_Global_Form : public framework::Form {
    Q_OBJECT
public:
    explicit TF_Global_Form(QWidget* parent = nullptr);

    ui::Panel* Panel_ToolBar = nullptr;
    QFrame* Bevel_Panel = nullptr;
    ui::Panel* Panel_TopToolBar = nullptr;
    ui::ToolBar* ToolBar1 = nullptr;
};

// The simple window: sizeable, no maximise box, the exit button B_Sair, Esc
// to close (PopupMenu3's Sair1) and Enter moving through the controls.
class TF_Single_Form : public TF_Global_Form {
    Q_OBJECT
public:
    explicit TF_Single_Form(QWidget* parent = nullptr);

    void FormCreate() override;
    void FormKeyPress(QChar& Key) override;
    // Clicks B_Sair.
    virtual void Sair1Click();

    ui::SpeedButton* B_Sair = nullptr;
    ui::PopupMenu* PopupMenu3 = nullptr;
    QAction* Sair1 = nullptr;
};
