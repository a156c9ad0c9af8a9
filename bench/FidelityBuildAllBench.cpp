// Build-all of the browser-fidelity site (master, template and the three
// normal pages repeated) at 50 and 200 page files, against Debian's hugo
// building 200 pages of the same HTML (the generated pages' bodies as raw
// HTML content in one layout with the same head). The growth benchmark times both sizes in one iteration and reports
// how many times longer 200 page files take than 50 (linear would be 4).
// The built pages are removed before each run, so that every file is
// written, as hugo writes every file; the dialog runs on the wall clock, as
// on the desktop.
#include "platform/os/TestHarness.h"
#include "support/FidelitySite.h"

#include "RealClockDisplay.h"
#include "ScratchFiles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace fs = std::filesystem;
using tavrotest::FidelitySite;

namespace {

// The normal pages repeat three to a copy; with the master and the template
// the site then has this many page files.
int CopiesFor(int pageFiles)
{
    return (pageFiles - 2) / 3;
}

// One saved site per size for the whole program; each run reopens it.
const fs::path& SavedSite(int pageFiles)
{
    static std::map<int, fs::path> sites;
    auto found = sites.find(pageFiles);
    if (found != sites.end())
        return found->second;
    const fs::path folder = ScratchPath(("-fidelity" + std::to_string(pageFiles)).c_str());
    static const std::string data = ScratchPath("-user");
    setenv("TAVRO_DATA_DIR", data.c_str(), 1);
    {
        os::TestHarness harness;
        FidelitySite site(folder, CopiesFor(pageFiles));
    }
    return sites.emplace(pageFiles, folder).first->second;
}

// Everything the last build wrote below html/; the site's own picture stays.
void RemoveBuiltPages(const fs::path& site)
{
    for (const auto& entry : fs::directory_iterator(site / "html"))
        if (entry.path().filename() != "images")
            fs::remove_all(entry.path());
}

double TimeBuildAll(int pageFiles)
{
    const fs::path& folder = SavedSite(pageFiles);
    RemoveBuiltPages(folder);
    RealClockDisplay display;
    FidelitySite site(folder, FidelitySite::Reopen{});
    const auto start = std::chrono::steady_clock::now();
    site.BuildAll();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FidelityBuildAll(benchmark::State& state)
{
    const int pageFiles = static_cast<int>(state.range(0));
    SavedSite(pageFiles);
    for (auto _ : state)
        state.SetIterationTime(TimeBuildAll(pageFiles));
    state.SetItemsProcessed(state.iterations() * pageFiles);
    state.SetLabel("items = page files");
}

void BM_FidelityBuildAllGrowth(benchmark::State& state)
{
    SavedSite(50);
    SavedSite(200);
    double small = 0, large = 0;
    for (auto _ : state) {
        small += TimeBuildAll(50);
        const double once = TimeBuildAll(200);
        large += once;
        state.SetIterationTime(once);
    }
    state.counters["growth_200_vs_50"] = large / small;
}

std::string Between(const std::string& text, const std::string& open, const std::string& close)
{
    const size_t start = text.find(open);
    const size_t end = text.rfind(close);
    if (start == std::string::npos || end == std::string::npos || end < start + open.size())
        return {};
    return text.substr(start + open.size(), end - start - open.size());
}

// Hugo building as many pages as the generated site has, each the body of
// one generated page in a layout with the same head.
void BM_HugoSameHtml(benchmark::State& state)
{
    if (std::system("command -v hugo >/dev/null 2>&1") != 0) {
        state.SkipWithError("hugo is not installed");
        return;
    }
    const int pageFiles = static_cast<int>(state.range(0));
    const fs::path html = SavedSite(pageFiles) / "html";
    {
        // The generated pages, written once.
        static bool built = false;
        if (!built) {
            TimeBuildAll(pageFiles);
            built = true;
        }
    }
    const fs::path root = ScratchPath("-hugo-fidelity");
    fs::remove_all(root);
    fs::create_directories(root / "content");
    fs::create_directories(root / "layouts" / "_default");
    std::ofstream(root / "config.toml") << "baseURL = \"http://localhost/\"\n"
                                           "disableKinds = [\"taxonomy\", \"term\", \"RSS\", \"sitemap\"]\n"
                                           "[markup.goldmark.renderer]\nunsafe = true\n";
    std::string head;
    std::int64_t generatedBytes = 0;
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(html)) {
        if (entry.path().extension() != ".html")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        generatedBytes += static_cast<std::int64_t>(text.size());
        if (head.empty())
            head = Between(text, "<head>", "</head>");
        std::ofstream(root / "content" / ("p" + std::to_string(pages++) + ".md"))
            << "---\ntitle: " << entry.path().stem().string() << "\n---\n" << Between(text, "<body>", "</body>");
    }
    std::ofstream(root / "layouts" / "_default" / "single.html")
        << "<!DOCTYPE html>\n<html>\n<head>" << head << "</head>\n<body>\n{{ .Content }}</body>\n</html>\n";
    std::ofstream(root / "layouts" / "_default" / "list.html") << "<html></html>\n";
    const std::string command = "hugo --quiet -s " + root.string() + " -d " + (root / "public").string()
        + " >/dev/null 2>&1";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("hugo failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::int64_t hugoBytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "public"))
        if (entry.is_regular_file() && entry.path().extension() == ".html" && entry.path().filename() == "index.html"
            && entry.path().parent_path() != root / "public")
            hugoBytes += static_cast<std::int64_t>(entry.file_size());
    state.SetItemsProcessed(state.iterations() * pages);
    state.counters["generated_bytes_per_page"] = pages ? double(generatedBytes) / pages : 0;
    state.counters["hugo_bytes_per_page"] = pages ? double(hugoBytes) / pages : 0;
    fs::remove_all(root);
}

}

BENCHMARK(BM_FidelityBuildAll)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();
BENCHMARK(BM_FidelityBuildAllGrowth)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();
BENCHMARK(BM_HugoSameHtml)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();
