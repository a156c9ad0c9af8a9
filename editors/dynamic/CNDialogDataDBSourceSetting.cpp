/*
 * Edits one database connection record against a live server. OnInitDialog builds the controls and
 * fills them from connection_, so the record has to be in place before the dialog runs. ReadForm
 * copies the fields back before listing, creating or checking, so these operations work on what is
 * typed at that moment. Their results mostly pass through Told, which reports a server that gave
 * no answer and lets other outcomes go on to the caller. OK closes the dialog after a successful
 * check and, with the initialise flag set, a confirmation; a failed connection can take a separate
 * way out.
 */
#include "editors/dynamic/CNDialogDataDBSourceSetting.h"

#include "dynamic/DatabaseServerActions.h"
#include "editors/DialogLookServices.h"
#include "editors/dynamic/DataDialogServices.h"
#include "model/helpers/Catalogues.h"
#include "store/CStoreServices.h"
#include "uikit/base/CUIText.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIImageTextButton.h"

namespace {

const wchar_t kTitle[] = L"数据源配置";
const wchar_t kServerHeading[] = L"1、请填写服务器名称(E)：";
const wchar_t kLoginHeading[] = L"2、请输入登录服务器信息(L)：";
const wchar_t kDatabaseHeading[] = L"3、在服务器上选择或新建数据库(S)：";
const wchar_t kNewDatabaseLabel[] = L"新建数据库(D)：";
const wchar_t kUserLabel[] = L"用户名(P)：";
const wchar_t kPasswordLabel[] = L"密码(P)：";
const wchar_t kCreateText[] = L"新建(N)";
const wchar_t kInitialiseText[] = L"初始化";
const wchar_t kInitialiseQuestion[] = L"确定要初始化数据源？数据源一旦初始化将不能恢复！";
const wchar_t kChangeQuestion[] = L"确定要修改数据源？";
const wchar_t kWithoutConnectionQuestion[] = L"确定要不连接数据源创建项目？连接设置按填写保留。";

constexpr int kHeadingSize = 13;
constexpr int kLoginCaptionWidth = 80;
constexpr int kLeft = 10;
constexpr int kRight = 390;
constexpr int kHeadingHeight = 20;
constexpr int kEditHeight = 30;
constexpr int kNewDatabaseLabelWidth = 110;
constexpr int kCreateWidth = 80;
constexpr int kGap = 10;
constexpr int kIconSize = 20;
constexpr int kIconGap = 5;
constexpr int kInitialiseIconRow = 60;
constexpr int kInitialiseWidth = 90;
constexpr int kInitialiseHeight = 30;

constexpr os::RECT kServerHeadingRect{kLeft, 40, kRight, 40 + kHeadingHeight};
constexpr os::RECT kServerRect{kLeft, 64, kRight, 64 + kEditHeight};
constexpr os::RECT kLoginHeadingRect{kLeft, 104, kRight, 104 + kHeadingHeight};
constexpr os::RECT kUserRect{kLeft, 128, kRight, 128 + kEditHeight};
constexpr os::RECT kPasswordRect{kLeft, 168, kRight, 168 + kEditHeight};
constexpr os::RECT kDatabaseHeadingRect{kLeft, 208, kRight, 208 + kHeadingHeight};
constexpr os::RECT kDatabaseRect{kLeft, 232, kRight, 232 + kEditHeight};
constexpr int kNewRowTop = 272;
constexpr os::RECT kNewDatabaseLabelRect{kLeft, kNewRowTop, kLeft + kNewDatabaseLabelWidth, kNewRowTop + kEditHeight};
// The row is shared out from both ends: the label takes 10 to 120, the field 120 to 300, and after
// a gap of 10 the button takes 310 to 390. A wider button or label therefore narrows only the
// field.
constexpr os::RECT kNewDatabaseRect{kLeft + kNewDatabaseLabelWidth, kNewRowTop, kRight - kCreateWidth - kGap,
                                    kNewRowTop + kEditHeight};
constexpr os::RECT kCreateRect{kRight - kCreateWidth, kNewRowTop, kRight, kNewRowTop + kEditHeight};

}

CNDialogDataDBSourceSetting::CNDialogDataDBSourceSetting(int showInitialise, int projectKind)
    : projectKind_(projectKind), showInitialise_(showInitialise)
{
    SetTitle(kTitle);
}

CNDialogDataDBSourceSetting::~CNDialogDataDBSourceSetting() = default;

// Gives null for an id that is not one of the five fields, and for these too until OnInitDialog
// has created them.
CUIEdit* CNDialogDataDBSourceSetting::GetEdit(os::UINT id) const
{
    switch (id) {
    case kServerId: return server_.get();
    case kUserId: return user_.get();
    case kPasswordId: return password_.get();
    case kDatabaseId: return database_.get();
    case kNewDatabaseId: return newDatabase_.get();
    default: return nullptr;
    }
}

