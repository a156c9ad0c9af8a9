#pragma once
// The base of the records a sender hands to the notification hub with their
// ownership (a guide dragged out of a ruler, a tool picked in the tool
// box): the receiver that takes one deletes it; when nobody can take it the
// hub deletes it, each as its own type.
class CHubRecord {
public:
    // What a receiver returns from its hub action when it keeps the record.
    static constexpr int kTaken = 1;

    virtual ~CHubRecord() = default;
};
