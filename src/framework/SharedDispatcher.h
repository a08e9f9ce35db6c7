#pragma once

namespace lang {
class LangDispatcher;
}

namespace framework {

// The plug-in's shared language dispatcher (the data module's siLangDispatcher_Main), which the
// translators of the windows follow. The data module sets it when it is created and clears it when
// it goes; nullptr while there is none.
lang::LangDispatcher *sharedLanguageDispatcher();
void setSharedLanguageDispatcher(lang::LangDispatcher *dispatcher);

} // namespace framework