os::RECT CNDialogDataDBSourceSetting::CreateButtonRect() const
{
    return kCreateRect;
}

// The content size is set before the controls are made because CreateControls places the toggle by
// Height(). The texts come last, since the edits do not exist earlier.
bool CNDialogDataDBSourceSetting::OnInitDialog()
{
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    CreateControls();
    server_->SetText(connection_.server, false);
    user_->SetText(connection_.user, false);
    password_->SetText(connection_.password, false);
    database_->SetText(connection_.databaseName, false);
    return result;
}

void CNDialogDataDBSourceSetting::MakeHeading(std::unique_ptr<CUIText>& slot, const wchar_t* text,
                                              const os::RECT& rect, os::UINT id)
{
    slot = std::make_unique<CUIText>();
    slot->Create(this, rect, id);
    slot->SetText(text, kHeadingSize, false);
}

void CNDialogDataDBSourceSetting::CreateControls()
{
    MakeHeading(serverHeading_, kServerHeading, kServerHeadingRect, kServerHeadingId);
    dialoglook::MakeEdit(server_, this, L"", kServerRect, kServerId, CUIEdit::kText);
    MakeHeading(loginHeading_, kLoginHeading, kLoginHeadingRect, kLoginHeadingId);
    dialoglook::MakeEdit(user_, this, kUserLabel, kUserRect, kUserId, CUIEdit::kText);
    user_->SetCaptionWidth(kLoginCaptionWidth, 1);
    // The password is typed hidden and read back from the real cells.
    dialoglook::MakeEdit(password_, this, kPasswordLabel, kPasswordRect, kPasswordId, CUIEdit::kText);
    password_->SetPasswordMode(true);
    password_->SetCaptionWidth(kLoginCaptionWidth, 1);
    MakeHeading(databaseHeading_, kDatabaseHeading, kDatabaseHeadingRect, kDatabaseHeadingId);
    dialoglook::MakeEdit(database_, this, L"", kDatabaseRect, kDatabaseId, CUIEdit::kPickList);
    newDatabaseLabel_ = std::make_unique<CUIText>();
    newDatabaseLabel_->Create(this, kNewDatabaseLabelRect, kNewDatabaseLabelId);
    newDatabaseLabel_->SetVerticalCenter();
    newDatabaseLabel_->SetTextDefault(kNewDatabaseLabel, false);
    dialoglook::MakeEdit(newDatabase_, this, L"", kNewDatabaseRect, kNewDatabaseId, CUIEdit::kText);
    create_ = std::make_unique<CUIImageTextButton>();
    create_->SetText(kCreateText);
    create_->Create(this, kCreateRect, kCreateId);
    // Without the flag initialise_ stays null, and ConfirmInitialiseOrChange and callers of
    // GetInitialise have to allow for that.
    if (!showInitialise_)
        return;
    initialise_ = std::make_unique<CUIImageTextButton>();
    initialise_->SetText(kInitialiseText);
    initialise_->SetToggle(true);
    initialise_->SetIconLayout(kIconGap, true);
    initialise_->SetIconIndexes(3, 5, 4);
    initialise_->SetCheckedIconIndexes(2, 2, 1);
    // The toggle sits in the button bar at the bottom, not in the form: its centre is half a bar
    // above the lower edge, with 15 units of its height of 30 on either side.
    const int barMiddle = Height() - kButtonBarHeight / 2;
    initialise_->Create(this,
                        {kLeft, barMiddle - kInitialiseHeight / 2, kLeft + kInitialiseWidth,
                         barMiddle + kInitialiseHeight / 2},
                        kInitialiseId);
    initialise_->SetIcon(CUITheme().GetIconSheet(), kIconSize, kIconSize, kInitialiseIconRow);
}

os::LRESULT CNDialogDataDBSourceSetting::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    // The list is fetched when the drop-down opens rather than when the dialog does, so the server
    // and login typed by then are the ones used.
    case ToolkitMsg::DropOpening:
        LoadDatabaseList();
        return 1;
    case ToolkitMsg::ButtonClicked:
        // The sender arrives in lParam as a CUControls pointer, so create_ is cast to that base
        // before the comparison; the address of a base part may differ from that of the whole
        // object. Another button's click that gets here is answered without action; the toggle's
        // state is read only on OK.
        if (lParam == reinterpret_cast<os::LPARAM>(static_cast<CUControls*>(create_.get())))
            CreateDatabase();
        return 1;
    default: return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
    }
}

// From here on connection_ holds the typed values, even if the operation that follows fails or the
// dialog is cancelled. A caller should take the record over only after result 1.
void CNDialogDataDBSourceSetting::ReadForm()
{
    connection_.server = server_->GetText();
    connection_.user = user_->GetText();
    connection_.password = password_->GetText();
    connection_.databaseName = database_->GetText();
}

