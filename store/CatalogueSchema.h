#pragma once

// The statements of store/schema.sql, built into the program: a catalogue file written
// from a server is made exactly as the delivered one.
const char* CatalogueSchemaSql();
