#pragma once
// Every connection the program opens on a database file goes through here:
// nothing a file or a statement holds can reach native memory, load code or
// touch other files through the engine.
struct sqlite3;

namespace suite {

// Turns off what no statement of the suite needs and what a damaged or
// planted file could abuse: the FTS3 tokenizer function that takes a native
// pointer, extension loading, direct writes to the schema and the engine's
// internal tables (defensive mode), and functions that are not marked
// harmless inside views, triggers and defaults (untrusted schema).
void restrictConnection(sqlite3* db);

}  // namespace suite
