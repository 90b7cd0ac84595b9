// Each seed is played by a fork of this process, which never plays itself: it has loaded
// nothing, started no thread and opened no display, so every child starts from the state a
// freshly executed game has, without re-reading its options or its own stdout. NOTE: one fork
// per seed, not one per job playing several: a run leaves program-wide state behind that the
// next run in the same process would start from (its course then depends on the seeds before
// it, and so on the number of jobs). Each child writes its seed's course to its own pipe as text
// lines, and the parent files them by seed.
#include "runner/BalanceRun.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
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

// A worker's life: one seed, played in a fork of the parent as it was before any seed, its
// course said on `fd`.
[[noreturn]] void WorkerMain(const BalanceOptions& options, std::uint64_t seed, int fd) {
    const std::optional<SeedCourse> course = PlaySeed(options, seed, std::cerr);
    ::_exit(course && WriteAll(fd, CourseLines(*course)) ? 0 : 1);
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::uint64_t seed = 0;
    std::string pending;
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

// Reads one worker line into its seed's course; false for a line no worker writes.
bool TakeLine(const std::string& line, SeedCourse& course) {
    std::istringstream words(line);
    std::string what;
    unsigned long long seed = 0;
    words >> what >> seed;
    if (seed != course.seed) {
        return false;
    }
    if (what == "done") {
        return true;
    }
    LevelResult r;
    int won = 0;
    int timedOut = 0;
    int cause = 0;
    long long frames = 0;
    if (what != "result" || !(words >> r.level >> won >> r.score >> frames >> timedOut >> cause >> r.coins) ||
        cause < 0 || cause > static_cast<int>(LossCause::Other)) {
        return false;
    }
    r.won = won != 0;
    r.frames = frames;
    r.timedOut = timedOut != 0;
    r.cause = static_cast<LossCause>(cause);
    course.results.push_back(r);
    return true;
}

// Starts the worker for `seed`; false, with a line on `err`, when no pipe or process can be had.
bool Start(const BalanceOptions& options, std::uint64_t seed, Worker& worker, std::ostream& err) {
    int ends[2];
    if (::pipe(ends) != 0) {
        err << "skythrow: no pipe for a worker: " << std::strerror(errno) << '\n';
        return false;
    }
    // Nothing buffered may be written twice, once by each side of the fork.
    std::cout.flush();
    err.flush();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        WorkerMain(options, seed, ends[1]);
    }
    ::close(ends[1]);
    if (pid < 0) {
        ::close(ends[0]);
        err << "skythrow: cannot start a worker: " << std::strerror(errno) << '\n';
        return false;
    }
    worker = Worker{pid, ends[0], seed, {}};
    return true;
}

// Ends a worker whose pipe has closed; true when it played its seed to the end.
bool Reap(Worker& worker, bool understood, std::ostream& err) {
    ::close(worker.fd);
    worker.fd = -1;
    int status = 0;
    while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
    }
    worker.pid = -1;
    const bool played = WIFEXITED(status) && WEXITSTATUS(status) == 0 && understood && worker.pending.empty();
    if (!played) {
        err << "skythrow: the worker playing seed " << worker.seed << " stopped ("
            << (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                    : "status " + std::to_string(WEXITSTATUS(status)))
            << ")\n";
    }
    return played;
}

// Every seed in a fork of its own, made from this process before it has played anything, so a
// seed's course never depends on what another seed left behind; at most `jobs` at once.
std::optional<std::vector<SeedCourse>> PlayInWorkers(const BalanceOptions& options, int jobs,
                                                     std::ostream& err) {
    std::vector<Worker> workers(static_cast<std::size_t>(jobs));
    std::vector<SeedCourse> courses(static_cast<std::size_t>(options.seeds));
    std::vector<bool> understood(courses.size(), true);
    const auto firstSeed = static_cast<std::uint64_t>(std::max(options.firstSeed, 1));
    for (std::size_t i = 0; i < courses.size(); ++i) {
        courses[i].seed = firstSeed + i;
    }
    Progress progress(options.seeds, err);
    std::uint64_t nextSeed = firstSeed;
    const std::uint64_t endSeed = firstSeed + static_cast<std::uint64_t>(options.seeds);
    bool allPlayed = true;
    std::vector<pollfd> watched;
    for (;;) {
        for (Worker& worker : workers) {
            if (worker.fd < 0 && allPlayed && nextSeed < endSeed) {
                allPlayed = Start(options, nextSeed++, worker, err);
            }
        }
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
            err << "skythrow: waiting for the workers failed: " << std::strerror(errno) << '\n';
            return std::nullopt;
        }
        for (Worker& worker : workers) {
            const auto it = std::find_if(watched.begin(), watched.end(),
                                         [&](const pollfd& p) { return p.fd == worker.fd; });
            if (worker.fd < 0 || it == watched.end() || it->revents == 0) {
                continue;
            }
            const std::size_t index = worker.seed - firstSeed;
            char buffer[4096];
            const ssize_t n = ::read(worker.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                const bool played = Reap(worker, understood[index], err);
                allPlayed = allPlayed && played;
                if (played) {
                    progress.SeedDone();
                }
                continue;
            }
            worker.pending.append(buffer, static_cast<std::size_t>(n));
            std::size_t end = 0;
            while ((end = worker.pending.find('\n')) != std::string::npos) {
                understood[index] =
                    TakeLine(worker.pending.substr(0, end), courses[index]) && understood[index];
                worker.pending.erase(0, end + 1);
            }
        }
    }
    if (!allPlayed) {
        return std::nullopt;
    }
    return courses;
}

} // namespace

std::optional<SeedCourse> PlaySeed(const BalanceOptions& options, std::uint64_t seed, std::ostream& err) {
    HeadlessRunOptions run;
    run.contentRoot = options.contentRoot;
    run.scene = options.scene;
    run.seed = seed;
    run.bot = options.bot;
    run.analyticsFile = options.analyticsFile;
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
    std::optional<std::vector<SeedCourse>> courses = PlayInWorkers(options, jobs, err);
    if (!courses) {
        return 1;
    }
    const BalanceReport report(
        {options.scene, options.seeds, options.levels, options.bot, std::max(options.firstSeed, 1)},
        std::move(*courses));
    report.WriteTable(out);
    const bool csv = WriteFile(options.csvFile, report, &BalanceReport::WriteCsv, err);
    const bool svg = WriteFile(options.svgFile, report, &BalanceReport::WriteSvg, err);
    return csv && svg ? 0 : 1;
}

} // namespace sky::runner
