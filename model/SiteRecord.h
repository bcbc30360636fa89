#pragma once

#include <QString>

// One site of the catalogue as the features that work on many sites at once take it (the
// bookmark import and export, the duplicate finder, the link check): the record's identity,
// where it is filed (the channel's and section's IDs, texts as the catalogue holds them), its
// name, address and click count.
struct SiteRecord {
    qint64 id = 0;  // the row's own number, as the batch writer takes it
    QString channelId;
    QString sectionId;
    QString name;
    QString address;
    int clicks = 0;
};

// A site as the catalogue's row holds it, every field a text as stored (a null text for
// NULL): what the window lists, and what moves between a file and a server unchanged.
struct SiteRow {
    QString name;
    QString address;
    QString channelId;
    QString sectionId;
    QString clicks;
};
