#pragma once

#include <QString>
#include <memory>

class CAdoDatabase;

// The store every start of the program works on, window or command line: the data source
// registered for the program folder's catalogue file, then the store made from the
// settings and opened on it. The store is returned also when it could not connect
// (IsConnected tells).
std::unique_ptr<CAdoDatabase> OpenProgramStore(const QString& databasePath);

// The server that the program's data source names, for telling that it could not be
// reached: its host (with the port when one is set) and its database. False when the data
// source is a catalogue file.
bool ProgramServer(QString* server, QString* database);

// Names the catalogue the program's data source opens, alike for every program that opens
// it: a server's database as postgresql://user@host:port/database, a file by fileKey (its
// path as the caller names files).
QString ProgramCatalogueKey(const QString& fileKey);
