#pragma once

#include <QFlags>
#include <QObject>

// Tells whoever follows the catalogue (an index kept in memory, a window of another view)
// that the store committed a change: after every write that is complete in itself, and once
// for a whole transaction when it commits. A rolled-back change says nothing.
class CatalogueNotifier final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CatalogueNotifier)

public:
    enum Change {
        Channels = 0x1,
        Sections = 0x2,
        Sites = 0x4,
        Everything = Channels | Sections | Sites,
    };
    Q_DECLARE_FLAGS(Changes, Change)
    Q_FLAG(Changes)

    explicit CatalogueNotifier(QObject* parent = nullptr) : QObject(parent) {}

signals:
    void changed(CatalogueNotifier::Changes what);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CatalogueNotifier::Changes)
