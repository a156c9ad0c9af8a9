/*
 * Runs the crash sender dialog from choosing a dump to closing itself after the upload. OnSubmit
 * checks the dump and the endpoint, then StartSending hands the file to the uploader, which
 * reports back through a window message to OnUploadDone. That either re-enables the button for
 * another try or starts a countdown that closes the window. sending_ and done_ decide what the OK
 * button does, and counter_ is shared by the progress and countdown timers, so only one of them
 * may run at a time.
 */
#include "faultpost/CFaultpostDlg.h"

#include "faultpost/CDumpFile.h"
#include "platform/gfx/PngCodec.h"
#include "platform/os/FileSystem.h"
#include "platform/os/UserPrompt.h"
#include "platform/os/controls/ControlMessages.h"
#include "platform/os/controls/DialogUnits.h"

#include <algorithm>
#include <cwctype>
#include <optional>
#include <unistd.h>

namespace {

// The dialog template: 311 x 115 dialog units of "MS Shell Dlg" 9.
constexpr int kTemplateWidth = 311;
constexpr int kTemplateHeight = 115;
constexpr os::DWORD kVisibleChild = os::WS_CHILD | os::WS_VISIBLE;

const wchar_t kCaption[] = L"TavroBUG提交";
const wchar_t kHeadline[] = L"当前应用程序发生崩溃！是否将当前崩溃信息提交给官方！";
const wchar_t kThanks[] = L"非常感谢您的支持！";
const wchar_t kSubmit[] = L"提交";
const wchar_t kSubmitting[] = L"提交中.";
const wchar_t kClose[] = L"关闭";
const wchar_t kCancel[] = L"取消";
const wchar_t kDumpMissing[] = L"BUG 文件已经丢失，无法提交！";
const wchar_t kDumpInvalid[] = L"无效BUG文件！";
const wchar_t kDumpTooLarge[] = L"BUG 文件太大，无法提交！";
const wchar_t kNoEndpoint[] = L"没有设置BUG提交地址，无法提交！";
const wchar_t kQuitWhileSending[] = L"正在提交BUG，确定要 退出？";
const wchar_t kFirstCountdown[] = L"BUG提交完成，5 秒后自动关闭！";
const wchar_t kCountdownHead[] = L"BUG提交完成，";
const wchar_t kCountdownTail[] = L" 秒后自动关闭！";
const wchar_t kResourceMissing[] = L"::FindResource失败";
const wchar_t kUserNameField[] = L"userName";
const wchar_t kFileField[] = L"BUGFile";
const wchar_t kBugFolder[] = L"bug";
constexpr int kCountdownStart = 4;
constexpr int kProgressStep = 5;
constexpr int kProgressRange = 100;

// Only spaces and tabs are trimmed; text made of nothing else gives an empty string.
std::wstring TrimmedLower(const std::wstring& text)
{
    size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return {};
    size_t last = text.find_last_not_of(L" \t");
    std::wstring out = text.substr(first, last - first + 1);
    std::transform(out.begin(), out.end(), out.begin(), [](wchar_t ch) { return wchar_t(std::towlower(ch)); });
    return out;
}

// Every colour channel times alpha / 255, truncated, so the logo can be
// painted with its alpha.
os::SurfacePtr PremultipliedSurface(const gfx::Bitmap& bitmap)
{
    os::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.Width(), bitmap.Height()));
    // Cairo requires a flush before its pixels are written directly and a mark_dirty afterwards;
    // otherwise it may draw from stale contents.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < bitmap.Height(); ++y) {
        // Rows are found by stride in bytes, which may be larger than width times 4.
        auto* out = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < bitmap.Width(); ++x) {
            uint32_t p = bitmap.GetPixel(x, y);
            uint32_t a = p >> 24;
            // Cairo's ARGB32 format expects colours already multiplied by alpha: red 200 at alpha
            // 128 becomes 200 * 128 / 255 = 100.
            uint32_t r = ((p >> 16) & 0xFF) * a / 255;
            uint32_t g = ((p >> 8) & 0xFF) * a / 255;
            uint32_t b = (p & 0xFF) * a / 255;
            out[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

}

// A data folder that does not exist is stored as an empty path. The bug folder is then not
// searched, and a submit reports the dump as missing.
CFaultpostDlg::CFaultpostDlg(FaultpostSettings settings, const std::filesystem::path& dataFolder,
                             std::wstring commandTail, os::CWnd* parent)
    : os::CDialogEx(kIdd, parent)
    , settings_(std::move(settings))
    , relativeName_(std::move(commandTail))
    , dataFolder_(os::IsFolder(dataFolder) ? dataFolder : std::filesystem::path())
{
}

bool CFaultpostDlg::OnInitDialog()
{
    os::CDialogEx::OnInitDialog();
    SetWindowText(kCaption);
    CreateControls();
    // A name from the command line takes precedence; the folder is searched only without one.
    if (relativeName_.empty())
        PickDumpFromBugFolder();
    progress_.SetRange(0, kProgressRange);
    progress_.ShowWindow(os::SW_HIDE);
    LoadLogo();
    okButton_.SetFocus();
    // False tells the dialog manager that the focus has been set here and must not be moved to the
    // default control.
    return false;
}

void CFaultpostDlg::CreateControls()
{
    os::DialogUnits units;
    os::RECT client = units.ToPixels(0, 0, kTemplateWidth, kTemplateHeight);
    os::RECT work = os::GetWorkArea();
    // The rectangle starts at 0,0, so its right and bottom are the width and height.
    int width = client.right;
    int height = client.bottom;
    // Centres the dialog in the work area: 600 wide in an area from 0 to 1920 gives x = 660.
    int x = work.left + (work.right - work.left - width) / 2;
    int y = work.top + (work.bottom - work.top - height) / 2;
    SetWindowPos(nullptr, x, y, width, height, os::SWP_NOZORDER | os::SWP_NOACTIVATE);

    headline_.Create(kHeadline, kVisibleChild | os::SS_LEFT, units.ToPixels(86, 20, 196, 8), this, kIdHeadline);
    thanks_.Create(kThanks, kVisibleChild | os::SS_LEFT, units.ToPixels(86, 35, 69, 8), this, os::UINT(-1));
    status_.Create(L"", kVisibleChild | os::SS_LEFT, units.ToPixels(86, 50, 174, 8), this, kIdStatus);
    progress_.Create(kVisibleChild, units.ToPixels(7, 74, 288, 8), this, kIdProgress);
    separator_.Create(L"", kVisibleChild | os::SS_ETCHEDHORZ, units.ToPixels(7, 83, 288, 1), this, kIdSeparator);
    okButton_.Create(kSubmit, kVisibleChild | os::WS_TABSTOP | os::BS_DEFPUSHBUTTON, units.ToPixels(190, 88, 50, 17),
                     this, os::IDOK);
    cancelButton_.Create(kCancel, kVisibleChild | os::WS_TABSTOP | os::BS_PUSHBUTTON,
                         units.ToPixels(245, 88, 50, 17), this, os::IDCANCEL);
}

// The first regular file of the bug folder, by name, trimmed and lower-cased.
void CFaultpostDlg::PickDumpFromBugFolder()
{
    if (dataFolder_.empty())
        return;
    bool ok = false;
    std::vector<os::FolderEntry> entries = os::ListEntries(dataFolder_ / kBugFolder, ok);
    std::vector<std::wstring> names;
    for (const os::FolderEntry& entry : entries)
        if (entry.kind == os::EntryKind::File)
            names.push_back(TrimmedLower(std::filesystem::path(entry.name).wstring()));
    // Names that were only blanks are now empty; left in, one would sort first and give "bug\"
    // with no file name.
    std::erase(names, std::wstring());
    // min_element on an empty list returns the end iterator, which must not be dereferenced.
    // relativeName_ stays empty, and a submit then reports a missing dump.
    if (names.empty())
        return;
    relativeName_ = std::wstring(kBugFolder) + L"\\" + *std::min_element(names.begin(), names.end());
}

void CFaultpostDlg::LoadLogo()
{
    std::optional<os::ResourceBytes> png = os::FindPngResource(kLogoResource);
    if (!png) {
        // A missing logo is reported but does not stop the dialog; logo_ stays empty and OnPaint
        // draws no picture.
        Ask(kResourceMissing, os::kPromptOk);
        return;
    }
    gfx::Bitmap bitmap = gfx::PngCodec::Decode(png->data(), png->size());
    if (bitmap.IsValid())
        logo_ = PremultipliedSurface(bitmap);
}

os::LRESULT CFaultpostDlg::WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case os::WM_PAINT:
        OnPaint();
        return 0;
    case os::WM_TIMER:
        OnTimer(os::UINT_PTR(wParam));
        return 0;
    // Sent to the window handle given to the uploader in StartSending; lParam carries the result.
    case CHttpUpload::kUploadDoneMessage:
        OnUploadDone(lParam);
        return 0;
    default:
        return os::CDialogEx::WindowProc(message, wParam, lParam);
    }
}

