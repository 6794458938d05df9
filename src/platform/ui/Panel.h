#pragma once
// A panel: a frame with an optional raised or lowered bevel, a background
// colour and a centred caption.
#include <QFrame>

namespace ui {

class Panel : public QFrame {
    Q_OBJECT
public:
    enum class Bevel { None, Raised, Lowered };

    explicit Panel(QWidget* parent = nullptr);

    void setBevelOuter(Bevel bevel);
    Bevel bevelOuter() const { return bevel_; }
    // An invalid colour returns to the window's colour.
    void setColor(const QColor& color);
    QColor color() const;
    void setCaption(const QString& caption);
    const QString& caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Bevel bevel_ = Bevel::Raised;
    QString caption_;
};

}  // namespace ui
