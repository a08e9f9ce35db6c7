#pragma once

// A banded report design as plain data: page setup, bands, elements, all measures in millimetres.

#include <QColor>
#include <QString>
#include <vector>

namespace report {

enum class Align { Left, Center, Right };

struct Font
{
    QString family = QStringLiteral("Arial");
    double points = 10;
    bool bold = false;
    bool italic = false;

    friend bool operator==(const Font &, const Font &) = default;
};

struct PageSetup
{
    double paperWidth = 210.0;
    double paperHeight = 297.0;
    bool landscape = false; // swaps the paper's sides
    double marginLeft = 6.35;
    double marginTop = 6.35;
    double marginRight = 6.35;
    double marginBottom = 6.35;
    QString documentName = QStringLiteral("Report");

    double pageWidth() const { return landscape ? paperHeight : paperWidth; }
    double pageHeight() const { return landscape ? paperWidth : paperHeight; }
    double columnWidth() const { return pageWidth() - marginLeft - marginRight; }
};

enum class ElementKind { Label, DataField, Shape, Line, SystemVariable, Memo, Calc };
enum class SystemVariable { PageNumber, CurrentDate };
enum class CalcKind { Sum, Count };

// One thing a band prints, placed from the band's top left. Which members count depends on kind.
struct Element
{
    ElementKind kind = ElementKind::Label;
    QString name;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    QString text;   // Label, Memo
    QString column; // DataField, Calc
    QString displayFormat;
    Font font;
    Align alignment = Align::Left;
    bool autoSize = false; // Label: the width follows the text
    bool wordWrap = false;
    bool stretch = false;         // grows downwards with its text, and the band with it
    bool stretchWithBand = false; // Shape, Line: follows the band's final height
    QColor pen = Qt::black;       // outline, line and text colour
    QColor fill = Qt::white;      // Shape
    bool outlined = true;         // Shape
    double penWidthMm = 0.26;     // about 0.75 pt
    SystemVariable variable = SystemVariable::PageNumber;
    CalcKind calc = CalcKind::Sum;
    int resetGroup = -1; // Calc: index of the group whose start restarts it; -1 never
};

struct Band
{
    QString name;
    double height = 0;
    bool grows = false; // stretches to its tallest element
    std::vector<Element> elements;
};

struct Group
{
    QString name;
    QString breakColumn;
    Band header;
    Band footer;
    // The header is printed again at the top of a page on which the group goes on.
    bool reprintHeaderOnNewPage = true;
};

struct Design
{
    PageSetup page;
    Band pageHeader;
    std::vector<Group> groups; // outermost first
    Band detail;
    Band summary;
    Band pageFooter;
};

// Builders for the common elements; the caller adjusts the rest.
Element label(const QString &name, const QString &text, double left, double top, double width, double height,
    const Font &font, Align align = Align::Left);
Element dataField(const QString &name, const QString &column, double left, double top, double width, double height,
    const Font &font, Align align = Align::Left, const QString &displayFormat = {});
Element shape(const QString &name, double left, double top, double width, double height, const QColor &fill = Qt::white,
    bool outlined = true);
Element line(const QString &name, double left, double top, double width);
Element systemVariable(const QString &name, SystemVariable variable, double left, double top, double width,
    double height, const Font &font, Align align = Align::Left);
Element memo(
    const QString &name, const QString &text, double left, double top, double width, double height, const Font &font);
Element calc(const QString &name, CalcKind kind, const QString &column, int resetGroup, double left, double top,
    double width, double height, const Font &font, Align align = Align::Left, const QString &displayFormat = {});

// Font helpers: Arial in the given size.
Font arial(double points, bool bold = false);

} // namespace report