void CFaultpostDlg::OnPaint()
{
    os::PAINTSTRUCT ps;
    cairo_t* cr = os::BeginPaint(m_hWnd, &ps);
    if (!cr)
        return;
    if (logo_) {
        cairo_set_source_surface(cr, logo_.get(), kLogoPosition.x, kLogoPosition.y);
        cairo_paint(cr);
    }
    os::EndPaint(m_hWnd, &ps);
}

void CFaultpostDlg::OnTimer(os::UINT_PTR id)
{
    if (id == kProgressTimer) {
        // The bar shows no real progress: it runs 0, 5, up to 95 and starts again at 0 until the
        // upload reports back.
        progress_.SetPos(counter_ % kProgressRange);
        counter_ += kProgressStep;
        return;
    }
    if (id != kCountdownTimer)
        return;
    // Counting from 4, four ticks show 4, 3, 2 and 1, and the fifth finds 0 and closes the window.
    if (counter_ <= 0) {
        // Stopped before the close, so that no further tick asks for a second one.
        KillTimer(kCountdownTimer);
        SendMessage(os::WM_CLOSE);
        return;
    }
    status_.SetWindowText(kCountdownHead + std::to_wstring(counter_) + kCountdownTail);
    --counter_;
}

void CFaultpostDlg::OnUploadDone(os::LPARAM result)
{
    // Only a result of 1 deletes the dump. Any other nonzero result still ends in the countdown
    // but leaves the file on disk.
    if (result == 1 && os::EntryExists(fullPath_))
        ::unlink(fullPath_.c_str());
    sending_ = 0;
    okButton_.EnableWindow(true);
    progress_.ShowWindow(os::SW_HIDE);
    // Must stop before counter_ is set for the countdown, or progress ticks would go on raising
    // it.
    KillTimer(kProgressTimer);
    // A result of 0 means failure: the button reads as before, done_ stays unset, and the next
    // click checks and sends the dump again.
    if (result == 0) {
        okButton_.SetWindowText(kSubmit);
        return;
    }
    okButton_.SetWindowText(kClose);
    done_ = 1;
    status_.SetWindowText(kFirstCountdown);
    // The text just set already says 5 seconds, so the first tick has to show 4.
    counter_ = kCountdownStart;
    SetTimer(kCountdownTimer, kCountdownIntervalMs);
}

