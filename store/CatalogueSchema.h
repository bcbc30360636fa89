#pragma once

// The statements of store/schema.sql, built into the program: a catalogue file written
// from a server is made exactly as the delivered one, and a server's tables are made from
// the same statements.
const char* CatalogueSchemaSql();
