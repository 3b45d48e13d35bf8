#pragma once
#include <string>

namespace eng {

// Typing into the one text box open at a time. A host hands what the player
// types or pastes to the open box, and its erase, enter and escape keys;
// while a box is open those keys mean nothing else.
class TextInput {
public:
    class Receiver {
    public:
        virtual ~Receiver() = default;
        virtual void onTextTyped(const std::string& utf8) = 0;
        virtual void onTextErased() = 0;
        virtual void onTextEntered() = 0;
        virtual void onTextCancelled() = 0;
    };

    static void open(Receiver* box);
    // Only the open box closes itself.
    static void close(Receiver* box);
    static Receiver* active();
};

}  // namespace eng
