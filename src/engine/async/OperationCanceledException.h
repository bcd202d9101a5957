#pragma once
// Thrown by a canceled operation. A task whose body ends with it is canceled, not faulted, and
// awaiting a canceled task throws it again.

#include <exception>
#include <string>

namespace engine {

class OperationCanceledException : public std::exception {
public:
    /// A cancellation with the default message "the operation was canceled".
    OperationCanceledException();
    /// A cancellation with its own message.
    explicit OperationCanceledException(std::string message);

    const char* what() const noexcept override;

private:
    std::string m_message;
};

}  // namespace engine
