#pragma once
// The module's error dialog: every failure that reaches the module's
// application object is shown here, in the words the suite's server gives
// for the technical message, which stays available for support through the
// memo's pop-up menu. A database that stayed locked by other writers is
// told in the user's language, without asking the busy database. Errors of the online accounting show the list of
// accounting inconsistencies instead.
#include <QDialog>
#include <exception>

namespace ui {
class LangComponent;
}

class QMenu;
class QPlainTextEdit;
class QPushButton;

class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    // The application's unhandled-exception handler.
    void Translate(QObject* sender, std::exception_ptr e);
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    QString sMensagemTecnica;
    QPushButton* SpeedButton1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    ui::LangComponent* siLang_F_Erro = nullptr;

private:
    // The dialog with the server's text for a technical message.
    void showMessage(const QString& message);
    // The dialog with a text of the module's own for a technical message.
    void showText(const QString& text, const QString& message);
    void showOnlineAccountingInconsistencies();
    QWidget* janelaDona() const;
    void centraNaJanelaDona();
    void ajustaAoTexto();

    static constexpr int kLarguraMinima = 420;
    static constexpr int kAlturaMinima = 190;
};

extern TF_Erro* F_Erro;

// The text of an exception as the dialog receives it.
QString exceptionMessage(std::exception_ptr e);
