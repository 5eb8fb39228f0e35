/*
 * Passes the command line on and exits with the server's result.
 */
#include "server/core/fmgs_server.h"

int main(int argc, char** argv)
{
    return core::runFmgsServer(argc, argv);
}
