#include "SharedDispatcher.h"

#include "platform/lang/LangDispatcher.h"

#include <QPointer>

namespace framework {

namespace {
QPointer<lang::LangDispatcher> &shared()
{
    static QPointer<lang::LangDispatcher> dispatcher;
    return dispatcher;
}
} // namespace

lang::LangDispatcher *sharedLanguageDispatcher()
{
    return shared();
}

void setSharedLanguageDispatcher(lang::LangDispatcher *dispatcher)
{
    shared() = dispatcher;
}

} // namespace framework
