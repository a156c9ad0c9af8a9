/*
 * Runs one long job on a second thread while the box animates, and turns the job's messages into
 * the end of the dialog. A setter picks the mode and its argument before the dialog is shown;
 * OnInitDialog then starts the timer and the worker. Results come back as window messages, so
 * OnWorkerResult handles them on the dialog's own thread. The setters keep bare pointers, so what
 * they point to has to outlive the job.
 */
#include "shell/CNDialogLoading.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/os/WindowApi.h"
#include "shell/CProjectOpenRequest.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"

namespace {

const wchar_t kNoWorkerText[] = L"无法加载数据2";
const wchar_t kNoMessageText[] = L"无法加载数据1";

// Clockwise, the way the segment runs. The values index edges_ and serve as phase_, and Advance
// relies on kLeft being the last.
enum Edge { kTop, kRight, kBottom, kLeft };

}

CNDialogLoading::CNDialogLoading() = default;

CNDialogLoading::~CNDialogLoading()
{
    // Destroying a thread that is still joinable would terminate the program, so this waits until
    // the worker has returned.
    if (thread_.joinable())
        thread_.join();
}

void CNDialogLoading::SetOpenRequest(const CProjectOpenRequest* request)
{
    if (!request)
        return;
    mode_ = kOpen;
    openRequest_ = request;
}

void CNDialogLoading::SetCreateProject(CProjectModel* project, bool connected)
{
    mode_ = kCreate;
    newProject_ = project;
    newProjectConnected_ = connected;
}

void CNDialogLoading::SetUpgradeConnection(const CDBConnectInfo* connection)
{
    mode_ = kUpgrade;
    connection_ = connection;
}

bool CNDialogLoading::OnInitDialog()
{
    SetContentSize(kWidth, Height());
    SetButtonMode(-1);
    const bool result = CUIDialogShadow::OnInitDialog();
    const int w = Width();
    const int h = CUIDialogShadow::Height();
    edges_[kTop] = {0, 0, w, kEdge};
    edges_[kRight] = {w - kEdge, 0, w, h};
    edges_[kBottom] = {0, h - kEdge, w, h};
    edges_[kLeft] = {0, 0, kEdge, h};
    os::SetTimer(m_hWnd, kAnimationTimer, kAnimationMs);
    // Only this mode animates without a worker. The initial mode of -1 goes on to StartWorker,
    // which refuses it, and the dialog ends with an error.
    if (mode_ == kWaitOnly)
        return result;
    if (!StartWorker()) {
        TheApp().ShowAlert(kNoWorkerText, os::PromptType(os::kPromptOk | os::kPromptIconError));
        Finish(os::IDCANCEL);
    }
    return result;
}

bool CNDialogLoading::StartWorker()
{
    using Worker = void (*)(WorkerRecord*);
    Worker worker = nullptr;
    switch (mode_) {
    case kOpen: worker = &OpenProjectThread; break;
    case kCreate: worker = &CreateProjectThread; break;
    case kUpgrade: worker = &UpgradeDatabaseThread; break;
    default: return false;
    }
    // From here the record belongs to the worker, which hands it back with its result for
    // OnWorkerResult to delete. If the thread cannot start, nobody else holds it and it is freed
    // below.
    auto* record = new WorkerRecord{openRequest_, newProject_, connection_, m_hWnd, {}, newProjectConnected_};
    try {
        // The failure text is built here, on the dialog's thread, and the new thread gets its own
        // copy.
        thread_ = std::thread(&RunWorker, worker, FailureText(), record);
    } catch (const std::system_error&) {
        delete record;
        return false;
    }
    return true;
}

std::wstring CNDialogLoading::FailureText() const
{
    switch (mode_) {
    case kOpen: return L"无法打开项目“" + openRequest_->fileName + L"”";
    case kCreate: return L"无法创建项目“" + newProject_->name + L"”";
    default: return L"无法升级项目的数据库";
    }
}

