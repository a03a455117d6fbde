// Start-up time of the teacher program and Pupitra against a bare main window with one button: the
// time from exec to the first mapped top-level window under a private X server at 1366 x 768, the
// median over interleaved runs, the processor time its threads had used by then (which a machine
// busy with other work changes far less than the time on the clock) and the peak memory (VmHWM) at
// that moment.
//
//   bench_startup [--runs N] [--display N] [--programs DIR]
//
// Each program starts afresh in a private home folder (no recovery copy, no settings), after one
// warm-up start that is not counted, so caches the first start builds do not count against it.
// All runs share one private session bus, as a desktop session has: without one every start would
// launch a bus daemon of its own and wait for it when it makes its first widget.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Program
{
    std::string label;
    std::string path;
    std::vector<double> milliseconds;
    std::vector<double> cpuMilliseconds;
    std::vector<long> peakKiB;
};

struct Sample
{
    double milliseconds = -1;
    double cpuMilliseconds = -1;
    long peakKiB = -1;
};

std::string folderOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string ownFolder(const char *argv0)
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) {
        buffer[n] = '\0';
        return folderOf(buffer);
    }
    return folderOf(argv0);
}

long peakKiBOf(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// The processor time all threads of the process have run so far (schedstat, in nanoseconds).
double cpuMillisecondsOf(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *folder = opendir(tasks.c_str());
    if (!folder)
        return -1;
    double nanoseconds = 0;
    while (const dirent *entry = readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        double ran = 0;
        if (schedstat >> ran)
            nanoseconds += ran;
    }
    closedir(folder);
    return nanoseconds / 1e6;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Drops every event already queued, so a window of an earlier run is not taken for this one's.
void drainEvents(xcb_connection_t *connection)
{
    xcb_flush(connection);
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection))
        std::free(event);
}

// Starts the program and waits for its first top-level window to be mapped; kills it afterwards.
Sample startOnce(xcb_connection_t *connection, const std::string &path, const std::vector<std::string> &environment)
{
    drainEvents(connection);
    std::vector<char *> envp;
    for (const std::string &entry : environment)
        envp.push_back(const_cast<char *>(entry.c_str()));
    envp.push_back(nullptr);

    Sample sample;
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        char *args[] = {const_cast<char *>(path.c_str()), nullptr};
        execve(path.c_str(), args, envp.data());
        _exit(127);
    }
    if (pid < 0)
        return sample;

    const int fd = xcb_get_file_descriptor(connection);
    const Clock::time_point deadline = start + std::chrono::seconds(20);
    bool mapped = false;
    while (!mapped && Clock::now() < deadline) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            if ((event->response_type & ~0x80) == XCB_MAP_NOTIFY && !mapped) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (!map->override_redirect) {
                    sample.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                    sample.peakKiB = peakKiBOf(pid);
                    sample.cpuMilliseconds = cpuMillisecondsOf(pid);
                    mapped = true;
                }
            }
            std::free(event);
        }
        if (mapped)
            break;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "%s ended before it showed a window\n", path.c_str());
            return sample;
        }
        pollfd descriptor{fd, POLLIN, 0};
        poll(&descriptor, 1, 5);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // The server drops the window when the client's connection goes; give it that moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    drainEvents(connection);
    return sample;
}

// Starts a private session bus and returns its address and process id; an empty address if none.
std::pair<std::string, pid_t> startSessionBus()
{
    FILE *daemon = popen("dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1", "r");
    if (!daemon)
        return {};
    char address[1024] = {};
    char pid[64] = {};
    const bool read = std::fgets(address, sizeof address, daemon) && std::fgets(pid, sizeof pid, daemon);
    pclose(daemon);
    if (!read)
        return {};
    std::string text = address;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return {text, static_cast<pid_t>(std::atol(pid))};
}

} // namespace

