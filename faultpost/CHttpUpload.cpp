/*
 * Collects form parts in a byte buffer and sends them as one HTTP POST, on the caller's thread
 * with Upload or on a worker thread with Start. An attempt begins with NewBody and then adds its
 * parts. Upload and Start close the body themselves, and a part added after that would land behind
 * the closing delimiter. Start copies what the post needs into a Job, from which RunJob works and
 * reports.
 */
#include "faultpost/CHttpUpload.h"

#include "faultpost/CDumpFile.h"
#include "platform/os/CodePage.h"
#include "platform/os/HttpClient.h"
#include "platform/os/WindowApi.h"

#include <system_error>

namespace {

constexpr long kStatusOk = 200;
constexpr char kClosingDelimiter[] = "--A300x--\r\n";
constexpr char kLineEnd[] = "\r\n";

// Puts each argument in place of the next "%s" of the template.
std::wstring FormatTemplate(const std::wstring& pattern, std::initializer_list<std::wstring> args)
{
    std::wstring out;
    auto arg = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Inserted text is not scanned again, so a "%s" inside a name stays as typed; once the
        // arguments run out, further "%s" are copied unchanged.
        if (pattern[i] == L'%' && i + 1 < pattern.size() && pattern[i + 1] == L's' && arg != args.end()) {
            out += *arg++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}

// What the worker needs, shared so that it never touches the uploader,
// which may be gone before the worker ends.
struct CHttpUpload::Job {
    std::string url;
    std::string header;
    std::vector<unsigned char> body;
    long connectMs = 0;
    long totalMs = 0;
    os::HWND window = nullptr;
    std::atomic<bool> cancelled{false};
};

CHttpUpload::~CHttpUpload()
{
    StopWorker();
}

void CHttpUpload::StopWorker()
{
    // The flag is set before the join, so that the join need not wait for the whole post and
    // RunJob stays silent once it sees it.
    if (job_)
        job_->cancelled = true;
    // Destroying or assigning over a joinable std::thread ends the program, so both the destructor
    // and Start come through here.
    if (worker_.joinable())
        worker_.join();
}

void CHttpUpload::NewBody()
{
    body_.clear();
    finished_ = 0;
}

void CHttpUpload::AddField(const std::wstring& name, const std::wstring& value)
{
    WriteTextPart(name, value);
}

bool CHttpUpload::AddFile(const std::wstring& fieldName, const std::wstring& fileName, const std::filesystem::path& path)
{
    return WriteFilePart(fieldName, fileName, path);
}

void CHttpUpload::AppendBytes(const void* bytes, size_t count)
{
    const auto* first = static_cast<const unsigned char*>(bytes);
    body_.insert(body_.end(), first, first + count);
}

void CHttpUpload::AppendAnsi(const std::wstring& text)
{
    std::string ansi = os::ToAnsi(text);
    AppendBytes(ansi.data(), ansi.size());
}

void CHttpUpload::Finish()
{
    // Keeps a second Start or Upload of the same body from adding a second delimiter.
    if (finished_)
        return;
    finished_ = 1;
    AppendBytes(kClosingDelimiter, sizeof kClosingDelimiter - 1);
}

void CHttpUpload::WriteTextPart(const std::wstring& name, const std::wstring& value)
{
    AppendAnsi(FormatTemplate(textPartTemplate_, {name}));
    AppendAnsi(value);
    AppendBytes(kLineEnd, 2);
}

bool CHttpUpload::WriteFilePart(const std::wstring& name, const std::wstring& fileName, const std::filesystem::path& path)
{
    // The part's head is in the body before the file is read, so after a false result the body
    // must be restarted with NewBody.
    AppendAnsi(FormatTemplate(filePartTemplate_, {name, fileName}));
    std::vector<unsigned char> bytes;
    if (CDumpFile::Read(path, bytes) != CDumpFile::Problem::None)
        return false;
    AppendBytes(bytes.data(), bytes.size());
    AppendBytes(kLineEnd, 2);
    return true;
}

void CHttpUpload::SetTimeouts(long connectMs, long totalMs)
{
    connectTimeoutMs_ = connectMs;
    totalTimeoutMs_ = totalMs;
}

int CHttpUpload::Post(const std::string& url, const std::string& header, const std::vector<unsigned char>& body,
                      long connectMs, long totalMs, const std::atomic<bool>* cancel)
{
    os::HttpPostRequest request;
    request.url = url;
    request.headers = {header};
    request.body = body;
    request.connectTimeoutMs = connectMs;
    request.totalTimeoutMs = totalMs;
    request.cancel = cancel;
    return os::HttpPost(request).status == kStatusOk ? 1 : 0;
}

int CHttpUpload::Upload(const std::wstring& url)
{
    Finish();
    return Post(os::ToUtf8(url), header_, body_, connectTimeoutMs_, totalTimeoutMs_, nullptr);
}

void CHttpUpload::RunJob(std::shared_ptr<Job> job)
{
    int result = Post(job->url, job->header, job->body, job->connectMs, job->totalMs, &job->cancelled);
    if (job->window && !job->cancelled)
        os::PostMessage(job->window, kUploadDoneMessage, 0, os::LPARAM(result));
}

void CHttpUpload::Start(const std::wstring& url, os::HWND window)
{
    url_ = url;
    window_ = window;
    Finish();
    // Must come before job_ is replaced: StopWorker reaches the old worker's flag through job_,
    // and would otherwise join a post nobody had cancelled.
    StopWorker();
    job_ = std::make_shared<Job>();
    job_->url = os::ToUtf8(url_);
    job_->header = header_;
    // A copy, so body_ can be refilled while the worker is still sending.
    job_->body = body_;
    job_->connectMs = connectTimeoutMs_;
    job_->totalMs = totalTimeoutMs_;
    job_->window = window_;
    try {
        worker_ = std::thread(&CHttpUpload::RunJob, job_);
    } catch (const std::system_error&) {
        // No worker exists to report, so the window gets the failure result 0 from here.
        job_.reset();
        if (window_)
            os::SendMessage(window_, kUploadDoneMessage, 0, 0);
    }
}
