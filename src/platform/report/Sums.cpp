#include "Sums.h"

namespace report {

namespace {

void collect(const Band &band, std::vector<const Element *> &out)
{
    for (const Element &e : band.elements) {
        if (e.kind == ElementKind::Calc)
            out.push_back(&e);
    }
}

} // namespace

Sums::Sums(const Design &design)
{
    std::vector<const Element *> calcs;
    collect(design.pageHeader, calcs);
    for (const Group &g : design.groups) {
        collect(g.header, calcs);
        collect(g.footer, calcs);
    }
    collect(design.detail, calcs);
    collect(design.summary, calcs);
    collect(design.pageFooter, calcs);
    for (const Element *e : calcs)
        m_accumulators.insert(key(*e), Accumulator{e->calc, e->column, e->resetGroup});
}

QString Sums::key(const Element &calc)
{
    return QString::number(int(calc.calc)) + QLatin1Char('|') + QString::number(calc.resetGroup) + QLatin1Char('|')
        + calc.column.toUpper();
}

void Sums::addRow(const std::function<QVariant(const QString &column)> &value)
{
    for (Accumulator &a : m_accumulators) {
        ++a.count;
        if (a.kind == CalcKind::Sum) {
            const QVariant v = value(a.column);
            if (!v.isNull())
                a.sum += v.toDouble();
        }
    }
}

void Sums::restartFrom(int group)
{
    for (Accumulator &a : m_accumulators) {
        if (a.resetGroup >= group) {
            a.sum = 0;
            a.count = 0;
        }
    }
}

QVariant Sums::value(const Element &calc) const
{
    const auto it = m_accumulators.constFind(key(calc));
    if (it == m_accumulators.cend())
        return {};
    return it->kind == CalcKind::Sum ? QVariant(it->sum) : QVariant(it->count);
}

} // namespace report