int main(int argc, char *argv[])
{
    int runs = 11;
    int display = 87;
    std::string programs = ownFolder(argv[0]);
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--display")
            display = std::atoi(argv[i + 1]);
        else if (option == "--programs")
            programs = argv[i + 1];
    }

    char homeTemplate[] = "/tmp/bench_startup.XXXXXX";
    const char *home = mkdtemp(homeTemplate);
    if (!home) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string runtime = std::string(home) + "/runtime";
    mkdir(runtime.c_str(), 0700);

    const std::string displayName = ":" + std::to_string(display);
    const pid_t server = fork();
    if (server == 0) {
        execlp("Xvfb", "Xvfb", displayName.c_str(), "-screen", "0", "1366x768x24", "-nolisten", "tcp", (char *)nullptr);
        _exit(127);
    }
    xcb_connection_t *connection = nullptr;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        connection = xcb_connect(displayName.c_str(), nullptr);
        if (!xcb_connection_has_error(connection))
            break;
        xcb_disconnect(connection);
        connection = nullptr;
    }
    if (!connection) {
        std::fprintf(stderr, "Xvfb %s did not start\n", displayName.c_str());
        kill(server, SIGTERM);
        return 1;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    std::vector<std::string> environment = {
        "DISPLAY=" + displayName,
        "HOME=" + std::string(home),
        "XDG_CONFIG_HOME=" + std::string(home) + "/config",
        "XDG_DATA_HOME=" + std::string(home) + "/data",
        "XDG_CACHE_HOME=" + std::string(home) + "/cache",
        "XDG_RUNTIME_DIR=" + runtime,
        "QT_QPA_PLATFORM=xcb",
        "LANG=de_DE.UTF-8",
    };
    if (const char *path = std::getenv("PATH"))
        environment.push_back(std::string("PATH=") + path);
    const auto [busAddress, bus] = startSessionBus();
    if (busAddress.empty())
        std::fprintf(stderr, "no session bus could be started: every start launches its own\n");
    else
        environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + busAddress);

    std::vector<Program> list = {
        {"Fenster mit Knopf", programs + "/bench_bare_window", {}, {}, {}},
        {"Ankrix_Lehrkraft", programs + "/Ankrix_Lehrkraft", {}, {}, {}},
        {"Pupitra", programs + "/Pupitra", {}, {}, {}},
    };
    for (Program &program : list)
        startOnce(connection, program.path, environment); // warm-up, not counted
    for (int run = 0; run < runs; ++run) {
        for (Program &program : list) {
            const Sample sample = startOnce(connection, program.path, environment);
            if (sample.milliseconds >= 0) {
                program.milliseconds.push_back(sample.milliseconds);
                program.peakKiB.push_back(sample.peakKiB);
                program.cpuMilliseconds.push_back(sample.cpuMilliseconds);
            }
        }
    }

    std::printf("%-20s %10s %8s %10s %8s %14s   (%d runs, %s, 1366x768)\n", "program", "median ms", "ratio", "CPU ms",
                "ratio", "VmHWM KiB", runs, displayName.c_str());
    const double yardstick = median(list.front().milliseconds);
    const double cpuYardstick = median(list.front().cpuMilliseconds);
    for (const Program &program : list) {
        std::vector<double> peaks(program.peakKiB.begin(), program.peakKiB.end());
        const double ms = median(program.milliseconds);
        const double cpu = median(program.cpuMilliseconds);
        std::printf("%-20s %10.1f %8.2f %10.1f %8.2f %14.0f   (%zu of %d runs measured)\n", program.label.c_str(), ms,
                    yardstick > 0 ? ms / yardstick : 0.0, cpu, cpuYardstick > 0 ? cpu / cpuYardstick : 0.0,
                    median(peaks), program.milliseconds.size(), runs);
    }

    xcb_disconnect(connection);
    if (bus > 0)
        kill(bus, SIGTERM); // forked away, so not our child to wait for
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    const std::string cleanup = "rm -rf '" + std::string(home) + "'";
    if (std::system(cleanup.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", home);
    return 0;
}
