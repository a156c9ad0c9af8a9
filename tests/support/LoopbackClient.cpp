/*
 * Opens plain IPv4 sockets on loopback, reads the kernel's tables under /proc to tell which
 * process owns a listener, and wraps one libcurl transfer. ListensOn joins two sources by socket
 * inode: the process's open descriptors and the system-wide TCP table.
 */
#include "LoopbackClient.h"

#include <arpa/inet.h>
#include <cstdint>
#include <cstdio>
#include <curl/curl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <set>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace tavrotest {

namespace {

// libcurl treats a return value other than the bytes offered as a write error and aborts the
// transfer.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// The inodes of the sockets the process has open.
std::set<std::string> SocketInodes(int pid)
{
    std::set<std::string> inodes;
    // With the error code, a process whose descriptors cannot be listed gives an empty set instead
    // of an exception.
    std::error_code error;
    const std::string prefix = "socket:[";
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
        // The link of a socket reads "socket:[12345]"; dropping the 8-character prefix and the
        // closing bracket leaves "12345".
        if (!error && target.rfind(prefix, 0) == 0)
            inodes.insert(target.substr(prefix.size(), target.size() - prefix.size() - 1));
    }
    return inodes;
}

}

int FreeLoopbackPort()
{
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 here, so the kernel picks a free one and getsockname reads it back.
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

bool ListensOn(int pid, int port)
{
    constexpr const char* kListenState = "0A";
    char local[32];
    // The table prints the address as a hex word in little-endian byte order and the port as plain
    // hex: port 8080 is "0100007F:1F90".
    std::snprintf(local, sizeof local, "0100007F:%04X", unsigned(port));
    const std::set<std::string> inodes = SocketInodes(pid);
    std::ifstream table("/proc/net/tcp");
    std::string line;
    // The first line holds the column titles.
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, address, remote, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> address >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        // The address and state alone would also match another process's listener; the inode
        // settles whose it is.
        if (address == local && state == kListenState && inodes.count(inode))
            return true;
    }
    return false;
}

int ConnectLoopback(int port)
{
    int client = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(client);
        return -1;
    }
    return client;
}

std::pair<long, std::string> CurlGet(const std::string& url)
{
    std::string body;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Keeps libcurl from resolving "/../" and "/./" in the path before sending.
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    // Stays 0 when the transfer fails, though the body may already hold the part that arrived.
    long status = 0;
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    return {status, body};
}

}
