#include "store/StoreReporter.h"

static StoreReporter& Reporter() {
    static StoreReporter reporter;
    return reporter;
}

void SetStoreReporter(StoreReporter reporter) { Reporter() = std::move(reporter); }

void ReportStoreFailure(const QString& title, const QString& text) {
    if (Reporter()) Reporter()(title, text);
}
