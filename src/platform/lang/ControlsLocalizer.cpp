#include "ControlsLocalizer.h"

#include <QFile>
#include <QTextStream>
#include <stdexcept>

namespace lang {

void ControlsLocalizer::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("Cannot open translation file: " + path.toStdString());
    m_languages.clear();
    m_texts.clear();
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QString section;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        bool numeric = false;
        if (section.compare(QLatin1String("Languages"), Qt::CaseInsensitive) == 0) {
            const int number = key.toInt(&numeric);
            if (numeric)
                m_languages[number] = value;
        } else if (const int number = section.toInt(&numeric); numeric) {
            m_texts[number].insert(key, value);
        }
    }
}

QStringList ControlsLocalizer::languageNames() const
{
    QStringList names;
    for (const auto &[number, name] : m_languages)
        names << name;
    return names;
}

QString ControlsLocalizer::text(const QString &id, const QString &builtIn) const
{
    if (!m_active)
        return builtIn;
    const auto language = m_texts.find(m_language);
    if (language == m_texts.end())
        return builtIn;
    return language->second.value(id, builtIn);
}

} // namespace lang