void CNDialogLoading::Draw(gfx::Graphics* g)
{
    const int w = Width();
    const int h = Height();
    gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    format.SetAlignment(gfx::StringAlignment::Center);
    format.SetLineAlignment(gfx::StringAlignment::Center);
    const gfx::Font font(bodyFace_, float(bodySize_));
    g->DrawString(text_, font, {0, 0, float(w), float(h)}, format, bodyTextBrush_);
    for (const os::RECT& edge : edges_)
        g->FillRectangle(edgeBrush_, float(edge.left), float(edge.top), float(edge.right - edge.left),
                         float(edge.bottom - edge.top));
    // The segment grows clockwise, so on the bottom and left edges it starts from the far end:
    // with w = 150 and progress 25 the bottom one covers 125 to 150.
    switch (phase_) {
    case kTop: g->FillRectangle(runBrush_, 0, 0, float(progress_), float(kEdge)); break;
    case kRight: g->FillRectangle(runBrush_, float(w - kEdge), 0, float(kEdge), float(progress_)); break;
    case kBottom:
        g->FillRectangle(runBrush_, float(w - progress_), float(h - kEdge), float(progress_), float(kEdge));
        break;
    default: g->FillRectangle(runBrush_, 0, float(h - progress_), float(kEdge), float(progress_)); break;
    }
}

void CNDialogLoading::OnTimer(os::UINT_PTR id)
{
    if (id != kAnimationTimer)
        return;
    Advance();
    os::InvalidateRect(m_hWnd, nullptr, false);
}

void CNDialogLoading::Advance()
{
    const int limit = (phase_ == kTop || phase_ == kBottom) ? Width() : Height();
    if (progress_ < limit) {
        // Capped so the segment ends exactly at the corner. With a limit of 150 it goes 5, 25 and
        // so on to 145, then 150, and the next tick moves to the next edge.
        progress_ = std::min(progress_ + kStep, limit);
        return;
    }
    progress_ = kEdge;
    if (phase_ < kLeft) {
        ++phase_;
        return;
    }
    // A full lap rotates three colours: dark grey runs over white, then orange over dark grey,
    // then white over orange, after which the cycle repeats.
    phase_ = kTop;
    // The running colour stays on the edge; the reserve runs next.
    const gfx::Color edge = edgeBrush_.GetColor();
    edgeBrush_.SetColor(runBrush_.GetColor());
    runBrush_.SetColor(spareBrush_.GetColor());
    spareBrush_.SetColor(edge);
}

os::LRESULT CNDialogLoading::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message != kMsgWorkerResult)
        return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
    OnWorkerResult(wParam, lParam);
    return 0;
}

void CNDialogLoading::OnWorkerResult(os::WPARAM wParam, os::LPARAM lParam)
{
    // Returns before the logging below, so the dialog's message to itself never shows up in the
    // result log.
    if (wParam == kShowWorkDone) {
        if (onWorkDone_)
            std::exchange(onWorkDone_, nullptr)();
        return;
    }
    resultLog_.push_back(wParam);
    resultTimes_.push_back(os::GetTickCount64());
    if (wParam == kProgress) {
        // The worker's pause runs while the result is laid out.
        if (onWorkDone_)
            os::PostMessage(m_hWnd, kMsgWorkerResult, kShowWorkDone, 0);
        return;
    }
    CTAVROSoftApp& app = TheApp();
    // Done on failure too, because OpenProjectThread clears the flag when it starts.
    app.SetProjectReady(true);
    std::wstring message;
    if (auto* result = reinterpret_cast<WorkerResult*>(lParam)) {
        // The text is copied out before the record that holds it is deleted.
        if (wParam == kFailed && result->record)
            message = result->record->message;
        delete result->record;
        delete result;
    }
    if (wParam != kFailed) {
        app.GetPreview().Update();
        Finish(os::IDOK);
        return;
    }
    // A worker may fail without a text, as the upgrade does when no project is open; the user then
    // gets the general message.
    shownError_ = message.empty() ? kNoMessageText : message;
    // Every result but success is a failure, and shows the error sign.
    app.ShowAlert(shownError_, os::PromptType(os::kPromptOk | os::kPromptIconError));
    Finish(os::IDCANCEL);
}

void CNDialogLoading::Finish(int result)
{
    // Set before EndDialog, since OnOK and OnCancel do nothing while it is false.
    ending_ = true;
    os::KillTimer(m_hWnd, kAnimationTimer);
    EndDialog(result);
}

void CNDialogLoading::OnOK()
{
    if (ending_)
        CUIDialogShadow::OnOK();
}

void CNDialogLoading::OnCancel()
{
    if (ending_)
        CUIDialogShadow::OnCancel();
}
