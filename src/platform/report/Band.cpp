/*
 * Creates, names and places the items of one report strip and lists them in the order added. The
 * typed add methods build an item, set its name and geometry, then pass it through add() to
 * insert(), which settles the name, makes the band its QObject parent and lists it. Removal relies
 * on Qt's child events: deleting an item, or giving it another parent, drops it from the list.
 */
#include "platform/report/Band.h"

#include <QChildEvent>
#include <QGuiApplication>
#include <algorithm>

#include "platform/report/DBText.h"
#include "platform/report/Expression.h"
#include "platform/report/Image.h"
#include "platform/report/Label.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/Shape.h"

namespace report {

Band::Band(BandKind kind, QObject* parent) : QObject(parent), kind_(kind), font_(defaultFont()) {}

// Null when the parent is not a Report, so callers test the result.
Report* Band::report() const { return qobject_cast<Report*>(parent()); }

int Band::width() const { return report() ? report()->bandWidth() : 0; }

QFont Band::defaultFont() {
    // Only the family is taken over, not the application's size, weight or style.
    QFont f(QGuiApplication::font().family());
    f.setPointSizeF(10.0);
    return f;
}

Printable* Band::printable(const QString& name) const {
    for (Printable* p : printables_)
        if (p->objectName() == name) return p;
    return nullptr;
}

QString Band::newName(const Printable& p) const {
    QString base;
    switch (p.kind()) {
    case ElementKind::Label: base = QStringLiteral("Label"); break;
    case ElementKind::DBText: base = QStringLiteral("DBText"); break;
    case ElementKind::SysData: base = QStringLiteral("SysData"); break;
    case ElementKind::Expression: base = QStringLiteral("Expression"); break;
    case ElementKind::Image: base = QStringLiteral("Image"); break;
    case ElementKind::Shape: base = QStringLiteral("Shape"); break;
    }
    // Counting restarts at 1 on each call, so a freed number is used again: with Label1 and Label3
    // taken, the result is Label2.
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (!report() || !report()->nameTaken(name)) return name;
    }
}

// The name is settled while the smart pointer still owns the item, so a throw destroys it and
// leaves the band unchanged.
void Band::insert(std::unique_ptr<Printable> p) {
    if (p->objectName().isEmpty()) p->setObjectName(newName(*p));
    else if (report() && report()->nameTaken(p->objectName()))
        throw ReportError(QStringLiteral("Já existe um item chamado \"%1\" no relatório.").arg(p->objectName()));
    p->setParent(this);
    // The band owns the item as its parent by now, so release() keeps it from being deleted at the
    // end of this method.
    printables_ << p.release();
}

Label* Band::addLabel(const QString& name, const QString& caption, int left, int top, int width, int height) {
    auto p = std::make_unique<Label>(caption);
    p->setObjectName(name);
    p->setGeometry(left, top, width, height);
    return add(std::move(p));
}

DBText* Band::addDBText(const QString& name, const QString& fieldName, int left, int top, int width, int height) {
    auto p = std::make_unique<DBText>(fieldName);
    p->setObjectName(name);
    p->setGeometry(left, top, width, height);
    return add(std::move(p));
}

SysData* Band::addSysData(const QString& name, SysData::Data data, int left, int top, int width, int height) {
    auto p = std::make_unique<SysData>(data);
    p->setObjectName(name);
    p->setGeometry(left, top, width, height);
    return add(std::move(p));
}

Expression* Band::addExpression(const QString& name, std::function<QString()> fn, int left, int top, int width,
                                int height) {
    auto p = std::make_unique<Expression>(std::move(fn));
    p->setObjectName(name);
    p->setGeometry(left, top, width, height);
    return add(std::move(p));
}

Image* Band::addImage(const QString& name, int left, int top, int width, int height) {
    auto p = std::make_unique<Image>();
    p->setObjectName(name);
    p->setGeometry(left, top, width, height);
    return add(std::move(p));
}

Shape* Band::addShape(const QString& name, ShapeKind shape, int left, int top, int width, int height) {
    auto p = std::make_unique<Shape>(shape);
    p->setObjectName(name);
    p->setGeometry(left, top, width, height);
    return add(std::move(p));
}

int Band::rightmostEdge() const {
    int edge = 0;
    for (const Printable* p : printables_) edge = std::max(edge, p->right());
    return edge;
}

int Band::nextColumnLeft() const {
    // A first column 50 wide spans 1 to 51, so the next one starts at 61.
    return printables_.isEmpty() ? kFirstColumnLeft : rightmostEdge() + kColumnGap;
}

Label* Band::addLabelToRight(const QString& caption, int width, const QString& name) {
    // At the default height of 40 the label is 39 high, and a band of height 0 still gets a label
    // 1 high. An empty name is filled in by insert().
    return addLabel(name, caption, nextColumnLeft(), 1, width, std::max(1, height_ - 1));
}

bool Band::removePrintable(Printable* p) {
    // Membership is checked before the delete, so an item of another band is left alone.
    if (!p || !printables_.contains(p)) return false;
    delete p;  // childEvent takes it off the list
    return true;
}

void Band::childEvent(QChildEvent* event) {
    // The child may be half destroyed: compare addresses only.
    if (event->removed())
        printables_.removeIf([child = event->child()](Printable* p) { return static_cast<QObject*>(p) == child; });
    QObject::childEvent(event);
}

// An unknown name looks up as null, which the pointer overload answers with false.
bool Band::removePrintable(const QString& name) { return removePrintable(printable(name)); }

}  // namespace report
