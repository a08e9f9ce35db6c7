#pragma once

#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
