/*
 * Passes the process arguments to LinvexMain, whose result becomes the exit code.
 */
#include "app/LinvexMain.h"

int main(int argc, char** argv) { return LinvexMain(argc, argv); }
