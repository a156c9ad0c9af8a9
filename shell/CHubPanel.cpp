#include "shell/CHubPanel.h"

int CHubPanel::OnHubNotice(HubAction action, HubArgument& argument)
{
    const int result = OnHubAction(action, argument.untyped);
    // The panel kept the record it was lent.
    if (result == CHubRecord::kTaken) {
        (void)argument.dragRecord.release();
        (void)argument.toolRecord.release();
    }
    return result;
}
