#pragma once
// The database connection of a server project: server, login, the
// database chosen from the server's list or created here, checked against
// the server on OK. From the project's own settings it can also
// initialise the database (the "初始化" toggle); from the new-project
// dialog it only checks the connection; there, for an ASP.NET project,
// whose SQL Server may be out of reach, a failed check offers to go on
// without a connected data source (result 1 with IsWithoutConnection, the
// record as typed). The caller copies the record in before RunModal and
// out again after result 1. The server is reached through the operations of
// dynamic/DatabaseServerActions.h, behind the shared wait with 取消, so a
// server that stalls never freezes the window.
#include <memory>
#include <string>

#include "store/CDBConnectInfo.h"
#include "dynamic/DatabaseServerActions.h"
#include "uikit/base/CUIDialogShadow.h"

class CUIEdit;
class CUIImageTextButton;
class CUIText;

class CNDialogDataDBSourceSetting : public CUIDialogShadow {
public:
    static constexpr os::UINT kServerHeadingId = 1250;
    static constexpr os::UINT kServerId = 1251;
    static constexpr os::UINT kLoginHeadingId = 1252;
    static constexpr os::UINT kUserId = 1253;
    static constexpr os::UINT kPasswordId = 1254;
    static constexpr os::UINT kDatabaseHeadingId = 1255;
    static constexpr os::UINT kDatabaseId = 1256;
    static constexpr os::UINT kNewDatabaseLabelId = 1257;
    static constexpr os::UINT kNewDatabaseId = 1258;
    static constexpr os::UINT kCreateId = 1259;
    static constexpr os::UINT kInitialiseId = 1560;
    static constexpr int kBodyWidth = 400;
    static constexpr int kBodyHeight = 340;

    CNDialogDataDBSourceSetting(int showInitialise, int projectKind);
    ~CNDialogDataDBSourceSetting() override;

    CDBConnectInfo& Connection() { return connection_; }
    // Whether OK was given after the connection failed, for a project made
    // without a connected data source.
    bool IsWithoutConnection() const { return withoutConnection_; }
    bool IsListLoaded() const { return listLoaded_ != 0; }
    CUIEdit* GetEdit(os::UINT id) const;
    // Null without the show-initialise flag.
    CUIImageTextButton* GetInitialise() const { return initialise_.get(); }
    os::RECT CreateButtonRect() const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void CreateControls();
    void MakeHeading(std::unique_ptr<CUIText>& slot, const wchar_t* text, const os::RECT& rect, os::UINT id);
    void ReadForm();
    void LoadDatabaseList();
    void CreateDatabase();
    // Tells why the server gave no answer (focusing the server field for
    // a missing server when asked); true when it answered.
    bool Told(const DatabaseServerResult& result, bool focusServer);
    bool ConfirmInitialiseOrChange();
    // Only a new ASP.NET project may be made without its server.
    bool MayCreateWithoutConnection() const;
    // The failed check told; for a new ASP.NET project, asks whether to go
    // on without a connection and ends the dialog so when the user agrees.
    void RefuseOrOfferWithoutConnection(const std::wstring& error);

    CDBConnectInfo connection_;
    int projectKind_ = 0;
    int showInitialise_ = 0;
    int listLoaded_ = 0;
    bool withoutConnection_ = false;
    std::unique_ptr<CUIText> serverHeading_;
    std::unique_ptr<CUIText> loginHeading_;
    std::unique_ptr<CUIText> databaseHeading_;
    std::unique_ptr<CUIText> newDatabaseLabel_;
    std::unique_ptr<CUIEdit> server_;
    std::unique_ptr<CUIEdit> user_;
    std::unique_ptr<CUIEdit> password_;
    std::unique_ptr<CUIEdit> database_;
    std::unique_ptr<CUIEdit> newDatabase_;
    std::unique_ptr<CUIImageTextButton> create_;
    std::unique_ptr<CUIImageTextButton> initialise_;
};
