// Starts and stops the private PostgreSQL cluster that a whole ctest run shares:
//   pgcluster start   makes and starts one, and writes its folder and port to PG_CLUSTER_FILE;
//   pgcluster stop    stops the one named there and removes it and the file.
// A cluster that cannot start fails the start, with its reason.

#include "pgserver.h"

#include <cstdio>
#include <cstring>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "start") == 0) {
        PrivatePgServer server;
        if (!server.Error().empty()) {
            std::fprintf(stderr, "%s\n", server.Error().c_str());
            return 1;
        }
        server.Keep();
        std::ofstream(PG_CLUSTER_FILE) << server.Folder() << " " << server.Port() << "\n";
        std::printf("PostgreSQL listens on 127.0.0.1 port %d (%s)\n", server.Port(), server.Folder().c_str());
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "stop") == 0) {
        std::ifstream shared(PG_CLUSTER_FILE);
        std::string folder;
        int port = 0;
        if (!(shared >> folder >> port))
            return 0; // none was started
        std::remove(PG_CLUSTER_FILE);
        const std::string failed = PrivatePgServer::StopCluster(folder);
        if (!failed.empty())
            std::fprintf(stderr, "%s\n", failed.c_str());
        return failed.empty() ? 0 : 1;
    }
    std::fprintf(stderr, "usage: pgcluster start|stop\n");
    return 2;
}
