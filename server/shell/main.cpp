/*
 * Hands the command line to runFmgsServer and returns its result as the exit code.
 */
#include "server/shell/fmgs_server.h"

int main(int argc, char** argv)
{
    return shell::runFmgsServer(argc, argv);
}
