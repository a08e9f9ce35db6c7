#pragma once

#include <QComboBox>
#include <QPointer>
#include <QVariant>

namespace db {
class Query;
}

// A lookup box over a list query: it lists the ListField of the query's rows and holds the KeyField
// of the row shown. Setting the key shows its row and moves the query's current row to it; a key the
// list lacks shows nothing and leaves the query where it was. Choosing a row does the same as
// setting its key. The list is read again whenever the query opens.
class TDBLookupComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QVariant KeyValue READ keyValue WRITE setKeyValue)
    Q_PROPERTY(QString KeyField READ keyField WRITE setKeyField)
    Q_PROPERTY(QString ListField READ listField WRITE setListField)
public:
    explicit TDBLookupComboBox(QWidget *parent = nullptr);

    void setListSource(db::Query *query);
    db::Query *listSource() const { return m_list; }
    QString keyField() const { return m_keyField; }
    void setKeyField(const QString &name) { m_keyField = name; }
    QString listField() const { return m_listField; }
    void setListField(const QString &name) { m_listField = name; }

    // Null while the box shows no row.
    QVariant keyValue() const;
    void setKeyValue(const QVariant &key);

private:
    void reload();
    void rowChosen(int index);

    db::Query *m_list = nullptr; // not owned; forgotten when it is destroyed
    QString m_keyField;
    QString m_listField;
};
