// For tests that change this process's environment: the variables as they were
// when it is made, put back when it goes.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

class SavedEnvironment
{
public:
    explicit SavedEnvironment(QList<const char *> names) : m_names(std::move(names))
    {
        for (const char *name : m_names)
            m_values.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                            : std::nullopt);
    }
    ~SavedEnvironment()
    {
        for (qsizetype i = 0; i < m_names.size(); ++i) {
            if (m_values[i])
                qputenv(m_names[i], *m_values[i]);
            else
                qunsetenv(m_names[i]);
        }
    }
    SavedEnvironment(const SavedEnvironment &) = delete;
    SavedEnvironment &operator=(const SavedEnvironment &) = delete;

private:
    QList<const char *> m_names;
    QList<std::optional<QByteArray>> m_values;
};

// An empty value unsets the variable.
inline void setVariable(const char *name, const QString &value)
{
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value.toLocal8Bit());
}