void CFaultpostDlg::OnOK()
{
    OnSubmit();
}

void CFaultpostDlg::OnSubmit()
{
    // After a finished upload the same button serves as Close, so this test comes before any check
    // of the dump, which may have been deleted.
    if (done_) {
        EndDialog(os::IDOK);
        return;
    }
    // Enter can reach OnOK too, so a second submit during an upload is stopped here as well as by
    // the disabled button.
    if (sending_ || !CheckDump())
        return;
    if (settings_.endpoint.empty()) {
        Ask(kNoEndpoint, os::kPromptOk);
        return;
    }
    StartSending();
}

bool CFaultpostDlg::CheckDump()
{
    // Checked at each submit, not when the dialog opens, because the file can vanish or change in
    // between.
    CDumpFile::Check check = CDumpFile::Inspect(dataFolder_, relativeName_);
    switch (check.problem) {
    case CDumpFile::Problem::None:
        // Set only for a dump that passed; StartSending uploads this path and OnUploadDone deletes
        // it.
        fullPath_ = check.path;
        return true;
    case CDumpFile::Problem::Missing:
        Ask(kDumpMissing, os::kPromptOk);
        return false;
    case CDumpFile::Problem::Invalid:
        Ask(kDumpInvalid, os::kPromptOk);
        return false;
    case CDumpFile::Problem::TooLarge:
        Ask(kDumpTooLarge, os::kPromptOk);
        return false;
    }
    return false;
}

void CFaultpostDlg::StartSending()
{
    // Set before the upload starts, so that OnSubmit and OnCancel already see it as running.
    sending_ = 1;
    okButton_.SetWindowText(kSubmitting);
    progress_.ShowWindow(os::SW_SHOW);
    SetTimer(kProgressTimer, kProgressIntervalMs);
    okButton_.EnableWindow(false);
    // Begins a new body, so a retry does not carry over the fields of the failed attempt.
    uploader_.NewBody();
    uploader_.AddField(kUserNameField, settings_.userName);
    // The relative name goes along as the file's name, while the full path says where to read it.
    uploader_.AddFile(kFileField, relativeName_, fullPath_);
    uploader_.Start(settings_.endpoint, m_hWnd);
}

void CFaultpostDlg::OnCancel()
{
    // The question is asked only during an upload; any answer but OK keeps the dialog open and the
    // upload running.
    if (sending_ && Ask(kQuitWhileSending, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    os::CDialogEx::OnCancel();
}

os::PromptAnswer CFaultpostDlg::Ask(const std::wstring& text, unsigned type) const
{
    os::Prompt prompt;
    prompt.text = text;
    prompt.caption = L"Faultpost";
    prompt.type = type;
    prompt.style = os::PromptStyle::Plain;
    return os::AskUser(prompt);
}
