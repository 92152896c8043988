/*
 * Entry point; passes the command-line arguments to PackMain and returns its status.
 */
#include "tools/Pack.h"

int main(int argc, char** argv) {
    return velto::PackMain(argc, argv);
}
