#define LINVEX_LIBPQ_LOADER
#include "store/LibPq.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace libpq {
namespace {

// The library's run-time name: libpq's interface has kept this one for decades.
const char kLibrary[] = "libpq.so.5";

// A static inside the function outlives the call, so the pointer MissingLibrary gives out stays
// valid.
std::string& LoadError() {
    static std::string error;
    return error;
}

// Stand-ins for a library that could not be loaded: no connection is ever made, so only
// the calls that take a missing connection are met.
PGconn* NoConnection(const char* const*, const char* const*, int) { return nullptr; }
ConnStatusType BadStatus(const PGconn*) { return CONNECTION_BAD; }
char* MissingLibrary(const PGconn*) { return LoadError().data(); }
void NothingToFinish(PGconn*) {}

// F is deduced from the table's field, so the untyped address gets the type libpq's own header
// declares.
template <typename F>
bool Take(void* library, const char* name, F* function) {
    *function = reinterpret_cast<F>(dlsym(library, name));
    return *function != nullptr;
}

bool Load(Functions* f) {
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call.
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        LoadError() = std::string(kLibrary) + ": " + (reason ? reason : "not found") + "\n";
        return false;
    }
    const bool all =
        Take(library, "PQbackendPID", &f->backendPID) && Take(library, "PQclear", &f->clear) &&
        Take(library, "PQcmdTuples", &f->cmdTuples) &&
        Take(library, "PQconnectdbParams", &f->connectdbParams) &&
        Take(library, "PQconsumeInput", &f->consumeInput) &&
        Take(library, "PQerrorMessage", &f->errorMessage) && Take(library, "PQexec", &f->exec) &&
        Take(library, "PQexecParams", &f->execParams) && Take(library, "PQfinish", &f->finish) &&
        Take(library, "PQfname", &f->fname) && Take(library, "PQfreemem", &f->freemem) &&
        Take(library, "PQftype", &f->ftype) && Take(library, "PQgetisnull", &f->getisnull) &&
        Take(library, "PQgetlength", &f->getlength) && Take(library, "PQgetvalue", &f->getvalue) &&
        Take(library, "PQnfields", &f->nfields) && Take(library, "PQnotifies", &f->notifies) &&
        Take(library, "PQntuples", &f->ntuples) &&
        Take(library, "PQresultErrorField", &f->resultErrorField) &&
        Take(library, "PQresultStatus", &f->resultStatus) &&
        Take(library, "PQstatus", &f->status) &&
        Take(library, "PQtransactionStatus", &f->transactionStatus);
    // On success the library is left open, since the table's pointers lead into it.
    if (!all) {
        LoadError() = std::string(kLibrary) + ": a function is missing\n";
        dlclose(library);
    }
    return all;
}

}  // namespace

const Functions& Api() {
    static Functions functions{};
    static std::once_flag once;
    // Threads that arrive during the load wait here until the table is complete.
    std::call_once(once, [] {
        if (Load(&functions)) return;
        // Load may have filled some fields before it failed, and those pointers must not outlive
        // dlclose.
        functions = Functions{};
        functions.connectdbParams = &NoConnection;
        functions.status = &BadStatus;
        functions.errorMessage = &MissingLibrary;
        functions.finish = &NothingToFinish;
    });
    return functions;
}

}  // namespace libpq
