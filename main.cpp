/*
 * Runs LinvexFront, then flushes stdio itself because _exit skips that and static destructors.
 */
#include <unistd.h>

#include <cstdio>

#include "app/LinvexFront.h"

int main(int argc, char** argv) {
    const int status = LinvexFront(argc, argv);
    std::fflush(nullptr);
    ::_exit(status);
}
