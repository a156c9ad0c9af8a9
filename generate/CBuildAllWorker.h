#pragma once
// Regenerates the whole site of the current project: the server layer,
// every template page, then every master and normal page below BIN, each
// loaded into a page of its own without a canvas. Runs on any thread and
// needs no window; whoever shows the run hears of it through the listener.
#include <functional>
#include <set>
#include <string>
#include <vector>

struct CPageData;

class CBuildAllWorker {
public:
    // What the run tells, on its own thread.
    struct Listener {
        // How many files the run is going to write.
        std::function<void(int count)> total;
        // One written page, by its output path.
        std::function<void(const std::wstring& path)> written;
        // Before each page from a file, with its path (tests hold the run).
        std::function<void(const std::wstring& path)> beforePage;
    };

    explicit CBuildAllWorker(Listener listener = {}) : listener_(std::move(listener)) {}

    // Runs the whole build; the build-running flag is set for its length.
    // The outputs wait beside their targets until the last page is done,
    // then are flushed together, renamed into place and their folders
    // flushed once each; until then every previous output stays as it was.
    void Run();
    // The pages that could not be generated in the last run; a page whose
    // stylesheet another page of the run already writes is listed with
    // that page's path, a page written without some of its elements with
    // each of their names, an output that could not be written (it keeps
    // its previous content) and a folder of written files that could not be
    // flushed to the disk.
    const std::vector<std::wstring>& GetFailedPages() const { return failed_; }

    // The generated file of a page below binFolder.
    static std::wstring GetOutputPath(const std::wstring& projectFolder, const std::wstring& binFolder,
                                      const CPageData& page, int projectKind);
    // Normal (".qel") and master (".mqel") page files below the folder, in
    // path order; template pages and other files are left out.
    static void ScanPageFiles(const std::wstring& folder, std::set<std::wstring>& pages,
                              std::set<std::wstring>& masters);

private:
    // Every page of the project, each stopping only itself when it fails.
    void WriteSite();
    void GenerateTemplatePages();
    // False when the page could not be loaded or written.
    bool GeneratePageFromFile(const std::wstring& path);

    Listener listener_;
    std::wstring binFolder_;
    std::vector<std::wstring> failed_;
};
