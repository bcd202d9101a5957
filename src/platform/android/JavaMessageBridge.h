#pragma once
// Stand-in for the message bridge class of the SDK's Android companion library: a static
// text channel. `call(tag, message)` is answered by the tag handler installed on the "Java
// side" (tests install them: a loop-back), and the Java side can call back into the game
// through the callback given to `initialize`, at once or later.
//
// Without a handler for a tag, `call` answers the empty text, as the companion does for a tag
// it does not know.

#include "platform/android/JavaMessageBridgeCallback.h"

#include <functional>
#include <memory>
#include <string>

namespace engine::standin::android {

class JavaMessageBridge {
public:
    /// What the Java side does with one call: the reply text.
    using TagHandler = std::function<std::string(const std::string& message)>;

    /// Keeps `callback` for calls from the Java side; replaces an earlier one.
    static void initialize(std::shared_ptr<JavaMessageBridgeCallback> callback);
    /// The Java side's answer to `message` under `tag`.
    static std::string call(const std::string& tag, const std::string& message);

    /// Java side: installs how `tag` is answered (an empty handler removes it).
    static void SetTagHandler(const std::string& tag, TagHandler handler);
    /// Java side: calls the game back with `tag` and `message`; false when no callback was
    /// given to initialize. Errors of the game's handler reach the caller.
    static bool CallBack(const std::string& tag, const std::string& message);
    /// Forgets the handlers and the callback (tests).
    static void Reset();
};

}  // namespace engine::standin::android
