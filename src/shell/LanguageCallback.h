#pragma once
// One language-change listener of a scene controller: the operation to call, and what makes two
// listeners the same one (the object it acts on and the name of the operation), since a
// std::function cannot be compared. Removing a listener takes out the first registration equal
// to it; registering the same listener twice makes it run twice.

#include <functional>
#include <string>
#include <utility>

namespace reef {

struct LanguageCallback {
    /// The object the callback acts on (identity only; never dereferenced through this field).
    const void* target = nullptr;
    /// The name of the operation it calls on `target` ("OnChangeLanguage").
    std::string operation;
    /// What runs on a language change. Empty: the listener does nothing.
    std::function<void()> invoke;

    LanguageCallback() = default;
    LanguageCallback(const void* target, std::string operation, std::function<void()> invoke)
        : target(target), operation(std::move(operation)), invoke(std::move(invoke)) {}

    /// Runs the listener when it has something to run.
    void operator()() const {
        if (invoke) invoke();
    }
    /// Same object and same operation.
    bool operator==(const LanguageCallback& other) const {
        return target == other.target && operation == other.operation;
    }
};

}  // namespace reef
