#pragma once
// The small waiting box of the long project jobs: opening a project file,
// laying out a new project (files and database) and bringing a project's
// database up to date. A worker thread does the job and posts one result;
// the box shows a segment running round its edge meanwhile, then ends with
// OK on success or shows the worker's error text and ends with Cancel.
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/SolidBrush.h"
#include "uikit/base/CUIDialogShadow.h"

class CProjectModel;
struct CDBConnectInfo;
struct CProjectOpenRequest;

class CNDialogLoading : public CUIDialogShadow {
public:
    // Worker -> dialog, posted: wParam kSucceeded, kFailed or kProgress,
    // lParam the result (null with kProgress).
    static constexpr os::UINT kMsgWorkerResult = 0x36CD;
    static constexpr os::WPARAM kFailed = 0;
    static constexpr os::WPARAM kSucceeded = 1;
    static constexpr os::WPARAM kProgress = 100;
    // Posted by the dialog to itself once the progress is in: the work-done
    // call runs after the worker's pause has begun.
    static constexpr os::WPARAM kShowWorkDone = 101;
    static constexpr os::UINT_PTR kAnimationTimer = 2;
    static constexpr os::UINT kAnimationMs = 50;
    static constexpr int kWidth = 150;
    static constexpr int kEdge = 5;
    static constexpr int kStep = 20;
    // The least time between the progress message and success.
    static constexpr std::uint64_t kSuccessDelayMs = 500;

    enum Mode { kOpen = 0, kCreate = 1, kUpgrade = 2, kWaitOnly = 3 };

    CNDialogLoading();
    ~CNDialogLoading() override;

    // A null request leaves the dialog as it was.
    void SetOpenRequest(const CProjectOpenRequest* request);
    // The dialog does not own the project: on success the application does.
    // Without connected, the project's database is left as it is: the
    // project is made as one opened without its data source.
    void SetCreateProject(CProjectModel* project, bool connected = true);
    void SetUpgradeConnection(const CDBConnectInfo* connection);
    // Tests pick a mode no worker belongs to.
    void SetMode(int mode) { mode_ = mode; }
    // Run once the worker has done its job, as its progress arrives: what
    // the result shows is laid out and painted under the box during its
    // pause, so the pause is all the user waits for. Success follows.
    void SetOnWorkDone(std::function<void()> show) { onWorkDone_ = std::move(show); }

    // The text the dialog showed when it ended with Cancel, else empty.
    const std::wstring& GetShownError() const { return shownError_; }
    // The wParams of the worker messages, in the order they arrived.
    const std::vector<os::WPARAM>& GetResultLog() const { return resultLog_; }
    // The clock (GetTickCount64) when each of them arrived.
    const std::vector<std::uint64_t>& GetResultTimes() const { return resultTimes_; }
    int GetPhase() const { return phase_; }
    int GetProgress() const { return progress_; }

    // "data\base.css" made present in the data folder and read into the
    // application's base stylesheet.
    static void LoadBaseStylesheet();
    // The program folder's file source copied to folder + target; an
    // existing target is kept.
    static void CopyShippedFile(const std::wstring& source, const std::wstring& target, const std::wstring& folder);

    // What a worker is handed: its mode's argument and the dialog, and the
    // error text it leaves for the dialog.
    struct WorkerRecord {
        const CProjectOpenRequest* openRequest = nullptr;
        CProjectModel* newProject = nullptr;
        const CDBConnectInfo* connection = nullptr;
        os::HWND dialog = nullptr;
        std::wstring message;
        // Whether a new project's database is set up.
        bool connected = true;
    };
    struct WorkerResult {
        WorkerRecord* record = nullptr;
    };

    // The workers, run on their own thread. Each posts its result to the
    // record's dialog and gives the record up with it.
    static void OpenProjectThread(WorkerRecord* record);
    static void CreateProjectThread(WorkerRecord* record);
    static void UpgradeDatabaseThread(WorkerRecord* record);
    // Runs a worker on its thread. Whatever it throws ends the loading as a
    // failure that says so ("<failure>：<reason>"), never the program.
    static void RunWorker(void (*worker)(WorkerRecord*), const std::wstring& failure, WorkerRecord* record);

protected:
    bool OnInitDialog() override;
    void Draw(gfx::Graphics* g) override;
    void OnTimer(os::UINT_PTR id) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    // Only the worker's result ends the dialog: its record must come back.
    void OnOK() override;
    void OnCancel() override;

private:
    bool StartWorker();
    void OnWorkerResult(os::WPARAM wParam, os::LPARAM lParam);
    void Advance();
    void Finish(int result);

    std::wstring text_ = L"加载中请稍后.";
    // What the user is told when the worker of the mode fails.
    std::wstring FailureText() const;

    int mode_ = -1;
    const CProjectOpenRequest* openRequest_ = nullptr;
    CProjectModel* newProject_ = nullptr;
    bool newProjectConnected_ = true;
    const CDBConnectInfo* connection_ = nullptr;
    std::function<void()> onWorkDone_;
    std::thread thread_;
    bool ending_ = false;

    int phase_ = 0;
    int progress_ = kEdge;
    gfx::SolidBrush edgeBrush_{gfx::Color::FromRgb(255, 255, 255)};
    gfx::SolidBrush runBrush_{gfx::Color::FromRgb(57, 57, 57)};
    gfx::SolidBrush spareBrush_{gfx::Color::FromRgb(238, 83, 21)};
    os::RECT edges_[4]{};

    std::wstring shownError_;
    std::vector<os::WPARAM> resultLog_;
    std::vector<std::uint64_t> resultTimes_;
};
