// linvex_mkdb [--keep] TARGET SCHEMA.sql [DATA.sql ...]
// Makes a catalogue file from the schema and data statements. With --keep an existing
// catalogue is left as it is (a rebuild never overwrites the user's data).
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

#include "store/CatalogueFile.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool keep = args.removeAll(QStringLiteral("--keep")) > 0;
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: linvex_mkdb [--keep] TARGET SCHEMA.sql [DATA.sql ...]\n");
        return 2;
    }
    const QString target = args[0];
    if (QFileInfo::exists(target)) {
        if (keep) return 0;
        std::fprintf(stderr, "%s exists already\n", qPrintable(target));
        return 1;
    }
    const QString schema = ReadTextFile(args[1]);
    if (schema.isEmpty()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QString data;
    for (int i = 2; i < args.size(); ++i) data += ReadTextFile(args[i]) + QLatin1Char('\n');
    if (const CatalogueResult made = CreateCatalogueFile(target, schema, data); !made) {
        std::fprintf(stderr, "%s\n", qPrintable(made.Text()));
        return 1;
    }
    return 0;
}
