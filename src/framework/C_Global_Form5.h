#pragma once
// The second family of plain base windows, TF_Global_Form5 and
// TF_Single_Form5: the same tool bar strip and window life as
// TF_Global_Form / TF_Single_Form (C_Global_Form.h), with a one-pixel
// separator panel in the tool bar, a 65-pixel exit button with its glyph
// above the caption, and Enter in a memo starting a new line.
#include "framework/C_Global_Form.h"

// "<Inserir um Título>", 398 x 210, fixed border, centred, white font.
class TF_Global_Form5 : public framework::Form {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    // A flat tool bar button of this family, added at the end of ToolBar1:
    // 65 pixels wide, navy bold, its glyph above the caption and small enough
    // for both to fit the bar's 26-pixel height.
    ui::SpeedButton* addToolButton(const QString& name, const QString& caption, const QString& hint,
                                   const QString& glyph);

    ui::Panel* Panel_ToolBar = nullptr;
    QFrame* Bevel_Panel = nullptr;
    ui::Panel* Panel_TopToolBar = nullptr;
    ui::ToolBar* ToolBar1 = nullptr;
    ui::Panel* Panel_Separator_1 = nullptr;
};

// The simple window of the second family: sizeable, no maximise box, black
// font, B_Sair ("Fechar a tela"), Esc to close, Enter moving through the
// controls except in memos.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    void FormCreate() override;
    void FormKeyPress(QChar& Key) override;
    // Clicks B_Sair.
    virtual void Sair1Click();

    ui::SpeedButton* B_Sair = nullptr;
    ui::PopupMenu* PopupMenu3 = nullptr;
    QAction* Sair1 = nullptr;
};
