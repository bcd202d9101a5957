/*
 * Stores the cancellation text; the pointer from what() refers to that stored string, so it must
 * not outlive the exception object.
 */
#include "engine/async/OperationCanceledException.h"

#include <utility>

namespace engine {

OperationCanceledException::OperationCanceledException() : m_message("the operation was canceled") {}

OperationCanceledException::OperationCanceledException(std::string message) : m_message(std::move(message)) {}

const char* OperationCanceledException::what() const noexcept {
    return m_message.c_str();
}

}  // namespace engine
