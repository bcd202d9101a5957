#pragma once
// Everything of the async-task facility in one include.

#include "engine/async/CancellationRegistration.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Delay.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/async/ScopedTaskScheduler.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/TaskScheduler.h"
#include "engine/async/WhenAll.h"
#include "engine/async/WhenAny.h"
#include "engine/async/WithTimeout.h"
