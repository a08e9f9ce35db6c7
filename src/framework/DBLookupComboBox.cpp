#include "DBLookupComboBox.h"

#include "platform/app/Guard.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <QSignalBlocker>

namespace {
// The column of a field of the list; fieldByName() raises the error for a name the list lacks.
int columnOf(db::Query &list, const QString &name)
{
    const db::Field &field = list.fieldByName(name);
    for (int i = 0; i < list.fieldCount(); ++i)
        if (&list.field(i) == &field)
            return i;
    return 0;
}

bool sameKey(const QVariant &a, const QVariant &b)
{
    bool numericA = false;
    bool numericB = false;
    const double x = a.toDouble(&numericA);
    const double y = b.toDouble(&numericB);
    return numericA && numericB ? x == y : a.toString() == b.toString();
}
} // namespace

TDBLookupComboBox::TDBLookupComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    // Any change the user makes (click, keys, wheel); setKeyValue() and reload() change it quietly.
    app::on(this, &QComboBox::currentIndexChanged, this, [this](int index) { rowChosen(index); });
}

void TDBLookupComboBox::setListSource(db::Query *query)
{
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = query;
    if (m_list) {
        app::on(m_list, &db::Query::opened, this, [this] { reload(); });
        app::on(m_list, &db::Query::closed, this, [this] { reload(); });
        connect(m_list, &QObject::destroyed, this, [this] { m_list = nullptr; });
    }
    reload();
}

void TDBLookupComboBox::reload()
{
    const QSignalBlocker quiet(this);
    clear();
    if (!m_list || !m_list->active())
        return;
    const int keyColumn = columnOf(*m_list, m_keyField);
    const int shownColumn = columnOf(*m_list, m_listField);
    for (int row = 0; row < m_list->recordCount(); ++row)
        addItem(m_list->valueAt(row, shownColumn).toString(), m_list->valueAt(row, keyColumn));
    setCurrentIndex(-1);
}

QVariant TDBLookupComboBox::keyValue() const
{
    return currentIndex() < 0 ? QVariant() : itemData(currentIndex());
}

void TDBLookupComboBox::setKeyValue(const QVariant &key)
{
    int found = -1;
    if (key.isValid() && !key.isNull()) {
        for (int i = 0; i < count() && found < 0; ++i) {
            if (sameKey(itemData(i), key))
                found = i;
        }
    }
    const QSignalBlocker quiet(this);
    setCurrentIndex(found);
    if (found >= 0 && m_list)
        m_list->setRecNo(found);
}

void TDBLookupComboBox::rowChosen(int index)
{
    if (index >= 0 && m_list && m_list->active())
        m_list->setRecNo(index);
}
