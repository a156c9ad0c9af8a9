#pragma once
// Gives the data-source dialogs what they ask of the application (the
// waiting box that initialises a database, their popup menus) and the
// new-project dialog its connection dialog. It installs both while it lives.
#include "editors/dynamic/DataDialogHost.h"

class CTAVROSoftApp;

class CDataDialogLink : public DataDialogHost {
public:
    explicit CDataDialogLink(CTAVROSoftApp& app);
    ~CDataDialogLink() override;

    int InitialiseDatabase(const CDBConnectInfo& connection) override;
    void ShowFieldOrderMenu(os::CWnd* owner, os::POINT screen) override;
    void ShowDataSourceMenu(os::CWnd* owner, os::POINT screen) override;

private:
    CTAVROSoftApp& app_;
};
