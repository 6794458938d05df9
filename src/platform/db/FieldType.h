#pragma once

namespace db {

// Types of fields and parameters. Numbers are always doubles; dates are
// date-times stored as day numbers by the engine.
enum class FieldType { Unknown, Float, String, DateTime, Blob };

}  // namespace db
