#pragma once
// A dialog that tells whether OK or Cancel has ended it already (its window
// stays shown until its loop returns).

namespace tavrotest {

template <class Dialog>
class DialogProbe : public Dialog {
public:
    using Dialog::Dialog;
    bool Ended() const { return this->ended_; }
};

}
