#pragma once

#if defined(PLATFORMDB_LIBRARY)
#define DB_EXPORT __attribute__((visibility("default")))
#else
#define DB_EXPORT __attribute__((visibility("default")))
#endif
