#pragma once

#include "platform/app/Application.h"

#include <QStringList>

// Collects what reaches the application's exception handler while it lives.
class CapturedErrors
{
public:
    CapturedErrors()
    {
        app::Application::instance().setExceptionHandler(
            [this](const std::exception &error) { m_messages << QString::fromUtf8(error.what()); });
    }
    ~CapturedErrors() { app::Application::instance().setExceptionHandler({}); }
    const QStringList &messages() const { return m_messages; }

private:
    QStringList m_messages;
};
