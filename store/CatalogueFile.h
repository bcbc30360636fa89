#pragma once

#include <QString>

#include "store/CatalogueCheck.h"

// Whole-file work on catalogue files.

// The catalogue's file name, and its file in a program folder (given with its trailing "/"):
// programFolder + "Database/LinvexDB.mdb".
inline constexpr char kCatalogueFileName[] = "LinvexDB.mdb";
QString CataloguePath(const QString& programFolder);

// Makes a new catalogue at path from schema statements and optional further statements
// (a starter catalogue, a test fixture). Written under a temporary name and renamed into
// place; an existing file is never touched. WriteFailed, with the reason, when the file
// exists or cannot be made.
CatalogueResult CreateCatalogueFile(const QString& path, const QString& schemaSql,
                                    const QString& dataSql);

// Reads a whole text file as UTF-8; empty when it cannot be read.
QString ReadTextFile(const QString& path);
