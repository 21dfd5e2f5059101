// RibbonBench.cpp: the pictures of square lattices of about 10k and 100k lines, fitted to a
// 1920 × 1080 screen: the ribbon picture built from the strands (BuildRibbon) and painted into
// an image (RibbonImage), on two threads and on one, its SVG document (RibbonSvg), its export as
// PNG and as SVG (the picture, then the file through the Qt picture service, with the file's
// size), the command line writing the SVG from the drawing file, the whole way (reading,
// links, pieces, ribbons, file), and the program itself run as a process on the drawing file
// (`tressalor --render lattice.Ent out.png|out.svg`): its wall time, its CPU time (every
// thread) and its peak memory, as a user timing the command would see them; and the editor's
// start to its painted window, empty or opening a lattice, timed the same way.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "Generators.h"
#include "model/DrawingFile.h"
#include "model/Tables.h"
#include "platform/qt/QtPictures.h"
#include "platform/qt/RibbonSvg.h"
#include "render/Headless.h"
#include "render/Knotwork.h"
#include "render/Ribbon.h"

namespace {

namespace fs = std::filesystem;

// Where the files go: a folder of this run's own, removed at the end.
const fs::path& Folder() {
    static const fs::path folder = [] {
        const fs::path f = fs::temp_directory_path() / ("tressalor-bench-" + std::to_string(getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

// A lattice's strands and its frame on the screen, made once for each size.
struct Lattice {
    KnotGeometry geometry;
    RenderFrame frame;
    std::string file;   // the drawing, as the editor saves it
    StrandTable Strands() const {
        return {geometry.segments.data(), geometry.segmentCount, geometry.drawing.lineCount};
    }
};

const Lattice& LatticeOf(int lines) {
    static std::map<int, std::unique_ptr<Lattice>> cache;
    auto& slot = cache[lines];
    if (slot) return *slot;
    slot = std::make_unique<Lattice>();
    LoadIntoTables(SquareLatticeOfAbout(lines));
    slot->file = (Folder() / ("lattice-" + std::to_string(lines) + ".Ent")).string();
    WriteDrawingFile(slot->file, &Tables.L[1], Tables.lineCount, &Tables.P[1], Tables.pointCount);
    RenderDrawing drawing = CopyDrawing(LiveTables());
    NormaliseDrawing(drawing);
    FitPicture(drawing.View(), {1920, 1080}, slot->frame);
    slot->geometry = BuildKnotGeometry(std::move(drawing));
    return *slot;
}

// Threads 0: as the program chooses (two at these sizes on two cores); 1: one.
void BM_RibbonPicture(benchmark::State& state) {
    const Lattice& lattice = LatticeOf(int(state.range(0)));
    const int threads = int(state.range(1));
    size_t paths = 0;
    for (auto _ : state) {
        RibbonPicture picture;
        BuildRibbon(lattice.Strands(), lattice.frame, RibbonStyle{}, RenderControl{}, picture, threads);
        paths = picture.paths.size();
    }
    state.counters["lines"] = lattice.geometry.drawing.lineCount;
    state.counters["paths"] = double(paths);
}

// The ribbon picture of a lattice, built once.
const RibbonPicture& PictureOf(int lines) {
    static std::map<int, RibbonPicture> pictures;
    RibbonPicture& picture = pictures[lines];
    if (picture.paths.empty()) {
        const Lattice& lattice = LatticeOf(lines);
        picture = BuildRibbon(lattice.Strands(), lattice.frame, RibbonStyle{});
    }
    return picture;
}

// The picture painted into an image (the PNG's pixels): threads 0 as the program chooses (two
// at these sizes on two cores), 1 one painter.
void BM_RibbonImage(benchmark::State& state) {
    const RibbonPicture& picture = PictureOf(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(RibbonImage(picture, false, int(state.range(1))));
    state.counters["paths"] = double(picture.paths.size());
}

// The SVG document of the picture, in memory.
void BM_RibbonSvgText(benchmark::State& state) {
    const RibbonPicture& picture = PictureOf(int(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) bytes = RibbonSvg(picture).size();
    state.counters["bytes"] = double(bytes);
}

void Export(benchmark::State& state, PictureFormat format, const char* extension) {
    const Lattice& lattice = LatticeOf(int(state.range(0)));
    QtPictures pictures;
    const std::string path = (Folder() / (std::string("ribbon.") + extension)).string();
    for (auto _ : state) {
        const RibbonPicture picture = BuildRibbon(lattice.Strands(), lattice.frame, RibbonStyle{});
        if (!pictures.WriteRibbon(path, format, picture)) state.SkipWithError("not written");
    }
    std::error_code ec;
    state.counters["lines"] = lattice.geometry.drawing.lineCount;
    state.counters["bytes"] = double(fs::file_size(path, ec));
}

void BM_RibbonPng(benchmark::State& state) { Export(state, PictureFormat::Png, "png"); }
void BM_RibbonSvg(benchmark::State& state) { Export(state, PictureFormat::Svg, "svg"); }

// `tressalor --render lattice.Ent out.svg`, in the process.
void BM_RibbonSvgCommandLine(benchmark::State& state) {
    const Lattice& lattice = LatticeOf(int(state.range(0)));
    QtPictures pictures;
    std::string args[] = {"tressalor", "--render", lattice.file, (Folder() / "command.svg").string()};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data()};
    for (auto _ : state)
        if (RunHeadlessRender(4, argv, pictures) != 0) state.SkipWithError("the command failed");
    state.counters["lines"] = lattice.geometry.drawing.lineCount;
}

// ---------------------------------------------------------------------------------------------
// The program as a process
//
// The peak memory the system reports for a child counts the memory of the process it was forked
// from until its exec, so the program is not started from this process, which holds the
// lattices, but from a small one forked at the start of main, which runs each command it is
// handed and reports its exit status, wall time and usage.
// ---------------------------------------------------------------------------------------------

struct ProcessFigures {
    int status = -1;
    double startSeconds = 0;   // the steady clock (CLOCK_MONOTONIC) just before the fork
    double wallSeconds = 0;
    rusage usage{};
};

class Spawner {
public:
    void Start() {
        int request[2], reply[2];
        if (pipe(request) != 0 || pipe(reply) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(request[1]);
            close(reply[0]);
            Serve(request[0], reply[1]);
            _exit(0);
        }
        close(request[0]);
        close(reply[1]);
        toSpawner_ = request[1];
        fromSpawner_ = reply[0];
    }
    ~Spawner() {
        if (pid_ <= 0) return;
        close(toSpawner_);   // the spawner ends at the end of its requests
        close(fromSpawner_);
        waitpid(pid_, nullptr, 0);
    }
    bool Run(const std::vector<std::string>& args, ProcessFigures& figures) {
        if (pid_ <= 0) return false;
        std::string message;
        for (const std::string& a : args) message += a + '\0';
        const uint32_t size = uint32_t(message.size());
        return WriteAll(toSpawner_, &size, sizeof size) &&
               WriteAll(toSpawner_, message.data(), size) &&
               ReadAll(fromSpawner_, &figures, sizeof figures);
    }

private:
    static bool WriteAll(int fd, const void* data, size_t size) {
        const char* p = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t n = write(fd, p, size);
            if (n <= 0) return false;
            p += n;
            size -= size_t(n);
        }
        return true;
    }
    static bool ReadAll(int fd, void* data, size_t size) {
        char* p = static_cast<char*>(data);
        while (size > 0) {
            const ssize_t n = read(fd, p, size);
            if (n <= 0) return false;
            p += n;
            size -= size_t(n);
        }
        return true;
    }
    static void Serve(int in, int out) {
        uint32_t size = 0;
        while (ReadAll(in, &size, sizeof size)) {
            std::string message(size, '\0');
            if (!ReadAll(in, message.data(), size)) return;
            std::vector<char*> argv;
            for (size_t at = 0; at < message.size(); at = message.find('\0', at) + 1)
                argv.push_back(message.data() + at);
            argv.push_back(nullptr);
            ProcessFigures figures;
            const auto start = std::chrono::steady_clock::now();
            figures.startSeconds = std::chrono::duration<double>(start.time_since_epoch()).count();
            const pid_t child = fork();
            if (child == 0) {
                const int devNull = open("/dev/null", O_WRONLY);
                dup2(devNull, 1);
                dup2(devNull, 2);
                execv(argv[0], argv.data());
                _exit(127);
            }
            if (child > 0 && wait4(child, &figures.status, 0, &figures.usage) == child)
                figures.wallSeconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!WriteAll(out, &figures, sizeof figures)) return;
        }
    }

    pid_t pid_ = -1;
    int toSpawner_ = -1, fromSpawner_ = -1;
};

Spawner& TheSpawner() {
    static Spawner spawner;
    return spawner;
}

// One run an iteration (bench/run repeats it 5 times and keeps the medians). Picture 0:
// "Rendu simple" as PNG; 1: ribbons as PNG; 2: ribbons as SVG.
// Runs the command once an iteration, each run's wall time the iteration's (or, with
// `until`, the time from the start to the moment it gives, in seconds of the steady clock);
// CPU (user and system) and the peak resident size as counters.
void TimeProcess(benchmark::State& state, const std::vector<std::string>& args,
                 const std::function<double()>& until = {}) {
    double cpu = 0, peak = 0;
    for (auto _ : state) {
        ProcessFigures figures;
        if (!TheSpawner().Run(args, figures) || !WIFEXITED(figures.status) ||
            WEXITSTATUS(figures.status) != 0) {
            state.SkipWithError("the program failed");
            break;
        }
        const double end = until ? until() : 0;
        if (until && !(end > figures.startSeconds)) {
            state.SkipWithError("no moment given");
            break;
        }
        state.SetIterationTime(until ? end - figures.startSeconds : figures.wallSeconds);
        const rusage& u = figures.usage;
        cpu += double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
        peak = std::max(peak, double(u.ru_maxrss) / 1024);   // KiB to MiB
    }
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["peak_MiB"] = peak;
}

void BM_WholeProcess(benchmark::State& state) {
    const Lattice& lattice = LatticeOf(int(state.range(0)));
    const int picture = int(state.range(1));
    const std::string out =
        (Folder() / (picture == 2 ? "process.svg" : "process.png")).string();
    std::vector<std::string> args = {TRESSALOR_PROGRAM, "--render", lattice.file, out};
    if (picture == 1) args.insert(args.end(), {"--style", "ribbon"});
    TimeProcess(state, args);
    state.counters["lines"] = lattice.geometry.drawing.lineCount;
}

// The editor from its start (the fork of `tressalor`) to its main window painted, empty (0) or
// opening a lattice: TRESSALOR_EXIT_WHEN_SHOWN ends it there and writes the moment of that
// painting in a file, so that the program's ending is not counted (CPU and peak are the whole
// process's). A home folder of the benchmark's own, started in once before the timing (a
// user's first start builds font caches). Needs a display (DISPLAY; Xvfb will do).
void BM_EditorStart(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display (DISPLAY)");
        return;
    }
    const int lines = int(state.range(0));
    const fs::path home = Folder() / "home";
    const std::string shown = (Folder() / "shown").string();
    fs::create_directories(home);
    std::vector<std::string> args = {"/usr/bin/env", "HOME=" + home.string(),
                                     "XDG_CONFIG_HOME=" + (home / "config").string(),
                                     "XDG_DATA_HOME=" + (home / "data").string(),
                                     "XDG_CACHE_HOME=" + (home / "cache").string(),
                                     "TRESSALOR_EXIT_WHEN_SHOWN=" + shown, TRESSALOR_PROGRAM};
    if (lines > 0) args.push_back(LatticeOf(lines).file);
    ProcessFigures first;
    TheSpawner().Run(args, first);
    TimeProcess(state, args, [&] {
        std::ifstream in(shown);
        double seconds = 0;
        in >> seconds;
        std::remove(shown.c_str());
        return seconds;
    });
    if (lines > 0) state.counters["lines"] = LatticeOf(lines).geometry.drawing.lineCount;
}

BENCHMARK(BM_WholeProcess)
    ->ArgsProduct({{10000, 100000}, {0, 1, 2}})
    ->ArgNames({"lines", "picture"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorStart)
    ->Arg(0)
    ->Arg(100000)
    ->ArgNames({"lines"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RibbonPicture)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"", "threads"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RibbonImage)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"", "threads"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RibbonSvgText)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RibbonPng)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RibbonSvg)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RibbonSvgCommandLine)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    TheSpawner().Start();   // while this process is still small
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    return 0;
}
