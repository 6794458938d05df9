#pragma once
// A horizontal strip of the page, printed whole: the page header at the top of
// each page, the column header under it, one detail band per row of the data,
// group headers and footers where a group value changes, the summary after
// the data, the page footer at the bottom. A band is as wide as the page
// between its margins, so it widens when the page turns to landscape; its
// printables (owned, as children) are placed in units from its top left corner.
#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QVariant>
#include <functional>
#include <memory>

#include "platform/report/ReportTypes.h"
#include "platform/report/SysData.h"

namespace report {

class DBText;
class Expression;
class Image;
class Label;
class Printable;
class Shape;

class Band : public QObject {
    Q_OBJECT
public:
    // Room left between columns added side by side, and the first column's left.
    static constexpr int kColumnGap = 10;
    static constexpr int kFirstColumnLeft = 1;

    BandKind kind() const { return kind_; }
    Report* report() const;

    int width() const;  // the report's band width
    int height() const { return height_; }
    void setHeight(int h) { height_ = h; }
    // Background; invalid: none.
    QColor color() const { return color_; }
    void setColor(const QColor& c) { color_ = c; }
    bool frameTop() const { return frameTop_; }
    void setFrameTop(bool on) { frameTop_ = on; }
    bool frameBottom() const { return frameBottom_; }
    void setFrameBottom(bool on) { frameBottom_ = on; }
    // A disabled band is skipped with everything on it.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    // The font of text printables that set none of their own.
    QFont font() const { return font_; }
    void setFont(const QFont& f) { font_ = f; }
    // The application's font family, 10 points.
    static QFont defaultFont();

    // ---- group headers: a new group starts where the value of the group
    // field (or of the expression, when set) differs from the previous row's.
    const QString& groupField() const { return groupField_; }
    void setGroupField(const QString& name) { groupField_ = name; }
    std::function<QVariant()> groupExpression;
    // The footer band closing this header's group (after its last row).
    Band* groupFooter() const { return groupFooter_; }
    void setGroupFooter(Band* footer) { groupFooter_ = footer; }

    // ---- printables
    QList<Printable*> printables() const { return printables_; }
    Printable* printable(const QString& name) const;
    // Takes the printable; an empty name is replaced by a new one ("Label3").
    // Throws ReportError, keeping nothing, when the name is taken in the report.
    template <typename T>
    T* add(std::unique_ptr<T> p) {
        T* raw = p.get();
        insert(std::move(p));
        return raw;
    }
    Label* addLabel(const QString& name, const QString& caption, int left, int top, int width, int height);
    DBText* addDBText(const QString& name, const QString& fieldName, int left, int top, int width, int height);
    SysData* addSysData(const QString& name, SysData::Data data, int left, int top, int width, int height);
    Expression* addExpression(const QString& name, std::function<QString()> fn, int left, int top, int width,
                              int height);
    Image* addImage(const QString& name, int left, int top, int width, int height);
    Shape* addShape(const QString& name, ShapeKind shape, int left, int top, int width, int height);

    // The right edge (left + width) of the rightmost printable; 0 when empty.
    int rightmostEdge() const;
    // Where the next column starts: kFirstColumnLeft in an empty band,
    // kColumnGap to the right of the rightmost printable otherwise.
    int nextColumnLeft() const;
    // A label at nextColumnLeft(), one unit below the band's top, as high as
    // the band below that.
    Label* addLabelToRight(const QString& caption, int width, const QString& name = {});

    // Deletes the printable; false when it is not in this band.
    bool removePrintable(Printable* p);
    bool removePrintable(const QString& name);

protected:
    // A printable deleted by anyone leaves the list.
    void childEvent(QChildEvent* event) override;

private:
    friend class Report;
    Band(BandKind kind, QObject* parent);
    void insert(std::unique_ptr<Printable> p);
    QString newName(const Printable& p) const;

    BandKind kind_;
    int height_ = 40;
    QColor color_ = Qt::white;
    bool frameTop_ = false;
    bool frameBottom_ = false;
    bool enabled_ = true;
    QFont font_;
    QString groupField_;
    Band* groupFooter_ = nullptr;
    QList<Printable*> printables_;  // in the order added
};

}  // namespace report
