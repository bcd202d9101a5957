#include "sdk/DefaultMessageBridge.h"

#include "engine/app/Log.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Delay.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/TaskScheduler.h"

#include <fmt/format.h>

#include <cmath>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace Ambrix {

struct DefaultMessageBridge::State : std::enable_shared_from_this<State> {
    // Main thread only.
    std::map<std::string, Handler> _handlers;
    const std::thread::id mainThread = std::this_thread::get_id();

    // Shared with the threads the native side calls back on.
    std::mutex mutex;
    std::deque<std::pair<std::string, std::string>> inbox;
    engine::TaskScheduler::Poster scheduler;

    bool OnMainThread() const { return std::this_thread::get_id() == mainThread; }

    // Main thread: remembers the scheduler that deliveries from other threads go through, and
    // delivers what is waiting for want of one.
    void Touch() {
        if (engine::TaskScheduler* current = engine::TaskScheduler::Current()) {
            std::lock_guard lock(mutex);
            scheduler = current->GetPoster();
        }
        DrainInbox();
    }

    void Dispatch(const std::string& tag, const std::string& message) {
        auto found = _handlers.find(tag);
        if (found == _handlers.end()) throw std::runtime_error("Failed to call handler: " + tag);
        Handler handler = found->second;  // a copy: the handler may unregister itself
        handler(message);
    }

    // Main thread: the queued call-backs in their order of arrival. A failing one is logged and
    // the rest still run.
    void DrainInbox() {
        std::deque<std::pair<std::string, std::string>> waiting;
        {
            std::lock_guard lock(mutex);
            waiting.swap(inbox);
        }
        for (const auto& [tag, message] : waiting) {
            try {
                Dispatch(tag, message);
            } catch (const std::exception& e) {
                engine::Log::Error("[Ambrix] Native call-back {} failed: {}", tag, e.what());
            }
        }
    }

    // Any other thread: queue, and ask the main thread's scheduler to deliver.
    void Enqueue(const std::string& tag, const std::string& message) {
        engine::TaskScheduler::Poster poster;
        {
            std::lock_guard lock(mutex);
            inbox.emplace_back(tag, message);
            poster = scheduler;
        }
        std::weak_ptr<State> weak = weak_from_this();
        // Without a live scheduler the call-back waits for the bridge's next main-thread use.
        poster.Post([weak] {
            if (auto state = weak.lock()) state->DrainInbox();
        });
    }
};

DefaultMessageBridge::DefaultMessageBridge(std::shared_ptr<IMessageBridgeImpl> impl)
    : m_state(std::make_shared<State>()), _impl(std::move(impl)) {
    m_state->Touch();
}

DefaultMessageBridge::~DefaultMessageBridge() = default;

void DefaultMessageBridge::RegisterHandler(Handler handler, const std::string& tag) {
    m_state->Touch();
    if (!m_state->_handlers.emplace(tag, std::move(handler)).second) {
        throw std::runtime_error("Failed to register handler: " + tag);
    }
}

void DefaultMessageBridge::UnregisterHandler(const std::string& tag) {
    if (m_state->_handlers.erase(tag) == 0) throw std::runtime_error("Failed to deregister handler: " + tag);
}

std::size_t DefaultMessageBridge::HandlerCount() const { return m_state->_handlers.size(); }

void DefaultMessageBridge::Dispatch(const std::string& tag, const std::string& message) {
    m_state->Dispatch(tag, message);
}

void DefaultMessageBridge::Receive(const std::string& tag, const std::string& message) {
    if (!m_state->OnMainThread()) {
        m_state->Enqueue(tag, message);
        return;
    }
    m_state->DrainInbox();  // earlier call-backs first
    m_state->Dispatch(tag, message);
}

std::string DefaultMessageBridge::Call(const std::string& tag, const std::string& message) {
    return _impl ? _impl->Call(tag, message) : std::string();
}

engine::Task<std::string> DefaultMessageBridge::CallAsync(const std::string& tag, const std::string& message) {
    if (!engine::TaskScheduler::Current())
        return engine::Task<std::string>::FromException(std::logic_error("CallAsync needs a TaskScheduler"));
    std::string callbackTag = tag + std::to_string(_asyncCallbackCounter);
    _asyncCallbackCounter = static_cast<std::int32_t>(static_cast<std::uint32_t>(_asyncCallbackCounter) + 1u);
    engine::TaskCompletionSource<std::string> reply;
    engine::CancellationTokenSource deadline;
    std::weak_ptr<State> weak = m_state;
    RegisterHandler(
        [weak, callbackTag, reply, deadline](const std::string& text) mutable {
            if (auto state = weak.lock()) state->_handlers.erase(callbackTag);
            deadline.Cancel();
            reply.TrySetResult(text);
        },
        callbackTag);
    try {
        Call(tag, callbackTag + "@@" + message);
    } catch (...) {
        // Nothing will answer a call that never went out.
        m_state->_handlers.erase(callbackTag);
        return engine::Task<std::string>::FromException(std::current_exception());
    }
    if (reply.IsCompleted()) return reply.GetTask();  // answered during the call

    const double seconds = m_replyTimeOut;
    const double milliseconds = std::isnan(seconds) ? 0.0 : seconds * 1000.0;
    engine::Task<void> timer = engine::Delay(milliseconds, deadline.Token());
    timer.ContinueWith([weak, callbackTag, reply, tag, seconds](const engine::Task<void>& ended) mutable {
        if (!ended.IsCompletedSuccessfully() || reply.IsCompleted()) return;  // answered in time
        if (auto state = weak.lock()) state->_handlers.erase(callbackTag);
        reply.TrySetException(std::make_exception_ptr(
            std::runtime_error(fmt::format("No reply to {} from the native side within {} s", tag, seconds))));
    });
    return reply.GetTask();
}

}  // namespace Ambrix
