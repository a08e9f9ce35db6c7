#pragma once

#define FORMAT_EXPORT __attribute__((visibility("default")))
