#pragma once

namespace db {

enum class FieldType { Unknown, Float, Integer, Date, DateTime, Text };

} // namespace db
