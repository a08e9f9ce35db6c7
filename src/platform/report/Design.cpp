#include "Design.h"

namespace report {

namespace {

Element placed(ElementKind kind, const QString &name, double left, double top, double width, double height)
{
    Element e;
    e.kind = kind;
    e.name = name;
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = height;
    return e;
}

} // namespace

Element label(const QString &name, const QString &text, double left, double top, double width, double height,
    const Font &font, Align align)
{
    Element e = placed(ElementKind::Label, name, left, top, width, height);
    e.text = text;
    e.font = font;
    e.alignment = align;
    return e;
}

Element dataField(const QString &name, const QString &column, double left, double top, double width, double height,
    const Font &font, Align align, const QString &displayFormat)
{
    Element e = placed(ElementKind::DataField, name, left, top, width, height);
    e.column = column;
    e.font = font;
    e.alignment = align;
    e.displayFormat = displayFormat;
    return e;
}

Element shape(
    const QString &name, double left, double top, double width, double height, const QColor &fill, bool outlined)
{
    Element e = placed(ElementKind::Shape, name, left, top, width, height);
    e.fill = fill;
    e.outlined = outlined;
    return e;
}

Element line(const QString &name, double left, double top, double width)
{
    return placed(ElementKind::Line, name, left, top, width, 0);
}

Element systemVariable(const QString &name, SystemVariable variable, double left, double top, double width,
    double height, const Font &font, Align align)
{
    Element e = placed(ElementKind::SystemVariable, name, left, top, width, height);
    e.variable = variable;
    e.font = font;
    e.alignment = align;
    return e;
}

Element memo(
    const QString &name, const QString &text, double left, double top, double width, double height, const Font &font)
{
    Element e = placed(ElementKind::Memo, name, left, top, width, height);
    e.text = text;
    e.font = font;
    e.wordWrap = true;
    e.stretch = true;
    return e;
}

Element calc(const QString &name, CalcKind kind, const QString &column, int resetGroup, double left, double top,
    double width, double height, const Font &font, Align align, const QString &displayFormat)
{
    Element e = placed(ElementKind::Calc, name, left, top, width, height);
    e.calc = kind;
    e.column = column;
    e.resetGroup = resetGroup;
    e.font = font;
    e.alignment = align;
    e.displayFormat = displayFormat;
    return e;
}

Font arial(double points, bool bold)
{
    Font f;
    f.points = points;
    f.bold = bold;
    return f;
}

} // namespace report
