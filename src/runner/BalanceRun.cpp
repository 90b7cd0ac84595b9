// Workers are forks of this process, made before any world exists: the parent has loaded
// nothing, started no thread and opened no display, so each child starts from the same clean
// state a freshly executed game would, without re-reading its options or its own stdout. The
// seeds are handed out through one counter in shared memory; each worker writes the course of
// every seed it played to its own pipe as text lines, and the parent files them by seed.
#include "runner/BalanceRun.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "runner/HeadlessRun.h"

namespace sky::runner {

namespace fs = std::filesystem;

namespace {

int ResolvedJobs(const BalanceOptions& options) {
    int jobs = options.jobs;
    if (jobs <= 0) {
        jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }
    return std::min(jobs, options.seeds);
}

// Whether a file can be written at `path`, tried before the first seed is played.
bool CanWrite(const fs::path& path, std::ostream& err) {
    if (path.empty()) {
        return true;
    }
    std::error_code error;
    const bool existed = fs::exists(path, error);
    const bool opened = std::ofstream(path, std::ios::binary | std::ios::app).is_open();
    if (!existed) {
        fs::remove(path, error);
    }
    if (!opened) {
        err << "skythrow: cannot write " << path.string() << '\n';
    }
    return opened;
}

bool WriteFile(const fs::path& path, const BalanceReport& report,
               void (BalanceReport::*write)(std::ostream&) const, std::ostream& err) {
    if (path.empty()) {
        return true;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    (report.*write)(file);
    file.flush();
    if (!file) {
        err << "skythrow: writing " << path.string() << " failed\n";
        return false;
    }
    return true;
}

/* WHAT A WORKER SAYS, ONE LINE EACH */
//   start <seed>
//   result <seed> <level> <won> <score> <frames> <timedOut> <cause> <coins>
//   done <seed>

std::string CourseLines(const SeedCourse& course) {
    std::string lines;
    for (const LevelResult& r : course.results) {
        char line[160];
        std::snprintf(line, sizeof line, "result %llu %d %d %d %lld %d %d %d\n",
                      static_cast<unsigned long long>(course.seed), r.level, r.won ? 1 : 0, r.score,
                      static_cast<long long>(r.frames), r.timedOut ? 1 : 0, static_cast<int>(r.cause),
                      r.coins);
        lines += line;
    }
    lines += "done " + std::to_string(course.seed) + '\n';
    return lines;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// A worker's life: take the next seed, play it, say its course; until the seeds run out.
[[noreturn]] void WorkerMain(const BalanceOptions& options, std::atomic<int>& nextSeed, int fd) {
    for (;;) {
        const int seed = nextSeed.fetch_add(1) + 1;
        if (seed > options.seeds) {
            ::_exit(0);
        }
        if (!WriteAll(fd, "start " + std::to_string(seed) + '\n')) {
            ::_exit(1);
        }
        const std::optional<SeedCourse> course =
            PlaySeed(options, static_cast<std::uint64_t>(seed), std::cerr);
        if (!course || !WriteAll(fd, CourseLines(*course))) {
            ::_exit(1);
        }
    }
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;
    // The seed it is playing, 0 between seeds.
    std::uint64_t playing = 0;
};

class Progress {
public:
    Progress(int seeds, std::ostream& err)
        : seeds_(seeds), err_(err), terminal_(::isatty(STDERR_FILENO) == 1) {}
    void SeedDone() {
        ++done_;
        err_ << (terminal_ ? "\r" : "") << "balance: seeds done " << done_ << " of " << seeds_
             << (terminal_ && done_ < seeds_ ? "" : "\n");
        err_.flush();
    }

private:
    int seeds_;
    int done_ = 0;
    std::ostream& err_;
    bool terminal_;
};

// Reads one worker line into the courses; false for a line no worker writes.
bool TakeLine(const std::string& line, Worker& worker, std::map<std::uint64_t, SeedCourse>& courses,
              Progress& progress) {
    std::istringstream words(line);
    std::string what;
    unsigned long long seed = 0;
    words >> what >> seed;
    if (what == "start") {
        worker.playing = seed;
        courses[seed].seed = seed;
        return true;
    }
    if (what == "done") {
        worker.playing = 0;
        progress.SeedDone();
        return true;
    }
    LevelResult r;
    int won = 0;
    int timedOut = 0;
    int cause = 0;
    long long frames = 0;
    if (what != "result" || !(words >> r.level >> won >> r.score >> frames >> timedOut >> cause >> r.coins)) {
        return false;
    }
    r.won = won != 0;
    r.frames = frames;
    r.timedOut = timedOut != 0;
    r.cause = static_cast<LossCause>(cause);
    courses[seed].results.push_back(r);
    return true;
}

std::optional<std::vector<SeedCourse>> PlayInWorkers(const BalanceOptions& options, int jobs,
                                                     std::ostream& err) {
    void* shared =
        ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        err << "skythrow: no shared memory for the workers: " << std::strerror(errno) << '\n';
        return std::nullopt;
    }
    auto* nextSeed = new (shared) std::atomic<int>(0);
    std::vector<Worker> workers(static_cast<std::size_t>(jobs));
    // Nothing buffered may be written twice, once by each side of the fork.
    std::cout.flush();
    err.flush();
    std::fflush(nullptr);
    bool started = true;
    for (Worker& worker : workers) {
        int ends[2];
        if (::pipe(ends) != 0) {
            err << "skythrow: no pipe for a worker: " << std::strerror(errno) << '\n';
            started = false;
            break;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ends[0]);
            for (const Worker& other : workers) {
                if (other.fd >= 0) {
                    ::close(other.fd);
                }
            }
            WorkerMain(options, *nextSeed, ends[1]);
        }
        ::close(ends[1]);
        if (pid < 0) {
            ::close(ends[0]);
            err << "skythrow: cannot start a worker: " << std::strerror(errno) << '\n';
            started = false;
            break;
        }
        worker.pid = pid;
        worker.fd = ends[0];
    }
    std::map<std::uint64_t, SeedCourse> courses;
    Progress progress(options.seeds, err);
    bool understood = true;
    std::vector<pollfd> watched;
    for (;;) {
        watched.clear();
        for (const Worker& worker : workers) {
            if (worker.fd >= 0) {
                watched.push_back({worker.fd, POLLIN, 0});
            }
        }
        if (watched.empty()) {
            break;
        }
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (Worker& worker : workers) {
            const auto it = std::find_if(watched.begin(), watched.end(),
                                         [&](const pollfd& p) { return p.fd == worker.fd; });
            if (it == watched.end() || it->revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = ::read(worker.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                ::close(worker.fd);
                worker.fd = -1;
                continue;
            }
            worker.pending.append(buffer, static_cast<std::size_t>(n));
            std::size_t end = 0;
            while ((end = worker.pending.find('\n')) != std::string::npos) {
                understood = TakeLine(worker.pending.substr(0, end), worker, courses, progress) && understood;
                worker.pending.erase(0, end + 1);
            }
        }
    }
    bool allPlayed = started && understood;
    for (const Worker& worker : workers) {
        if (worker.pid < 0) {
            continue;
        }
        int status = 0;
        while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || worker.playing != 0) {
            allPlayed = false;
            err << "skythrow: the worker playing seed " << worker.playing << " stopped ("
                << (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                        : "status " + std::to_string(WEXITSTATUS(status)))
                << ")\n";
        }
    }
    nextSeed->~atomic();
    ::munmap(shared, sizeof(std::atomic<int>));
    if (!allPlayed || static_cast<int>(courses.size()) != options.seeds) {
        return std::nullopt;
    }
    std::vector<SeedCourse> played;
    for (auto& [seed, course] : courses) {
        played.push_back(std::move(course));
    }
    return played;
}

std::optional<std::vector<SeedCourse>> PlayHere(const BalanceOptions& options, std::ostream& err) {
    std::vector<SeedCourse> played;
    Progress progress(options.seeds, err);
    for (int seed = 1; seed <= options.seeds; ++seed) {
        std::optional<SeedCourse> course = PlaySeed(options, static_cast<std::uint64_t>(seed), err);
        if (!course) {
            return std::nullopt;
        }
        played.push_back(std::move(*course));
        progress.SeedDone();
    }
    return played;
}

} // namespace

std::optional<SeedCourse> PlaySeed(const BalanceOptions& options, std::uint64_t seed, std::ostream& err) {
    HeadlessRunOptions run;
    run.contentRoot = options.contentRoot;
    run.scene = options.scene;
    run.seed = seed;
    run.bot = options.bot;
    // Enough decisions for every level to take all its attempts; the loop below stops sooner.
    run.levels = options.levels * BALANCE_ATTEMPTS_PER_LEVEL;
    const std::unique_ptr<HeadlessRun> headless = HeadlessRun::Open(run, err);
    if (!headless) {
        return std::nullopt;
    }
    // The level lines are the report's business, not the screen's.
    std::ostream discard(nullptr);
    int wins = 0;
    int lostInARow = 0;
    std::size_t seen = 0;
    while (wins < options.levels && lostInARow < BALANCE_ATTEMPTS_PER_LEVEL && headless->Step(discard, err)) {
        for (; seen < headless->Results().size(); ++seen) {
            const bool won = headless->Results()[seen].won;
            wins += won ? 1 : 0;
            lostInARow = won ? 0 : lostInARow + 1;
        }
    }
    if (headless->Failed()) {
        return std::nullopt;
    }
    SeedCourse course;
    course.seed = seed;
    course.results = headless->Results();
    return course;
}

int RunBalance(const BalanceOptions& options, std::ostream& out, std::ostream& err) {
    if (!CanWrite(options.csvFile, err) || !CanWrite(options.svgFile, err)) {
        return 1;
    }
    const int jobs = ResolvedJobs(options);
    std::optional<std::vector<SeedCourse>> courses =
        jobs > 1 ? PlayInWorkers(options, jobs, err) : PlayHere(options, err);
    if (!courses) {
        return 1;
    }
    const BalanceReport report({options.scene, options.seeds, options.levels, options.bot},
                               std::move(*courses));
    report.WriteTable(out);
    const bool csv = WriteFile(options.csvFile, report, &BalanceReport::WriteCsv, err);
    const bool svg = WriteFile(options.svgFile, report, &BalanceReport::WriteSvg, err);
    return csv && svg ? 0 : 1;
}

} // namespace sky::runner