// Runs at each opening of the drop-down but asks the server only until one listing succeeds.
// listLoaded_ is set at the very end, so a failed connection, a wait given up or a refusal is
// tried again at the next opening.
void CNDialogDataDBSourceSetting::LoadDatabaseList()
{
    if (listLoaded_)
        return;
    ReadForm();
    const DatabaseServerResult listed = ListServerDatabases(projectKind_, connection_);
    if (!Told(listed, false))
        return;
    // Cleared before the refusal is handled, so options from before, such as a name added by
    // CreateDatabase, do not stay in the list when the server refuses to give its own.
    database_->ClearOptions(false);
    if (listed.outcome == DatabaseServerOutcome::Refused) {
        AppServices().ShowAlert(listed.message, os::kPromptOk);
        return;
    }
    for (std::size_t i = 0; i < listed.databases.size(); ++i)
        database_->AddOption(listed.databases[i], int(i), -1, -1);
    listLoaded_ = 1;
}

void CNDialogDataDBSourceSetting::CreateDatabase()
{
    ReadForm();
    const std::wstring name = newDatabase_->GetText();
    const DatabaseServerResult created = CreateServerDatabase(projectKind_, connection_, name);
    // A bad name is handled ahead of Told, which would let it pass as an answer; here the focus
    // has to go back to the name field, not to the server field.
    if (created.outcome == DatabaseServerOutcome::BadName) {
        AppServices().ShowAlert(created.message, os::kPromptOk);
        newDatabase_->SetFocus();
        return;
    }
    if (!Told(created, true))
        return;
    // After creating "shop" the name becomes an option and the text of the database field, so the
    // next ReadForm puts "shop" into connection_.databaseName and OK checks the new database.
    if (created.outcome == DatabaseServerOutcome::Done) {
        database_->AddOption(name, 0, -1, -1);
        database_->SetText(name, true);
    }
    // Reached by success and by the server's refusal alike; the result's message tells the user
    // which it was.
    AppServices().ShowAlert(created.message, os::kPromptOk);
}

bool CNDialogDataDBSourceSetting::Told(const DatabaseServerResult& result, bool focusServer)
{
    switch (result.outcome) {
    case DatabaseServerOutcome::NoServer:
        if (focusServer)
            server_->SetFocus();
        AppServices().ShowAlert(result.message, os::kPromptOk);
        return false;
    case DatabaseServerOutcome::NotConnected: AppServices().ShowAlert(result.message, os::kPromptOk); return false;
    // Given up by the user: nothing to tell, the form stays.
    case DatabaseServerOutcome::GaveUp: return false;
    // Outcomes such as Done, Refused and BadName count as an answer and are not reported here, so
    // the caller has to deal with them after a true result.
    default: return true;
    }
}

// Runs after the connection check, with connection_ already read from the form. With the toggle
// off or absent it only asks about the change. With it on, the warning comes first and the
// database is initialised while the dialog is still open, so any result other than 1 keeps the
// form on screen.
bool CNDialogDataDBSourceSetting::ConfirmInitialiseOrChange()
{
    if (!initialise_ || !initialise_->IsChecked())
        return AppServices().ShowAlert(kChangeQuestion, os::kPromptOkCancel) == os::PromptAnswer::Ok;
    if (AppServices().ShowAlert(kInitialiseQuestion, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return false;
    return datadlg::InitialiseDatabase(connection_) == 1;
}

bool CNDialogDataDBSourceSetting::MayCreateWithoutConnection() const
{
    // A zero showInitialise_ also serves as the mark of the new-project dialog.
    return !showInitialise_ && projectKind_ == kProjectAspNet;
}

void CNDialogDataDBSourceSetting::RefuseOrOfferWithoutConnection(const std::wstring& error)
{
    if (!MayCreateWithoutConnection()) {
        AppServices().ShowAlert(error, os::kPromptOk);
        return;
    }
    const std::wstring question = error + L"\r\n" + kWithoutConnectionQuestion;
    if (AppServices().ShowAlert(question, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    // The flag is set before the dialog ends, so the caller finds it as soon as RunModal returns.
    // The base OnOK is called directly because this class's own would run the failed check again.
    withoutConnection_ = true;
    CUIDialogShadow::OnOK();
}

void CNDialogDataDBSourceSetting::OnOK()
{
    ReadForm();
    const DatabaseServerResult checked = CheckDatabaseConnection(projectKind_, connection_);
    switch (checked.outcome) {
    case DatabaseServerOutcome::Done: break;
    // Taken out before Told, which would only show the message and could not offer to go on
    // without a connection.
    case DatabaseServerOutcome::NotConnected: RefuseOrOfferWithoutConnection(checked.message); return;
    default: Told(checked, true); return;
    }
    // A new project has nothing to overwrite, so without the flag a successful check closes the
    // dialog with no question.
    if (showInitialise_ && !ConfirmInitialiseOrChange())
        return;
    CUIDialogShadow::OnOK();
}
