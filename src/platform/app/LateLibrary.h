#pragma once

#include <QLibrary>
#include <QString>
#include <stdexcept>
#include <string>

namespace app {

// A shared library opened at its first use instead of with the program: a library that only one
// export needs (the PDF writer's, the spreadsheet's) then costs the host's loading of the plug-in
// nothing. Functions are looked up by name as the type their header declares; a library or function
// that cannot be found is a clear error at that use.
class LateLibrary
{
public:
    explicit LateLibrary(const QString &fileName) : m_library(fileName) { }

    // `Function` is the function's type, as in decltype(::name).
    template <class Function> Function *resolve(const char *name)
    {
        if (!m_library.isLoaded() && !m_library.load())
            throw std::runtime_error("Cannot load " + m_library.fileName().toStdString() + ": "
                + m_library.errorString().toStdString());
        QFunctionPointer found = m_library.resolve(name);
        if (!found)
            throw std::runtime_error(
                "Cannot find " + std::string(name) + " in " + m_library.fileName().toStdString());
        return reinterpret_cast<Function *>(found);
    }

private:
    QLibrary m_library;
};

} // namespace app

// Declares a struct `Type` with one pointer per function of `LIST(X)`, named as the function, and
// `const Type &accessor()` filling it from the library `fileName` (a QString expression) at the
// first call (a failed first call is tried again at the next).
#define R206_LATE_MEMBER(name) decltype(&::name) name = nullptr;
#define R206_LATE_RESOLVE(name) api.name = library.resolve<decltype(::name)>(#name);
#define R206_LATE_FUNCTIONS(Type, accessor, fileName, LIST)                                                \
    struct Type                                                                                            \
    {                                                                                                      \
        LIST(R206_LATE_MEMBER)                                                                             \
    };                                                                                                     \
    const Type &accessor()                                                                                 \
    {                                                                                                      \
        static const Type resolved = [] {                                                                  \
            static app::LateLibrary library{fileName};                                          \
            Type api;                                                                                      \
            LIST(R206_LATE_RESOLVE)                                                                        \
            return api;                                                                                    \
        }();                                                                                               \
        return resolved;                                                                                   \
    }
