// The main menu: ten drill entries, each a "スタート" button with a title and a description,
// a guide button, printing and the end of the program, all over a picture of the sky.
// A click on the bare sky plays a short animation of aeroplane, shuttle, cars, a no-entry
// sign and ellipses; it runs inside that one click, and other clicks wait for it.
// The window measures its animation in its own units (0.93 x 0.9054544 twips); its layout
// is in twips. It holds no state beyond its controls.
#pragma once

#include "platform/forms/form.h"

namespace shell {

class Form1 final : public forms::Form {
public:
    explicit Form1(forms::Application& app);
    void Form_Load() override;

    forms::Image Image1{this}; // the sky, behind everything
    forms::Label Label1{this};
    forms::ControlArray<forms::Label> Label2{this};
    forms::ControlArray<forms::Label> Label4{this};
    forms::Image Image2{this}; // aeroplane
    forms::Image Image3{this}; // space shuttle
    forms::Image Image4{this}; // two cars
    forms::Image Image5{this}; // no-entry sign
    forms::ControlArray<forms::CommandButton> Command1{this};
    forms::CommandButton Command2{this};
    forms::CommandButton Command3{this};
    forms::CommandButton Command4{this}; // きろく: the learning record
    forms::CommandButton Command5{this}; // ふくしゅう: a few minutes of facts a day
    // かだい, on a computer of a class: the work its teacher set, with how many are not done.
    forms::CommandButton Command6{this};
    forms::Timer workTick{this}; // counts again when new work or a new result has come
    // While the class server has not said whether this is a teacher's computer: waits for its
    // answer (asked on the sync's own thread), the menu answering clicks meanwhile.
    forms::Timer roleWait{this};

    static constexpr int RoleWaitTickMs = 100;
    static constexpr int RoleWaitMs = 8000; // beyond the connection's own bound

private:
    void Command1_Click(int Index);
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void workTick_Timer();
    void roleWait_Timer();
    // The teacher's class view on a teacher's computer, any other computer's own record.
    void OpenRecord();
    void Image1_Click();

    int roleWaited_ = 0;                        // milliseconds waited for the role so far
    long long workSeen_ = -1, storedSeen_ = -1; // what the count was made from
    std::string daySeen_;
};

} // namespace shell
